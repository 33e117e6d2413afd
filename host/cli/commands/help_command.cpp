#include <iostream>
#include <memory>

#include "host/cli/command.h"
#include "host/cli/command_usage.h"

namespace host {
namespace {

struct HelpOptions {
  std::string topic;  // a command, or none for the list of them
};

}  // namespace

CommandRun SetUpHelpCommand(CLI::App& command) {
  auto options = std::make_shared<HelpOptions>();
  command.add_option("COMMAND", options->topic, "the command whose operands and options to tell");
  return [options](CommandContext& context) { std::cout << HelpText(context.Program(), options->topic); };
}

}  // namespace host
