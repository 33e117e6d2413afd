#include "settings/tests/font_library_fixture.h"

#include <unistd.h>

#include <fstream>

#include "settings/tests/dialog_driver.h"

namespace settings::tests {
namespace {

const std::filesystem::path kTestFonts = ADORIO_SETTINGS_TEST_FONTS;

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

void RegisterTestFonts() {
  static const bool registered = [] {
    for (const char* name : {"arial.ttf", "symbol.ttf", "glyphs.ttf", "bitmap.bdf"}) RegisterFont(kTestFonts / name);
    RegisterFont(std::filesystem::path(ADORIO_ICON_FONT_PACKAGES) / "font-awesome/fonts/fontawesome-webfont.ttf");
    return true;
  }();
  (void)registered;
}

FontLibraryFixture::FontLibraryFixture()
    : root_(std::filesystem::temp_directory_path() / ("adorio-settings-" + std::to_string(getpid()))) {
  RegisterTestFonts();
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_ / "Adorio Glyphs");
  std::filesystem::copy_file(kTestFonts / "glyphs.ttf", root_ / "Adorio Glyphs" / "glyphs.ttf");
  WriteFile(root_ / "Adorio Glyphs" / "glyphs.json",
            R"({"icons": {"e001": {"name": "square"}, "e002": {"name": "triangle"},)"
            R"( "e003": {"name": "diamond"}, "e004": {"name": "bar"}}})");
  std::filesystem::create_directories(root_ / "Linea.Basic");
  std::filesystem::copy_file(kTestFonts / "glyphs.ttf", root_ / "Linea.Basic" / "linea.ttf");
  std::filesystem::create_directories(root_ / "Material Icons");
  std::filesystem::create_directories(root_ / "_private");
  WriteFile(root_ / "not-a-folder.txt", "");
}

FontLibraryFixture::~FontLibraryFixture() { std::filesystem::remove_all(root_); }

platform::Text FontLibraryFixture::Folder() const { return platform::FromUtf8(root_.string() + "/"); }

}  // namespace settings::tests
