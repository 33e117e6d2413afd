#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/designer/edit_command.h"

namespace host {
namespace {

struct EditOptions {
  std::string project;
  std::string element;
};

}  // namespace

CommandRun SetUpEditCommand(CLI::App& command) {
  auto options = std::make_shared<EditOptions>();
  ProjectOperand(command, options->project);
  ElementOperand(command, options->element);
  return [options](CommandContext& context) { RunEditCommand(context.Session(), options->project, options->element); };
}

}  // namespace host
