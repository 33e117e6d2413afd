#include "host/cli/run_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include "host/cli/command_table.h"
#include "host/cli/command_usage.h"
#include "host/cli/usage_error.h"
#include "host/designer/assert_report.h"
#include "host/project/terminal_text.h"
#include "host/system/program_files.h"
#include "host/system/program_folder.h"

namespace host {
namespace {

// The program's own options, which hold for every command.
struct ProgramOptions {
  std::optional<std::string> library;
  std::optional<std::string> font_library;
};

// The program's own options, then every command with its own; returns what
// runs each command, by its name.
std::map<std::string, CommandRun> SetUpProgram(CLI::App& program, ProgramOptions& options) {
  program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  program.fallthrough();  // the program's options come before or after the command
  program.require_subcommand(1);
  program
      .add_option("--library", options.library,
                  "the extension (default: adorio.pwx beside adorio-host, installed: ../lib/adorio)")
      ->type_name("PATH");
  program
      .add_option("--fontlib", options.font_library,
                  "the font library with libraries/ and fontawesome/ (default: fontlib beside the extension, "
                  "installed: ../share/adorio/fontlib)")
      ->type_name("DIR");
  program.set_version_flag("--version", "adorio-host " ADORIO_VERSION, "the program's version");
  std::map<std::string, CommandRun> runs;
  for (const Command& command : CommandTable()) {
    runs[command.name] = command.set_up(*program.add_subcommand(command.name, command.summary));
  }
  // After the commands, which would take it over.
  program.footer("Name=Value: a property (adorio-host properties lists them, with the values each takes).");
  return runs;
}

// What runs the command given, its operands and options filled in; the
// command's usage for COMMAND --help. Throws CLI::CallForVersion for --version.
CommandRun Parse(CLI::App& program, const std::vector<std::string>& words,
                 const std::map<std::string, CommandRun>& runs) {
  try {
    program.parse(std::vector<std::string>(words.rbegin(), words.rend()));  // CLI11 takes them last first
  } catch (const CLI::CallForHelp&) {
    std::vector<CLI::App*> chosen = program.get_subcommands();
    std::string topic = chosen.empty() ? std::string() : chosen[0]->get_name();
    return [topic](CommandContext& context) { std::cout << HelpText(context.Program(), topic); };
  } catch (const CLI::CallForVersion&) {
    throw;
  } catch (const CLI::ParseError& error) {
    throw FromParseError(error, program);
  }
  return runs.at(program.get_subcommands()[0]->get_name());
}

// One line, whatever the message holds.
std::string OneLine(std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

// What a command wrote to stdout reached it, or the command failed (a full disk, a closed pipe).
void FlushOutput() {
  std::cout.flush();
  if (!std::cout) throw std::runtime_error("cannot write the output");
}

void Complain(const std::string& message) { std::cerr << "adorio-host: " << TerminalSafe(OneLine(message)) << "\n"; }

}  // namespace

int RunCommand(const std::vector<std::string>& arguments) {
  constexpr int kFailure = 1, kUsageError = 2;
  ReportAsserts();  // no assertion of wx opens a dialog, which on a virtual display waits for ever
  // Outside the try block: an exception thrown by the library's code is
  // answered before the library is unloaded.
  std::optional<ExtensionLibrary> library;
  try {
    CLI::App program("", "adorio-host");
    ProgramOptions given;
    std::map<std::string, CommandRun> runs = SetUpProgram(program, given);
    CommandRun run = Parse(program, arguments, runs);
    CommandContext context(program, FindProgramFiles(ProgramFolder(), given.library, given.font_library), library);
    run(context);
    ThrowKeptAssert();
    FlushOutput();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return 0;
  } catch (const UsageError& e) {
    Complain(e.what() + std::string(" (adorio-host help lists the commands)"));
    return kUsageError;
  } catch (const std::exception& e) {
    Complain(e.what());
  } catch (...) {
    Complain("the extension failed in an unexpected way");
  }
  return kFailure;
}

}  // namespace host
