// adorio-host edit PROJECT ELEMENT
#pragma once

#include <string>

#include "host/project/host_session.h"

namespace host {

// Opens the button's settings with a host window as the parent and saves
// the project when the button's record changed. Throws std::invalid_argument
// for a button the project does not have, std::runtime_error when the project
// cannot be read or written or the user interface cannot start.
void RunEditCommand(const HostSession& session, const std::string& path, const std::string& element_id);

}  // namespace host
