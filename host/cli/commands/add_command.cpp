#include <iostream>
#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/project/property_assignment.h"

namespace host {
namespace {

struct AddOptions {
  std::string project;
  std::vector<std::string> assignments;
};

void RunAdd(const AddOptions& options, CommandContext& context) {
  PlacedButton placed;
  EditProject(options.project, [&](Project& project) {
    placed = context.Session().Place(project);
    AssignProperties(context.Session(), placed, options.assignments);
    project.buttons.push_back(placed);
  });
  std::cout << placed.element_id << "\n";
  WarnAboutIcons(context.Session(), {placed});
}

}  // namespace

CommandRun SetUpAddCommand(CLI::App& command) {
  auto options = std::make_shared<AddOptions>();
  ProjectOperand(command, options->project);
  command.add_option("Name=Value", options->assignments, "a property of the new button");
  return [options](CommandContext& context) { RunAdd(*options, context); };
}

}  // namespace host
