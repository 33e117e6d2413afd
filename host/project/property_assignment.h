// Name=Value assignments onto a placed button.
#pragma once

#include <string>
#include <vector>

#include "host/project/host_session.h"

namespace host {

// The rectangle's coordinates, in pixels of the page.
inline constexpr std::int32_t kBoundsLeast = -kFarthestEdge, kBoundsMost = kFarthestEdge;
inline constexpr const char* kBoundsForms = "LEFT,TOP,RIGHT,BOTTOM, each -20000 to 20000, RIGHT >= LEFT, BOTTOM >= TOP";

// Names are the saved properties, plus Bounds=LEFT,TOP,RIGHT,BOTTOM for the
// button's rectangle. Throws std::invalid_argument for a bad name or value;
// the button is then unchanged.
void AssignProperties(const HostSession& session, PlacedButton& button, const std::vector<std::string>& assignments);

}  // namespace host
