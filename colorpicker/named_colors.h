// The palette's 140 named colours in grid order, row by row. Each value is
// the CSS colour of that name, except Fuchsia and Aqua, which are one step
// off Magenta and Cyan so that a colour value names at most one cell.
#pragma once

#include <array>
#include <cstddef>

#include "platform/color_ref.h"

namespace colorpicker {

struct NamedColor {
  platform::COLORREF color;
  const char* name;
};

constexpr std::size_t kNamedColorCount = 140;
extern const std::array<NamedColor, kNamedColorCount> NamedColors;

}  // namespace colorpicker
