// Font files made available to this program's own text drawing by family
// name, as a designer provides the fonts of its font library.
#pragma once

#include <string>

namespace platform {

// Adds every TrueType and OpenType file under `folder` (symbolic links are not
// followed) to the fonts of this process. Call before the first font is used.
// Returns how many files were added.
int AddApplicationFonts(const std::string& folder);

}  // namespace platform
