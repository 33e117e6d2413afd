#include "settings/tests/font_library_fixture.h"

#include <filesystem>

#include "settings/tests/dialog_driver.h"

namespace settings::tests {
namespace {

const std::filesystem::path kTestFonts = ADORIO_SETTINGS_TEST_FONTS;

void AddTestFonts() {
  for (const char* name : {"arial.ttf", "symbol.ttf", "glyphs.ttf", "bitmap.bdf"}) RegisterFont(kTestFonts / name);
  RegisterFont(std::filesystem::path(ADORIO_ICON_FONT_PACKAGES) / "font-awesome/fonts/fontawesome-webfont.ttf");
}

}  // namespace

void RegisterTestFonts() {
  static const bool registered = [] {
    AddTestFonts();
    return true;
  }();
  (void)registered;
}

WithoutTestFonts::WithoutTestFonts() {
  RegisterTestFonts();
  ForgetFonts();
}

WithoutTestFonts::~WithoutTestFonts() { AddTestFonts(); }

FontLibraryFixture::FontLibraryFixture() {
  RegisterTestFonts();
  folder_.CopyFile(kTestFonts / "glyphs.ttf", "Adorio Glyphs/glyphs.ttf");
  folder_.WriteFile("Adorio Glyphs/glyphs.json",
                    R"({"icons": {"e001": {"name": "square"}, "e002": {"name": "triangle"},)"
                    R"( "e003": {"name": "diamond"}, "e004": {"name": "bar"}}})");
  folder_.CopyFile(kTestFonts / "glyphs.ttf", "Linea.Basic/linea.ttf");
  folder_.MakeFolder("Material Icons");
  folder_.MakeFolder("_private");
  folder_.WriteFile("not-a-folder.txt", "");
}

}  // namespace settings::tests
