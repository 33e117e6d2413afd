// Where DrawText puts one line of text in its rectangle, and what it shows
// of it, for any way of measuring text.
#pragma once

#include <functional>

#include "platform/device_context.h"
#include "platform/text.h"

namespace platform {

struct TextLine {
  Text shown;  // the text, or its start followed by "..." when cut
  int x;       // left of the line
  int y;       // top of the line
  SIZE extent;
};

using MeasureText = std::function<SIZE(std::u16string_view)>;

TextLine LayOutLine(std::u16string_view text, const RECT& rect, unsigned format, const MeasureText& measure);

// The text DrawText is given: up to the terminator for a length of -1.
std::u16string_view DrawnText(const char16_t* text, int length);

}  // namespace platform
