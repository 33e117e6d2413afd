#include "preview/font_heights.h"

#include "platform/device_context.h"

namespace preview {

int TextFontHeight(int font_size, int dpi) {
  int height = -platform::MulDiv(font_size, dpi, 72);
  return dpi == 96 ? height : platform::MulDiv(height, 96, dpi);
}

int IconFontHeight(int icon_size, int dpi) {
  // Through points and back, truncating on the way: the cell comes out a
  // little smaller than the icon for some sizes, as designers have always shown it.
  int points = dpi ? (-72 * icon_size) / dpi : 0;
  return -platform::MulDiv(points, dpi, 72);
}

}  // namespace preview
