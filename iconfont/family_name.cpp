/*
 * Tries the sources from cheapest to dearest: "Feather" gives "feathericon" from the catalogue at
 * once, and a library with no readable font falls back to its own name.
 */
#include "iconfont/family_name.h"

#include "iconfont/catalogue.h"
#include "iconfont/font_family_reader.h"
#include "iconfont/font_files.h"

namespace iconfont {

platform::Text GetFamilyName(const Folders& folders, const platform::Text& library) {
  if (auto family = CatalogueFamilyName(library)) return platform::Text(*family);
  platform::Text path = GetIconFontFileName(folders, library);
  if (path.empty()) return library;
  platform::Text family = ReadFontFamilyName(path);
  return family.empty() ? library : family;
}

}  // namespace iconfont
