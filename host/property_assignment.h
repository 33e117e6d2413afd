// Name=Value assignments onto a placed button.
#pragma once

#include <string>
#include <vector>

#include "host/host_session.h"

namespace host {

// Names are the saved properties, plus Bounds=LEFT,TOP,RIGHT,BOTTOM for the
// button's rectangle. Throws std::invalid_argument for a bad name or value;
// the button is then unchanged.
void AssignProperties(const HostSession& session, PlacedButton& button, const std::vector<std::string>& assignments);

}  // namespace host
