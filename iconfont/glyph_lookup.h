// Looking a glyph up by name.
#pragma once

#include <cstdint>

#include "iconfont/folders.h"
#include "platform/string_map.h"
#include "platform/text.h"

namespace iconfont {

// The glyph of the first map entry whose name matches ignoring case, or empty
// text. Found glyphs are kept in `glyph_cache` under "library|name".
platform::Text GetIconFontGlyph(const Folders& folders, platform::CMapStringToString& glyph_cache,
                                const platform::Text& library, const platform::Text& name);

// Built-in tables; names match in their exact case.
platform::Text GetFontAwesomeGlyph(const platform::Text& name);       // empty text when unknown
std::uint16_t GetMaterialIconsCodePoint(const platform::Text& name);  // "home" when unknown
platform::Text GetMaterialIconsGlyph(const platform::Text& name);

}  // namespace iconfont
