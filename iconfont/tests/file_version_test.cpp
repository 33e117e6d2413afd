// What the caches of fonts and glyph maps key on: any replacement of the
// file is a new version, even one that keeps its size and modification time.
#include "iconfont/file_version.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

namespace fs = std::filesystem;

// Puts back the access and modification times to the nanosecond. The file's change time cannot be
// set this way; the call itself updates it.
void KeepTimes(const fs::path& path, const struct stat& old) {
  const timespec times[2] = {old.st_atim, old.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileVersion, ReplacementKeepingSizeAndTimeIsANewVersion) {
  struct Case {
    const char* how;
    void (*replace)(const fs::path& file, const fs::path& other);
  };
  const Case cases[] = {
      {"rewritten in place",
       [](const fs::path& file, const fs::path& other) {
         fs::copy_file(other, file, fs::copy_options::overwrite_existing);
       }},
      {"renamed over", [](const fs::path& file, const fs::path& other) { fs::rename(other, file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    tests::TestFolder folder;
    folder.WriteFile("font.ttf", "first content");
    folder.WriteFile("other.ttf", "other content");
    fs::path file = folder.Path() / "font.ttf";
    platform::Text path = platform::FromUtf8(file.string());
    std::optional<FileVersion> before = CurrentVersion(path);
    ASSERT_TRUE(before);
    struct stat old {};
    ASSERT_EQ(stat(file.c_str(), &old), 0);
    c.replace(file, folder.Path() / "other.ttf");
    KeepTimes(file, old);
    std::optional<FileVersion> after = CurrentVersion(path);
    ASSERT_TRUE(after);
    EXPECT_NE(*before, *after);
    EXPECT_EQ(CurrentVersion(path), after) << "an untouched file keeps its version";
  }
}

}  // namespace
}  // namespace iconfont
