#include <iostream>
#include <memory>

#include "host/cli/command.h"
#include "host/cli/completion_script.h"

namespace host {

// Not a user's command (hidden from the list): the build writes the
// installed completion with it.
CommandRun SetUpCompletionCommand(CLI::App& command) {
  auto shell = std::make_shared<std::string>();
  command.add_option("SHELL", *shell, "the shell: bash")->required()->check(CLI::IsMember({"bash"}));
  command.group("");
  return [shell](CommandContext& context) { std::cout << BashCompletion(context.Program()); };
}

}  // namespace host
