#include "host/cli/project_operands.h"

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include "host/project/icon_names.h"
#include "host/project/terminal_text.h"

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

void WarnAboutIcons(const HostSession& session, const std::vector<PlacedButton>& buttons) {
  // Many buttons share an icon: each one is looked up once.
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> looked_up;
  for (const PlacedButton& button : buttons) {
    const Record record = ReadRecord(button);
    const std::pair<std::string, std::string> icon{TextFieldOf(record, "IconLibrary"), TextFieldOf(record, "IconName")};
    auto [found, fresh] = looked_up.try_emplace(icon);
    if (fresh) found->second = IconWarning(session, icon.first, icon.second);
    if (found->second)
      std::cerr << "adorio-host: warning: " << TerminalSafe(button.element_id + ": " + *found->second) << "\n";
  }
}

}  // namespace host
