#include "host/system/program_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace host {
namespace {

namespace fs = std::filesystem;

// A build folder (the host beside adorio.pwx) and an installed tree
// (PREFIX/bin, PREFIX/lib/adorio, PREFIX/share/adorio), side by side.
class ProgramFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("adorio-program-files-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "build/fontlib");
    std::ofstream(root_ / "build/adorio.pwx") << "library";
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "prefix/lib/adorio");
    fs::create_directories(root_ / "prefix/share/adorio/fontlib");
    fs::create_directories(root_ / "own/fontlib");
    fs::create_directories(root_ / "bare");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string At(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

TEST_F(ProgramFilesTest, FindsTheFilesOfTheBuildFolderAndOfAnInstalledTree) {
  struct Case {
    const char* program_folder;
    std::optional<std::string> library, font_library;  // relative to the root
    const char* want_library;
    const char* want_font_library;
  };
  const Case cases[] = {
      {"build", {}, {}, "build/adorio.pwx", "build/fontlib"},
      {"prefix/bin", {}, {}, "prefix/lib/adorio/adorio.pwx", "prefix/share/adorio/fontlib"},
      // A chosen library brings its own font library when it has one beside it.
      {"prefix/bin", "own/adorio.pwx", {}, "own/adorio.pwx", "own/fontlib"},
      {"prefix/bin", "bare/adorio.pwx", {}, "bare/adorio.pwx", "prefix/share/adorio/fontlib"},
      {"build", "bare/adorio.pwx", {}, "bare/adorio.pwx", "bare/fontlib"},
      {"prefix/bin", {}, "own/fontlib", "prefix/lib/adorio/adorio.pwx", "own/fontlib"},
      {"build", "own/adorio.pwx", "bare", "own/adorio.pwx", "bare"},
  };
  for (const Case& c : cases) {
    auto rooted = [&](const std::optional<std::string>& path) -> std::optional<std::string> {
      return path ? std::optional(At(*path)) : std::nullopt;
    };
    ProgramFiles files = FindProgramFiles(root_ / c.program_folder, rooted(c.library), rooted(c.font_library));
    SCOPED_TRACE(std::string(c.program_folder) + " " + c.library.value_or("-") + " " + c.font_library.value_or("-"));
    EXPECT_EQ(files.library, At(c.want_library));
    EXPECT_EQ(files.font_library, At(c.want_font_library));
  }
}

TEST_F(ProgramFilesTest, TheDemoGoesIntoTheBuildFolderOrTheWorkingFolder) {
  EXPECT_EQ(FindProgramFiles(root_ / "build", {}, {}).demo_folder, At("build/demo"));
  // An installed host may not write beside itself.
  EXPECT_EQ(FindProgramFiles(root_ / "prefix/bin", {}, {}).demo_folder, "adorio-demo");
}

}  // namespace
}  // namespace host
