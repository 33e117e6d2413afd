// Colour references as the host and the saved record carry them: red in the
// low byte, then green, then blue; the high byte is not a colour.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | (green << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF color) { return color & 0xFF; }
constexpr std::uint8_t GetGValue(COLORREF color) { return (color >> 8) & 0xFF; }
constexpr std::uint8_t GetBValue(COLORREF color) { return (color >> 16) & 0xFF; }

// "#RRGGBB", red first, as style sheets and logs write a colour; the high byte is left out.
Text ColorText(COLORREF color);

}  // namespace platform
