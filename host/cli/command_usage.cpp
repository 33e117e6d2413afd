#include "host/cli/command_usage.h"

#include <sstream>
#include <vector>

#include "host/cli/usage_error.h"

namespace host {
namespace {

// Where the summaries start in the list, and the meanings in a command's usage.
constexpr std::size_t kListColumn = 39;
constexpr std::size_t kUsageColumn = 34;

// Every option shown to a person: neither hidden (no group) nor the help flag.
std::vector<const CLI::Option*> Shown(const CLI::App& app, bool positional) {
  return app.get_options([&](const CLI::Option* option) {
    return !option->get_group().empty() && option != app.get_help_ptr() && option->get_positional() == positional;
  });
}

// "PROJECT", "Name=Value ...", "--csv", "--port N", "--folders EXT|FOLDER ...".
std::string Words(const CLI::Option& option) {
  std::string words = option.get_name();
  std::string type = option.get_type_name();  // none for a flag
  if (!option.get_positional() && !type.empty()) words += " " + type;
  if (option.get_items_expected_max() >= CLI::detail::expected_max_vector_size) words += " ...";
  return words;
}

std::string Synopsis(const CLI::App& command) {
  std::string synopsis = command.get_name();
  for (bool positional : {true, false}) {
    for (const CLI::Option* option : Shown(command, positional)) {
      synopsis += option->get_required() ? " " + Words(*option) : " [" + Words(*option) + "]";
    }
  }
  return synopsis;
}

// `left`, then `text` from `column` on, on the next line when `left` reaches it.
std::string Entry(const std::string& left, const std::string& text, std::size_t column) {
  std::string entry =
      left + (left.size() < column ? std::string(column - left.size(), ' ') : "\n" + std::string(column, ' '));
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  entry += line + "\n";
  while (std::getline(lines, line)) entry += std::string(column, ' ') + line + "\n";
  return entry;
}

}  // namespace

std::string CommandList(const CLI::App& program) {
  std::string list = "usage: " + program.get_name();
  for (const CLI::Option* option : Shown(program, false)) {
    if (option != program.get_version_ptr()) list += " [" + Words(*option) + "]";
  }
  list += " COMMAND [OPERANDS]\n";
  // A hidden command (no group) is left out.
  for (const CLI::App* command : program.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); })) {
    list += Entry("  " + Synopsis(*command), command->get_description(), kListColumn);
  }
  list += program.get_footer() + "\n";
  for (const CLI::Option* option : Shown(program, false))
    list += Words(*option) + ": " + option->get_description() + "\n";
  return list;
}

std::string CommandUsage(const CLI::App& command) {
  std::string usage =
      "usage: " + command.get_parent()->get_name() + " " + Synopsis(command) + "\n" + command.get_description() + "\n";
  for (bool positional : {true, false}) {
    for (const CLI::Option* option : Shown(command, positional)) {
      usage += Entry("  " + Words(*option), option->get_description(), kUsageColumn);
    }
  }
  if (!command.get_footer().empty()) usage += command.get_footer() + "\n";
  return usage;
}

std::string HelpText(const CLI::App& program, const std::string& topic) {
  if (topic.empty()) return CommandList(program);
  for (const CLI::App* command : program.get_subcommands({})) {
    if (command->get_name() == topic) return CommandUsage(*command);
  }
  throw UsageError("unknown command " + topic);
}

}  // namespace host
