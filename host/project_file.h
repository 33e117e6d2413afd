// The stand-in host's project: the buttons placed on its one page, each
// with the record bytes exactly as the extension wrote them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"

namespace host {

struct PlacedButton {
  std::string element_id;  // "Adorio1": replaces $ID$ in the button's output
  std::int32_t id;
  platform::RECT bounds;
  std::vector<std::uint8_t> record;
};

struct Project {
  std::int32_t next_number = 1;
  std::vector<PlacedButton> buttons;

  PlacedButton* Find(const std::string& element_id);
};

// Both throw std::runtime_error with a reason a user can act on.
Project LoadProject(const std::string& path);
// Written through a temporary file, so a failed save leaves the old project whole.
void SaveProject(const Project& project, const std::string& path);

}  // namespace host
