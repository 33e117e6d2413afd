// Reading one glyph map entry: a name, "|", and a glyph part that is either
// the glyph itself (one character) or its code point in hexadecimal.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace iconfont {

struct GlyphEntry {
  std::u16string_view name;        // before the first "|"
  std::u16string_view glyph_part;  // after it, up to the next "|"
};

GlyphEntry SplitGlyphEntry(std::u16string_view entry);

// The character of a one-character glyph part; otherwise the low 16 bits of
// the hexadecimal number the part starts with, 0 when it starts with none.
char16_t GlyphPartCode(std::u16string_view glyph_part);

// One character, or empty text for code 0.
platform::Text GlyphText(char16_t code);

}  // namespace iconfont
