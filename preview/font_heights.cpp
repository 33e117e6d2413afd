#include "preview/font_heights.h"

#include <cstdint>

#include "platform/device_context.h"

namespace preview {

int TextFontHeight(int font_size, int dpi) {
  int height = platform::Saturated(-std::int64_t{platform::MulDiv(font_size, dpi, 72)});
  return dpi == 96 ? height : platform::MulDiv(height, 96, dpi);
}

int IconFontHeight(int icon_size, int dpi) {
  // Through points and back, truncating on the way: the cell comes out a
  // little smaller than the icon for some sizes, as designers have always shown it.
  int points = dpi ? platform::Saturated(-72 * std::int64_t{icon_size} / dpi) : 0;
  return platform::Saturated(-std::int64_t{platform::MulDiv(points, dpi, 72)});
}

}  // namespace preview
