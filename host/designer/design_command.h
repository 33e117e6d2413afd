// adorio-host design [PROJECT]
#pragma once

#include <string>

#include "host/project/host_session.h"

namespace host {

// Opens the designer on the project (a new one when the file does not exist,
// an untitled one when the path is empty) and returns when its window closes. Throws std::runtime_error when the
// project cannot be read.
void RunDesignCommand(const HostSession& session, const std::string& project_path);

}  // namespace host
