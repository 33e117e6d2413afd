/*
 * Answers which names an icon library has and which character draws each one. Libraries with a
 * built-in table are served from that table at every call; for others the constructor reads the
 * icon font map once into a name list and a code index. Names() and Glyph() repeat the
 * constructor's choice between the two sources, so the three have to agree on which libraries have
 * tables.
 */
#include "settings/library_glyphs.h"

#include "iconfont/builtin_tables.h"
#include "iconfont/catalogue.h"
#include "iconfont/family_name.h"
#include "iconfont/glyph_entry.h"
#include "iconfont/glyph_lookup.h"
#include "iconfont/glyph_map.h"
#include "platform/string_array.h"

namespace settings {
namespace {

bool HasBuiltInTable(const platform::Text& library) {
  return iconfont::IsFontAwesome(library) || iconfont::IsMaterialIcons(library);
}

std::vector<platform::Text> TableNames(std::span<const iconfont::NamedCodePoint> table) {
  std::vector<platform::Text> names;
  names.reserve(table.size());
  for (const iconfont::NamedCodePoint& row : table) names.emplace_back(row.name);
  return names;
}

}  // namespace

LibraryGlyphs::LibraryGlyphs(const iconfont::Folders& folders, const platform::Text& library)
    : library_(library), family_name_(iconfont::GetFamilyName(folders, library)) {
  // names_ and by_name_ stay empty for these libraries, and no map is read.
  if (HasBuiltInTable(library)) return;
  platform::CStringArray map;
  iconfont::GetIconFontMap(folders, library, map);
  names_.reserve(static_cast<std::size_t>(map.GetSize()));
  for (const platform::Text& entry : map) {
    iconfont::GlyphEntry parts = iconfont::SplitGlyphEntry(entry);
    // The list keeps a repeated name, while the index holds one code for it.
    names_.emplace_back(parts.name);
    // The first entry of a name wins, as in a look-up that walks the map.
    by_name_.try_emplace(platform::ToLower(parts.name), iconfont::GlyphPartCode(parts.glyph_part));
  }
}

std::vector<platform::Text> LibraryGlyphs::Names() const {
  if (iconfont::IsFontAwesome(library_)) return TableNames(iconfont::kFontAwesomeTable);
  if (iconfont::IsMaterialIcons(library_)) return TableNames(iconfont::kMaterialIconsTable);
  return names_;
}

platform::Text LibraryGlyphs::Glyph(const platform::Text& name) const {
  if (iconfont::IsFontAwesome(library_)) return iconfont::GetFontAwesomeGlyph(name);
  if (iconfont::IsMaterialIcons(library_)) return iconfont::GetMaterialIconsGlyph(name);
  // Keys are stored in lower case, so the name asked for has to be lowered the same way.
  auto found = by_name_.find(platform::ToLower(name));
  return found == by_name_.end() ? platform::Text() : iconfont::GlyphText(found->second);
}

}  // namespace settings
