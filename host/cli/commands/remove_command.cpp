#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"

namespace host {
namespace {

struct RemoveOptions {
  std::string project;
  std::string element;
};

void RunRemove(const RemoveOptions& options) {
  EditProject(options.project, [&](Project& project) {
    PlacedButton& button = FindElement(project, options.element, options.project);
    project.buttons.erase(project.buttons.begin() + (&button - project.buttons.data()));
  });
}

}  // namespace

CommandRun SetUpRemoveCommand(CLI::App& command) {
  auto options = std::make_shared<RemoveOptions>();
  ProjectOperand(command, options->project);
  ElementOperand(command, options->element);
  return [options](CommandContext&) { RunRemove(*options); };
}

}  // namespace host
