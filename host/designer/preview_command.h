// adorio-host preview PROJECT OUT.png [--dpi N]
#pragma once

#include <string>
#include <vector>

#include "host/project/host_session.h"

namespace host {

// `operands` follow the command word. Throws std::invalid_argument for bad
// operands, std::runtime_error when the picture cannot be made.
void RunPreviewCommand(const HostSession& session, const std::vector<std::string>& operands);

}  // namespace host
