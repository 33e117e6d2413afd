#include "platform/text_line.h"

namespace platform {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The longest start of `text` that fits `width` with "..." after it; "..." alone when none does.
Text EndEllipsis(std::u16string_view text, int width, const MeasureText& measure) {
  for (std::size_t keep = text.size(); keep-- > 0;) {
    if (IsLowSurrogate(text[keep])) continue;  // never split a pair
    Text cut = Text(text.substr(0, keep)) + Text(kEllipsis);
    if (measure(cut).cx <= width) return cut;
  }
  return Text(kEllipsis);
}

}  // namespace

TextLine LayOutLine(std::u16string_view text, const RECT& rect, unsigned format, const MeasureText& measure) {
  const int width = Saturated(std::int64_t{rect.right} - rect.left);
  TextLine line{Text(text), rect.left, rect.top, measure(text)};
  if ((format & DT_END_ELLIPSIS) && line.extent.cx > width) {
    line.shown = EndEllipsis(text, width, measure);
    line.extent = measure(line.shown);
  }
  if (format & DT_CENTER) line.x = Saturated(rect.left + (std::int64_t{width} - line.extent.cx) / 2);
  if (format & DT_VCENTER) {
    line.y = Saturated(rect.top + (std::int64_t{rect.bottom} - rect.top - line.extent.cy) / 2);
  }
  return line;
}

std::u16string_view DrawnText(const char16_t* text, int length) {
  if (!text) return {};
  return length < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<std::size_t>(length));
}

}  // namespace platform
