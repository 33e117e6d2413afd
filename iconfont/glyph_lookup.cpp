/*
 * Finds glyphs by name on two separate paths. GetIconFontGlyph searches a library's map and
 * remembers what it finds in the caller's cache; the Font Awesome and Material Icons functions
 * scan built-in tables and cache nothing.
 */
#include "iconfont/glyph_lookup.h"

#include <optional>
#include <span>

#include "iconfont/builtin_tables.h"
#include "iconfont/glyph_entry.h"
#include "iconfont/glyph_map.h"
#include "platform/string_array.h"

namespace iconfont {
namespace {

constexpr char16_t kMaterialIconsHome = 0xE88A;

std::optional<char16_t> FindCode(std::span<const NamedCodePoint> table, std::u16string_view name) {
  for (const NamedCodePoint& row : table) {
    if (row.name == name) return row.code;
  }
  return std::nullopt;
}

}  // namespace

platform::Text GetIconFontGlyph(const Folders& folders, platform::CMapStringToString& glyph_cache,
                                const platform::Text& library, const platform::Text& name) {
  // The key keeps the case of the name, so "Home" and "home" are cached apart even when they match
  // the same entry.
  platform::Text key = library + u"|" + name;
  platform::Text glyph;
  if (glyph_cache.Lookup(key, glyph)) return glyph;
  platform::CStringArray entries;
  GetIconFontMap(folders, library, entries);
  for (const platform::Text& entry : entries) {
    GlyphEntry parts = SplitGlyphEntry(entry);
    if (!platform::EqualsNoCase(parts.name, name)) continue;
    glyph = GlyphText(GlyphPartCode(parts.glyph_part));
    // An entry whose code is 0 is cached too, as empty text. A name with no entry is not, so
    // asking for it again fetches the map again.
    glyph_cache.SetAt(key, glyph);
    return glyph;
  }
  return {};
}

platform::Text GetFontAwesomeGlyph(const platform::Text& name) {
  // An unknown name becomes code 0, which GlyphText turns into empty text.
  return GlyphText(FindCode(kFontAwesomeTable, name).value_or(0));
}

std::uint16_t GetMaterialIconsCodePoint(const platform::Text& name) {
  return FindCode(kMaterialIconsTable, name).value_or(kMaterialIconsHome);
}

platform::Text GetMaterialIconsGlyph(const platform::Text& name) {
  return platform::Text(1, static_cast<char16_t>(GetMaterialIconsCodePoint(name)));
}

}  // namespace iconfont
