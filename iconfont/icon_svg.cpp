/*
 * Turns a library and a glyph name into path data: name to code, code to outline, outline to
 * centred path, path to text. Font Awesome and Material Icons have their own look-ups, while other
 * libraries are searched through their glyph map. An empty path passes through the last two steps
 * and ends as empty text.
 */
#include "iconfont/icon_svg.h"

#include "iconfont/catalogue.h"
#include "iconfont/font_face.h"
#include "iconfont/font_files.h"
#include "iconfont/glyph_entry.h"
#include "iconfont/glyph_lookup.h"
#include "iconfont/glyph_map.h"
#include "iconfont/glyph_outline.h"
#include "iconfont/glyph_placement.h"
#include "iconfont/svg_path_writer.h"
#include "platform/string_array.h"

namespace iconfont {
namespace {

constexpr char16_t kDefaultGlyph = 0xF100;

char16_t MapGlyphCode(const Folders& folders, const platform::Text& library, const platform::Text& name) {
  platform::CStringArray entries;
  GetIconFontMap(folders, library, entries);
  // The first entry with the name wins when a map holds it twice.
  for (const platform::Text& entry : entries) {
    GlyphEntry parts = SplitGlyphEntry(entry);
    if (parts.name == name) return GlyphPartCode(parts.glyph_part);
  }
  return kDefaultGlyph;
}

char16_t IconGlyphCode(const Folders& folders, const platform::Text& library, const platform::Text& name) {
  if (IsFontAwesome(library)) {
    platform::Text glyph = GetFontAwesomeGlyph(name);
    // Code 0 makes CreateGlyphPath return an empty path, so empty glyph text ends as empty path
    // data and not as the default glyph.
    return glyph.empty() ? 0 : glyph[0];
  }
  if (IsMaterialIcons(library)) return GetMaterialIconsCodePoint(name);
  return MapGlyphCode(folders, library, name);
}

platform::Text IconFontFile(const Folders& folders, const platform::Text& library) {
  return IsFontAwesome(library) ? GetFontAwesomeFileName(folders) : GetIconFontFileName(folders, library);
}

}  // namespace

platform::Text GetIconSVG(const Folders& folders, const platform::Text& library, const platform::Text& name) {
  char16_t code = IconGlyphCode(folders, library, name);
  std::shared_ptr<FontFace> face = OpenFontFace(IconFontFile(folders, library));
  if (!face) return {};
  GlyphPath path = CreateGlyphPath(*face, code);
  CentreGlyphPath(path);
  return WriteSvgPathData(path);
}

}  // namespace iconfont
