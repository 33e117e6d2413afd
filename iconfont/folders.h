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

}  // namespace iconfont
