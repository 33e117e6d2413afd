// The two folders the host hands over, where the icon fonts are found.
#pragma once

#include "platform/text.h"

namespace iconfont {

struct Folders {
  // One sub-folder per library, named by its display name; ends with a separator.
  platform::Text font_library;
  // Holds the Font Awesome font file; ends with a separator.
  platform::Text font_awesome;
};

// The library's own sub-folder, ending with a separator. The library name is
// appended to the font library folder as it stands, with no separator between.
inline platform::Text LibraryFolder(const Folders& folders, const platform::Text& library) {
  return folders.font_library + library + u"\\";
}

}  // namespace iconfont
