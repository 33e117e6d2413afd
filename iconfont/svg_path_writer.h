// Writing a glyph outline as SVG path data.
#pragma once

#include "iconfont/glyph_path.h"
#include "platform/text.h"

namespace iconfont {

// Absolute "M", "L" and "C" commands with coordinates in whole units (halves
// rounded upward), one space between points. A closing line ends with "Z "; a figure that ends with a
// curve is closed by the "Z " written before the next figure's "M", and the
// last such figure stays open. Points of other types write nothing.
platform::Text WriteSvgPathData(const GlyphPath& path);

}  // namespace iconfont
