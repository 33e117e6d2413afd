// What the preview reads of a button: its look, and the glyph look-ups of
// its own object, whose glyph cache serves later repaints.
#pragma once

#include <cstdint>

#include "platform/color_ref.h"
#include "platform/text.h"

namespace preview {

struct ButtonLook {
  std::int32_t Padding;
  platform::Text FontName;
  std::int32_t FontSize;  // points
  std::int32_t Bold;
  std::int32_t Italic;
  platform::COLORREF TextColor;
  std::int32_t Alignment;  // 1 centre, 2 right, else left
  std::int32_t IconSize;   // pixels
  platform::Text LikesText;
  platform::Text IconName;
  platform::Text IconLibrary;
  platform::COLORREF IconColor;
};

struct GlyphSource {
  virtual ~GlyphSource() = default;
  virtual platform::Text GetFamilyName(const platform::Text& library) = 0;
  virtual platform::Text GetIconFontGlyph(const platform::Text& library, const platform::Text& name) = 0;
};

}  // namespace preview
