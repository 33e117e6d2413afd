// The glyph map of a library: its entries "name|glyph" in listing order.
#pragma once

#include "iconfont/folders.h"
#include "platform/string_array.h"
#include "platform/text.h"

namespace iconfont {

// Appends the built-in table of Font Awesome, Material Icons or Glyphicons
// Halflings, or else the entries of the library's map file; when that leaves
// `entries` empty, the fallback characters.
void GetIconFontMap(const Folders& folders, const platform::Text& library, platform::CStringArray& entries);

}  // namespace iconfont
