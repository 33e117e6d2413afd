// The outline of one character of a font, as the SVG conversion needs it.
#pragma once

#include "iconfont/font_face.h"
#include "iconfont/glyph_path.h"

namespace iconfont {

// Renders the character unhinted at an em of 1024, set as one line of text
// centred both ways in a 1000 by 1000 layout box, with every contour one figure
// and quadratic segments turned into cubic ones; then normalises it
// (NormaliseGlyphPath). Empty when the font has no glyph for the character or
// the glyph has no contours.
GlyphPath CreateGlyphPath(const FontFace& face, char16_t code);

}  // namespace iconfont
