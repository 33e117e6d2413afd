// The heights of the preview's two fonts at a context's resolution.
#pragma once

namespace preview {

// A character height (negative) of about FontSize points at 96 dpi, whatever the resolution.
int TextFontHeight(int font_size, int dpi);

// A cell height (positive): IconSize for most sizes at 96 dpi, a pixel less for some.
int IconFontHeight(int icon_size, int dpi);

}  // namespace preview
