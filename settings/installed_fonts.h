// The fonts a user can pick for the button's text.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace settings {

// What selects one face: its family, weight and slant as fontconfig gives
// them, and the file it comes from.
struct FontDescription {
  platform::Text face_name;
  int weight;
  int slant;
  std::string file;
};

// One face per family of the scalable TrueType fonts fontconfig knows, symbol
// fonts left out: the family's regular face where it has one.
std::vector<FontDescription> InstalledTrueTypeFonts();

}  // namespace settings
