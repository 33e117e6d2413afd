#include <iostream>
#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

struct ShowOptions {
  std::string project;
  std::string element;  // none: every button
};

std::string ShowButton(const PlacedButton& button) {
  const platform::RECT& r = button.bounds;
  std::string shown = "Bounds=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                      "," + std::to_string(r.bottom) + "\n";
  for (const std::string& line : ShowFields(ReadRecord(button))) shown += line + "\n";
  return shown;
}

void RunShow(const ShowOptions& options) {
  Project project = LoadProject(options.project);
  std::string shown;
  if (!options.element.empty()) {
    shown = ShowButton(FindElement(project, options.element, options.project));
  } else {
    for (const PlacedButton& button : project.buttons) shown += "[" + button.element_id + "]\n" + ShowButton(button);
  }
  std::cout << TerminalLines(shown);  // a label may hold what a terminal obeys
}

}  // namespace

CommandRun SetUpShowCommand(CLI::App& command) {
  auto options = std::make_shared<ShowOptions>();
  ProjectOperand(command, options->project);
  command.add_option("ELEMENT", options->element, "only this button");
  return [options](CommandContext&) { RunShow(*options); };
}

}  // namespace host
