#include "platform/device_context.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {

void SetFaceName(LOGFONTW& font, const char16_t* face) {
  std::size_t i = 0;
  // Stops one place short of the field's end so the terminator fits; a null face gives an empty
  // name.
  for (; face && face[i] && i + 1 < std::size(font.lfFaceName); ++i) font.lfFaceName[i] = face[i];
  font.lfFaceName[i] = u'\0';
}

std::u16string_view FaceName(const LOGFONTW& font) {
  std::u16string_view field(font.lfFaceName, std::size(font.lfFaceName));
  // Without a terminator, find gives npos and substr keeps the whole field. The view points into
  // `font`.
  return field.substr(0, field.find(u'\0'));
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  // Adding half the divisor rounds halves away from zero: -5 * 1 / 2 gives (5 + 1) / 2 = 3, then
  // -3.
  const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
  const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
  return Saturated(result) == result ? static_cast<int>(result) : -1;
}

int Saturated(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return false;
  rect->left = Saturated(std::int64_t{rect->left} + dx);
  rect->right = Saturated(std::int64_t{rect->right} + dx);
  rect->top = Saturated(std::int64_t{rect->top} + dy);
  rect->bottom = Saturated(std::int64_t{rect->bottom} + dy);
  return true;
}

}  // namespace platform
