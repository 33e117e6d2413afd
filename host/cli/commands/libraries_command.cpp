#include <iostream>
#include <stdexcept>

#include "host/cli/command.h"
#include "host/project/icon_names.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

void RunLibraries(CommandContext& context) {
  std::vector<std::string> names = LibraryNames(context.Session());
  if (names.empty()) throw std::runtime_error("no icon libraries in " + context.Session().Folders().font_library);
  for (const std::string& name : names) std::cout << TerminalSafe(name) << "\n";
}

}  // namespace

CommandRun SetUpLibrariesCommand(CLI::App&) { return RunLibraries; }

}  // namespace host
