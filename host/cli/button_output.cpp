#include "host/cli/button_output.h"

#include <iostream>
#include <memory>

#include "host/cli/project_operands.h"

namespace host {
namespace {

struct ButtonOptions {
  std::string project;
  std::string element;
};

void PrintButtonOutput(const ButtonOptions& options, ButtonOutput output, CommandContext& context) {
  Project project = LoadProject(options.project);
  const PlacedButton& button = FindElement(project, options.element, options.project);
  platform::CStringArray no_folders;
  auto object = context.Session().Open(button, no_folders);
  std::cout << WithElementId(output(*object), button.element_id);
}

}  // namespace

CommandRun SetUpButtonOutput(CLI::App& command, ButtonOutput output) {
  auto options = std::make_shared<ButtonOptions>();
  ProjectOperand(command, options->project);
  ElementOperand(command, options->element);
  return [options, output](CommandContext& context) { PrintButtonOutput(*options, output, context); };
}

}  // namespace host
