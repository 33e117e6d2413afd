// Moving a glyph outline into the 1024 by 1024 box of the SVG view.
#pragma once

#include "iconfont/glyph_path.h"

namespace iconfont {

// Rounds the points to integers and moves them up and left by the smallest X
// and the smallest Y, neither of which is taken above 1000.
GlyphPath NormaliseGlyphPath(const GlyphPath& path);

// Centres a path narrower than the box both ways, by half the room left on
// each axis (negative when it is taller than the box); a path as wide as the
// box or wider stays where it is. Nothing is scaled.
void CentreGlyphPath(GlyphPath& path);

}  // namespace iconfont
