// The glyph tables built into the program: names and code points of the two
// libraries without map files, the Glyphicons Halflings code points and the
// characters offered by a library that has no usable map.
#pragma once

#include <span>
#include <string_view>

namespace iconfont {

struct NamedCodePoint {
  std::u16string_view name;
  char16_t code;
};

// In the order the names are listed to the user.
extern const std::span<const NamedCodePoint> kFontAwesomeTable;
extern const std::span<const NamedCodePoint> kMaterialIconsTable;
extern const std::span<const char16_t> kGlyphiconsCodes;
extern const std::u16string_view kFallbackCharacters;

}  // namespace iconfont
