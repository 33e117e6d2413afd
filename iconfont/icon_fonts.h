// The icon font subsystem: the library catalogue and font files, glyph maps
// and glyph look-up, and the glyph outline as SVG path data.
#pragma once

#include "iconfont/catalogue.h"
#include "iconfont/family_name.h"
#include "iconfont/folders.h"
#include "iconfont/font_files.h"
#include "iconfont/glyph_lookup.h"
#include "iconfont/glyph_map.h"
#include "iconfont/icon_svg.h"
