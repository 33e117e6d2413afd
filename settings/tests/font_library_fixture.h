// A font library folder as the host keeps one, for the dialog's tests:
//   Adorio Glyphs/  glyphs.ttf and its glyph map (square, triangle, diamond, bar)
//   Linea.Basic/    a font without a map, offered as "Linea"
//   Material Icons/ a library with a built-in table
//   _private/       a folder the dialog does not offer
// and the test fonts made available to the process by family name.
#pragma once

#include "iconfont/tests/test_folder.h"
#include "platform/text.h"

namespace settings::tests {

class FontLibraryFixture {
 public:
  FontLibraryFixture();

  // With a trailing separator, as the host hands it over.
  platform::Text Folder() const { return folder_.Text(); }

 private:
  iconfont::tests::TestFolder folder_;
};

// Registers the test fonts (once per process).
void RegisterTestFonts();

// The test fonts, Arial among them, withdrawn from the process while it lives.
class WithoutTestFonts {
 public:
  WithoutTestFonts();
  ~WithoutTestFonts();
  WithoutTestFonts(const WithoutTestFonts&) = delete;
  WithoutTestFonts& operator=(const WithoutTestFonts&) = delete;
};

}  // namespace settings::tests
