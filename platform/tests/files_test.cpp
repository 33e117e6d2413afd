/*
 * Checks whole-file reading and writing, folder creation and wildcard search on the real file
 * system. Each test works in its own temporary folder, emptied before and removed after it, and
 * builds its paths through Path.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name keep tests apart when they run at the same time.
    root_ = std::filesystem::temp_directory_path() /
            ("adorio-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, which would upset the exact match counts.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  Text Path(const std::string& name) const { return FromUtf8((root_ / name).string()); }

  std::filesystem::path root_;
};

TEST_F(FilesTest, WritesAndReadsWholeFiles) {
  // The explicit length keeps the zero byte and what follows it; a plain literal would end at "x".
  ASSERT_TRUE(WriteWholeFile(Path("a.txt"), std::string("x\0y", 3)));
  EXPECT_EQ(ReadWholeFile(Path("a.txt")), std::string("x\0y", 3));
  // A missing file gives no value, which differs from the empty string of an empty file.
  EXPECT_EQ(ReadWholeFile(Path("missing.txt")), std::nullopt);
  // Writing does not create missing folders.
  EXPECT_FALSE(WriteWholeFile(Path("no-folder/a.txt"), "x"));
}

TEST_F(FilesTest, BackslashSeparatesFolders) {
  ASSERT_TRUE(CreateDirectory(Path("sub")));
  // Creating a folder that already exists counts as failure.
  EXPECT_FALSE(CreateDirectory(Path("sub")));
  ASSERT_TRUE(WriteWholeFile(Path("sub") + u"\\b.txt", "b"));
  // Read back with a forward slash, which proves that the backslash was taken as a separator and
  // not as part of the name.
  EXPECT_EQ(ReadWholeFile(Path("sub/b.txt")), "b");
}

TEST_F(FilesTest, FindsMatchesSortedIgnoringCaseAndMarksDirectories) {
  for (const char* name : {"b.ttf", "A.TTF", "c.otf", "b_v2.ttf"}) WriteWholeFile(Path(name), "");
  CreateDirectory(Path("dir.ttf"));
  auto found = FindFiles(Path("*.ttf"));
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].name, u"A.TTF");
  EXPECT_EQ(found[1].name, u"b.ttf");
  EXPECT_EQ(found[2].name, u"b_v2.ttf") << "\"_\" sorts after the capitals, as on the host";
  EXPECT_EQ(found[3].name, u"dir.ttf");
  EXPECT_FALSE(found[0].is_directory);
  EXPECT_TRUE(found[3].is_directory);
  EXPECT_EQ(FindFiles(Path("?.otf")).size(), 1u);
  // A missing folder gives an empty result, not an error.
  EXPECT_TRUE(FindFiles(Path("missing\\*.ttf")).empty());
}

TEST_F(FilesTest, StarDotStarMatchesNamesWithoutAnExtension) {
  for (const char* name : {"Ionicons", "Linea.Basic"}) CreateDirectory(Path(name));
  auto found = FindFiles(Path("*.*"));
  // "*.*" has to match "Ionicons" although it has no dot. Exactly two results also means that "."
  // and ".." are not listed.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, u"Ionicons");
  EXPECT_EQ(found[1].name, u"Linea.Basic");
  EXPECT_TRUE(FindFiles(Path("*.ttf")).empty());
}

}  // namespace
}  // namespace platform
