/*
 * Turns a CLI11 parse exception into a UsageError, choosing the words by the exception's type, the
 * command found and the words left unread.
 */
#include "host/cli/usage_error.h"

#include <vector>

namespace host {
namespace {

bool IsOption(const std::string& word) { return !word.empty() && word[0] == '-'; }

// CLI11 starts its message with the option's name and a colon.
std::string OptionName(const CLI::Error& error) {
  std::string message = error.what();
  // Without a colon the whole message is kept.
  return message.substr(0, message.find(':'));
}

}  // namespace

UsageError FromParseError(const CLI::ParseError& error, const CLI::App& program) {
  std::vector<CLI::App*> chosen = program.get_subcommands();
  std::vector<std::string> unused = program.remaining();
  std::string command = chosen.empty() ? std::string() : chosen[0]->get_name();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return UsageError(OptionName(error) + " needs a value");
  if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    // The check's own words follow the option's name.
    std::string message = error.what();
    // Turns \"--port: needs a number\" into \"--port needs a number\".
    if (std::size_t colon = message.find(": "); colon != std::string::npos) message.replace(colon, 2, " ");
    return UsageError(message);
  }
  // Must come before the operand check: CLI11 reports an unknown option as an extra word too, so
  // it would otherwise be called a wrong number of operands.
  if (!unused.empty() && IsOption(unused[0])) {
    return UsageError((command.empty() ? "unknown option " : command + " has no option ") + unused[0]);
  }
  // From here on a command was found, so its name can be used in the message.
  if (command.empty()) return UsageError(unused.empty() ? "no command" : "unknown command " + unused[0]);
  if (dynamic_cast<const CLI::RequiredError*>(&error) || dynamic_cast<const CLI::ExtrasError*>(&error)) {
    return UsageError("wrong number of operands for " + command);
  }
  return UsageError(error.what());
}

}  // namespace host
