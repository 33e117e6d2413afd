// The icon of a button as inline SVG path data.
#pragma once

#include "iconfont/folders.h"
#include "platform/text.h"

namespace iconfont {

// Path data for the glyph `name` of `library` in a 1024 by 1024 view box,
// Y downward; empty text when there is no font file or no outline. A name
// the library's map does not hold (names match in their exact case here)
// renders U+F100.
platform::Text GetIconSVG(const Folders& folders, const platform::Text& library, const platform::Text& name);

}  // namespace iconfont
