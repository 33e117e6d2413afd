// adorio-host preview PROJECT OUT.png [--dpi N]
#pragma once

#include <string>

#include "host/project/host_session.h"

namespace host {

// Writes the page of the project as PNG, drawn as on a screen of `dpi` dots
// per inch. Throws std::runtime_error when the picture cannot be made.
void RunPreviewCommand(const HostSession& session, const std::string& project_path, const std::string& picture_path,
                       int dpi);

}  // namespace host
