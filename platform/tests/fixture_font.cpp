#include "platform/tests/fixture_font.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/application_fonts.h"

namespace platform::tests {
namespace {

// A folder of its own, so that nothing else of the build tree is added with
// the font; it stays while the process draws with the font.
struct FixtureFolder {
  FixtureFolder() : path(std::filesystem::temp_directory_path() / ("adorio-fixture-font-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
    std::filesystem::copy_file(ADORIO_FIXTURE_FONT, path / "adorio-fixture.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    added = AddApplicationFonts(path.string()) == 1;
  }
  ~FixtureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    // The font set lives as long as the process; releasing it at exit lets the
    // leak checker tell a pattern we forgot from fontconfig's own caches.
    FcFini();
  }
  std::filesystem::path path;
  bool added = false;
};

}  // namespace

void UseFixtureFont() {
  static const FixtureFolder folder;
  if (!folder.added) throw std::runtime_error("the fixture font could not be added");
}

}  // namespace platform::tests
