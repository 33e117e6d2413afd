#include "host/cli/project_operands.h"

#include <iostream>
#include <stdexcept>

#include "host/project/icon_names.h"

namespace host {

void ProjectOperand(CLI::App& command, std::string& project) {
  command.add_option("PROJECT", project, "the project file")->required();
}

void ElementOperand(CLI::App& command, std::string& element) {
  command.add_option("ELEMENT", element, "the button's element id: Adorio1, Adorio2, ...")->required();
}

PlacedButton& FindElement(Project& project, const std::string& element, const std::string& project_path) {
  PlacedButton* button = project.Find(element);
  if (!button) throw std::runtime_error("no button " + element + " in " + project_path);
  return *button;
}

void EditProject(const std::string& project_path, const std::function<void(Project&)>& change) {
  ProjectLock lock(project_path);
  Project project = LoadProject(lock.Target());
  change(project);
  SaveProject(project, lock.Target());
}

void WarnAboutIcons(const HostSession& session, const PlacedButton& button) {
  for (const std::string& warning : IconWarnings(session, button.element_id, ReadRecord(button))) {
    std::cerr << "adorio-host: warning: " << warning << "\n";
  }
}

}  // namespace host
