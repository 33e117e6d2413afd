/*
 * Picks one source of "name|glyph" entries from the library's name: a built-in table, the
 * Glyphicons codes, or the map file in the library's folder. The helpers append in source order
 * and leave the target's earlier contents alone. The fallback characters come last, and only into
 * a list that is still empty.
 */
#include "iconfont/glyph_map.h"

#include <array>
#include <cstdio>

#include "iconfont/builtin_tables.h"
#include "iconfont/json_glyph_map.h"

namespace iconfont {
namespace {

// Lower-case hexadecimal of at least four digits.
platform::Text Hex(char16_t code) {
  std::array<char, 8> digits{};
  int length = std::snprintf(digits.data(), digits.size(), "%04x", static_cast<unsigned>(code));
  return platform::Text(digits.data(), digits.data() + length);
}

void AppendTableEntries(std::span<const NamedCodePoint> table, platform::CStringArray& entries) {
  for (const NamedCodePoint& row : table) entries.Add(platform::Text(row.name) + u"|" + Hex(row.code));
}

void AppendGlyphiconsEntries(platform::CStringArray& entries) {
  // These codes have no names, so the code serves as its own: 0x002A gives "002a|002a".
  for (char16_t code : kGlyphiconsCodes) entries.Add(Hex(code) + u"|" + Hex(code));
}

void AppendFallbackEntries(platform::CStringArray& entries) {
  // For the bar itself this gives "|||".
  for (char16_t c : kFallbackCharacters) entries.Add(platform::Text{c, u'|', c});
}

}  // namespace

void GetIconFontMap(const Folders& folders, const platform::Text& library, platform::CStringArray& entries) {
  // Exact case, so "font awesome" goes on to the map file.
  if (library == u"Font Awesome") {
    AppendTableEntries(kFontAwesomeTable, entries);
  } else if (library == u"Material Icons") {
    AppendTableEntries(kMaterialIconsTable, entries);
  } else if (platform::EqualsNoCase(library, u"glyphicons halflings")) {
    AppendGlyphiconsEntries(entries);
  } else {
    AppendGlyphMapFileEntries(GlyphMapFilePath(folders, library), entries);
  }
  if (entries.IsEmpty()) AppendFallbackEntries(entries);
}

}  // namespace iconfont
