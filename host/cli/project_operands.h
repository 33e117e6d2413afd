// What most commands share: the project file and a button's element id as
// operands, and the project read, or changed under its lock.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "host/project/host_session.h"

namespace host {

// PROJECT, required.
void ProjectOperand(CLI::App& command, std::string& project);

// ELEMENT, required.
void ElementOperand(CLI::App& command, std::string& element);

// The button of `project` (read from `project_path`); throws
// std::runtime_error when there is none.
PlacedButton& FindElement(Project& project, const std::string& element, const std::string& project_path);

// Read, change and replace the project with every other editor waiting.
void EditProject(const std::string& project_path, const std::function<void(Project&)>& change);

// A warning on stderr for each button whose icon will not show.
void WarnAboutIcons(const HostSession& session, const std::vector<PlacedButton>& buttons);

}  // namespace host
