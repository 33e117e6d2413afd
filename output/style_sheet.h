// The style rules that lay out one button: a flex row filling the object's
// box, the text font and colour, the icon box and the busy state.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace output {

struct StyleProperties {
  std::int32_t alignment;  // 0 left, 1 centre, 2 right; anything else is left
  std::uint32_t text_color;
  platform::Text font_name;
  std::int32_t bold;
  std::int32_t font_size;  // points
  std::int32_t italic;
  std::int32_t padding;  // pixels
  std::uint32_t icon_color;
  std::int32_t icon_size;  // pixels
  std::uint32_t icon_hover_color;
};

// The text as a double-quoted CSS string that nothing in it can end: quotes, backslashes,
// angle brackets, braces, semicolons and control characters as hexadecimal escapes.
platform::Text CssString(const platform::Text& text);

// Font size in points as the pixel text of a style sheet.
platform::Text FontSizeText(std::int32_t points);

platform::Text StyleSheet(const StyleProperties& properties);

}  // namespace output
