/*
 * Splits map entries and reads their codes. The parts are views into the entry, so its text must
 * outlive them.
 */
#include "iconfont/glyph_entry.h"

#include <cstdlib>
#include <string>

namespace iconfont {

GlyphEntry SplitGlyphEntry(std::u16string_view entry) {
  std::size_t bar = entry.find(u'|');
  if (bar == std::u16string_view::npos) return {entry, {}};
  std::u16string_view rest = entry.substr(bar + 1);
  return {entry.substr(0, bar), rest.substr(0, rest.find(u'|'))};
}

char16_t GlyphPartCode(std::u16string_view glyph_part) {
  // A lone digit is the glyph itself: "5" gives U+0035, not code 5.
  if (glyph_part.size() == 1) return glyph_part[0];
  // strtoul reads exactly the accepted form: white space, a sign, "0x", digits.
  std::string ascii;
  // The "?" ends the number, so no other character can pass for a digit.
  for (char16_t c : glyph_part) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  // Higher bits are dropped: "1F600" gives 0xF600.
  return static_cast<char16_t>(std::strtoul(ascii.c_str(), nullptr, 16) & 0xFFFF);
}

platform::Text GlyphText(char16_t code) { return code == 0 ? platform::Text() : platform::Text(1, code); }

}  // namespace iconfont
