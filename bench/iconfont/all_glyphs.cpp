// Writes the path data of every glyph of the Font Awesome table, one line
// each, for a timing of the whole run against fontTools (side_by_side.py).
//
// Usage: iconfont_all_glyphs FONT_AWESOME_FOLDER
#include <cstdio>
#include <string>

#include "iconfont/icon_fonts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: iconfont_all_glyphs FONT_AWESOME_FOLDER\n", stderr);
    return 2;
  }
  iconfont::Folders folders{{}, platform::FromUtf8(argv[1]) + u"/"};
  platform::CStringArray entries;
  iconfont::GetIconFontMap(folders, u"Font Awesome", entries);
  std::string out;
  for (const platform::Text& entry : entries) {
    platform::Text name = entry.substr(0, entry.find(u'|'));
    out += platform::ToUtf8(iconfont::GetIconSVG(folders, u"Font Awesome", name));
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
