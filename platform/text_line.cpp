#include "platform/text_line.h"

#include <vector>

namespace platform {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The longest start of `text` that fits `width` with "..." after it; "..." alone when none does.
// Longer starts are never narrower, so a binary search over the places a cut may fall (never
// inside a pair) measures a handful of them, however long the text.
Text EndEllipsis(std::u16string_view text, int width, const MeasureText& measure) {
  std::vector<std::size_t> cuts;
  for (std::size_t keep = 1; keep < text.size(); ++keep) {
    if (!IsLowSurrogate(text[keep])) cuts.push_back(keep);
  }
  auto cut = [&](std::size_t keep) { return Text(text.substr(0, keep)) + Text(kEllipsis); };
  // cuts[0, fits) fit, cuts[beyond, end) do not.
  std::size_t fits = 0, beyond = cuts.size();
  while (fits < beyond) {
    const std::size_t middle = fits + (beyond - fits) / 2;
    if (measure(cut(cuts[middle])).cx <= width) {
      fits = middle + 1;
    } else {
      beyond = middle;
    }
  }
  return fits == 0 ? Text(kEllipsis) : cut(cuts[fits - 1]);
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
