#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"

namespace host {
namespace {

struct NewOptions {
  std::string project;
};

}  // namespace

CommandRun SetUpNewCommand(CLI::App& command) {
  auto options = std::make_shared<NewOptions>();
  ProjectOperand(command, options->project);
  return [options](CommandContext&) { CreateProject(options->project); };
}

}  // namespace host
