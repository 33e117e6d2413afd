#include "platform/device_context.h"

#include <cstdlib>
#include <limits>

namespace platform {

void SetFaceName(LOGFONTW& font, const char16_t* face) {
  std::size_t i = 0;
  for (; face && face[i] && i + 1 < std::size(font.lfFaceName); ++i) font.lfFaceName[i] = face[i];
  font.lfFaceName[i] = u'\0';
}

std::u16string_view FaceName(const LOGFONTW& font) {
  std::u16string_view field(font.lfFaceName, std::size(font.lfFaceName));
  return field.substr(0, field.find(u'\0'));
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
  const std::int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}

bool OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return false;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return true;
}

}  // namespace platform
