// An icon library as the icon-name list lists and draws it: the font family
// to draw with, the names to list and the glyph of each name. Everything is
// read when the object is made, so drawing an entry touches no file; the
// answers are those of the look-ups through a fresh extension object.
#pragma once

#include <unordered_map>
#include <vector>

#include "iconfont/folders.h"
#include "platform/text.h"

namespace settings {

class LibraryGlyphs {
 public:
  LibraryGlyphs(const iconfont::Folders& folders, const platform::Text& library);

  const platform::Text& Library() const { return library_; }
  const platform::Text& FamilyName() const { return family_name_; }

  // The glyph names in listing order, "(none)" not included.
  std::vector<platform::Text> Names() const;

  // One character, or empty text when the library draws nothing for the name.
  platform::Text Glyph(const platform::Text& name) const;

 private:
  platform::Text library_;
  platform::Text family_name_;
  // Libraries without built-in tables: the map's names in its order, and
  // each lower-case name with its first entry's code.
  std::vector<platform::Text> names_;
  std::unordered_map<platform::Text, char16_t> by_name_;
};

}  // namespace settings
