// Lengths of an entry of the icon-name list, scaled by the screen's
// resolution: never smaller than at 96 pixels per inch, and unscaled up to
// about 105.
#pragma once

namespace settings {

constexpr int ScaledLength(int screen_dpi, int length) {
  if (screen_dpi == 96) return length;
  double factor = screen_dpi / 96.0;
  if (factor < 1.1) factor = 1.0;
  return static_cast<int>(factor * length + 0.5);
}

struct IconItemLayout {
  int item_height;  // every entry
  int glyph_left;   // from the entry's left edge
  int glyph_width;
  int name_left;

  static constexpr IconItemLayout AtDpi(int screen_dpi) {
    return {ScaledLength(screen_dpi, 24), ScaledLength(screen_dpi, 2), ScaledLength(screen_dpi, 18),
            ScaledLength(screen_dpi, 24)};
  }
};

}  // namespace settings
