#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/project/property_assignment.h"

namespace host {
namespace {

struct SetOptions {
  std::string project;
  std::string element;
  std::vector<std::string> assignments;
};

void RunSet(const SetOptions& options, CommandContext& context) {
  PlacedButton changed;
  EditProject(options.project, [&](Project& project) {
    PlacedButton& button = FindElement(project, options.element, options.project);
    AssignProperties(context.Session(), button, options.assignments);
    changed = button;
  });
  WarnAboutIcons(context.Session(), {changed});
}

}  // namespace

CommandRun SetUpSetCommand(CLI::App& command) {
  auto options = std::make_shared<SetOptions>();
  ProjectOperand(command, options->project);
  ElementOperand(command, options->element);
  command.add_option("Name=Value", options->assignments, "a property to change")->required();
  return [options](CommandContext& context) { RunSet(*options, context); };
}

}  // namespace host
