#include "iconfont/glyph_map.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::TestFolder;

// Copies the entries to a standard vector, so that a test can compare a whole list, order
// included, in one expression.
std::vector<std::u16string> MapOf(const Folders& folders, const platform::Text& library) {
  platform::CStringArray entries;
  GetIconFontMap(folders, library, entries);
  return {entries.begin(), entries.end()};
}

// Counts whole entries that are equal in exact case; a count of 2 therefore shows a duplicate that
// the list keeps.
std::ptrdiff_t CountOf(const std::vector<std::u16string>& entries, std::u16string_view entry) {
  return std::count(entries.begin(), entries.end(), entry);
}

// Tests the size and both ends, not each entry. The 94 are the printable ASCII characters without
// the space, U+0021 to U+007E.
bool IsFallback(const std::vector<std::u16string>& entries) {
  return entries.size() == 94 && entries.front() == u"a|a" && entries.back() == u"?|?";
}

TEST(IconFontMap, BuiltInTablesInTheirOrder) {
  std::vector<std::u16string> font_awesome = MapOf({}, u"Font Awesome");
  ASSERT_EQ(font_awesome.size(), 636u);
  EXPECT_EQ(font_awesome.front(), u"500px|f26e");
  EXPECT_EQ(font_awesome.back(), u"youtube-square|f166");
  EXPECT_EQ(CountOf(font_awesome, u"heart|f004"), 1);

  std::vector<std::u16string> material = MapOf({}, u"Material Icons");
  ASSERT_EQ(material.size(), 932u);
  EXPECT_EQ(material.front(), u"3d rotation|e84d");
  EXPECT_EQ(material.back(), u"zoom out map|e56b");
}

TEST(IconFontMap, GlyphiconsInAnyCaseWithoutLookingAtItsFolder) {
  TestFolder folder;
  const std::u16string libraries[] = {u"Glyphicons Halflings", u"GLYPHICONS HALFLINGS", u"glyphicons halflings"};
  for (const std::u16string& library : libraries) {
    // Each spelling gets a map with a single entry. Had the folder been read, the list would hold
    // that entry instead of the 260 built-in ones.
    folder.WriteFile(platform::ToUtf8(library) + "/map.json", R"({"icons": {"e001": {"name": "from the folder"}}})");
  }
  for (const std::u16string& library : libraries) {
    std::vector<std::u16string> entries = MapOf({folder.Text(), {}}, library);
    ASSERT_EQ(entries.size(), 260u);
    EXPECT_EQ(entries.front(), u"002a|002a");
    EXPECT_EQ(entries.back(), u"e260|e260");
    // The table names these two codes twice, and the list passes the repeats on, so code that uses
    // it must not expect unique names.
    EXPECT_EQ(CountOf(entries, u"00a5|00a5"), 2);
    EXPECT_EQ(CountOf(entries, u"20bd|20bd"), 2);
  }
}

TEST(IconFontMap, FallbackCharactersNameThemselves) {
  std::vector<std::u16string> entries = MapOf({}, u"Nothing");
  ASSERT_TRUE(IsFallback(entries));
  // The order is a to z, A to Z, 1 to 9, then 0: capitals start at 26, digits at 2 * 26 = 52, and
  // 0 comes last of them at 61.
  EXPECT_EQ(entries[26], u"A|A");
  EXPECT_EQ(entries[52], u"1|1");
  EXPECT_EQ(entries[61], u"0|0");
  // Name, separator and glyph part are all a bar here, so an entry cannot be split reliably by
  // counting bars.
  EXPECT_EQ(CountOf(entries, u"|||"), 1);
  EXPECT_EQ(CountOf(entries, u"\\|\\"), 1);
}

TEST(IconFontMap, TheBuiltInBranchesWantTheExactDisplayName) {
  // "FontAwesome" counts as Font Awesome for glyphs, but its map comes from its folder.
  EXPECT_TRUE(IsFallback(MapOf({}, u"FontAwesome")));
  EXPECT_TRUE(IsFallback(MapOf({}, u"material icons")));
}

TEST(IconFontMap, MapFileEntriesTakeTheNameAndTheGlyphKey) {
  TestFolder folder;
  folder.WriteFile("Icons/icons.json",
                   R"({"icons": {"e84d": {"name": "3d Rotation"}, "f101": {"name": "alert", "alias": "warn"},)"
                   R"( "f102": {"name": "Tom &amp; Jerry"}}})");
  // The member's key does not matter, its value is the name: "alias" gives f101 a second entry.
  // Names keep their case, and the entity &amp; is decoded.
  EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"),
            (std::vector<std::u16string>{u"3d Rotation|e84d", u"alert|f101", u"warn|f101", u"Tom & Jerry|f102"}));
}

TEST(IconFontMap, IconsChildMatchesInAnyCaseAndMayRepeat) {
  TestFolder folder;
  folder.WriteFile(
      "Icons/icons.json",
      R"({"Icons": {"f101": {"name": "one"}}, "other": {"f102": {"name": "no"}}, "ICONS": {"f103": {"name": "two"}}})");
  EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), (std::vector<std::u16string>{u"one|f101", u"two|f103"}));
}

TEST(IconFontMap, IjmapOnlyWhenNoJsonEntryAtAll) {
  TestFolder folder;
  folder.WriteFile("Ijmap/a.ijmap", R"({"icons": {"e001": {"name": "from ijmap"}}})");
  folder.WriteFile("Both/a.ijmap", R"({"icons": {"e001": {"name": "from ijmap"}}})");
  folder.WriteFile("Both/b.json", R"({"icons": {"e002": {"name": "from json"}}})");
  // A folder whose name ends in .json counts as a JSON entry too. It stops the search for an
  // .ijmap file, yet gives no map itself, so the fallback results.
  folder.MakeFolder("Json Folder/x.json");
  folder.WriteFile("Json Folder/a.ijmap", R"({"icons": {"e001": {"name": "from ijmap"}}})");
  Folders folders{folder.Text(), {}};
  EXPECT_EQ(MapOf(folders, u"Ijmap"), std::vector<std::u16string>{u"from ijmap|e001"});
  EXPECT_EQ(MapOf(folders, u"Both"), std::vector<std::u16string>{u"from json|e002"});
  EXPECT_TRUE(IsFallback(MapOf(folders, u"Json Folder")));
}

TEST(IconFontMap, OnlyTheFirstListedMapFileIsRead) {
  TestFolder folder;
  // Listing ignores case: in plain character order "B.json" would come before "a.json", since B is
  // 0x42 and a is 0x61. B is also written first, so creation order would pick the wrong file as
  // well.
  folder.WriteFile("Icons/B.json", R"({"icons": {"e002": {"name": "second"}}})");
  folder.WriteFile("Icons/a.json", R"({"icons": {"e001": {"name": "first"}}})");
  EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), std::vector<std::u16string>{u"first|e001"});
}

TEST(IconFontMap, AChangedMapFileIsReadAgain) {
  TestFolder folder;
  folder.WriteFile("Icons/icons.json", R"({"icons": {"e001": {"name": "before"}}})");
  EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), std::vector<std::u16string>{u"before|e001"});
  // "after" is one letter shorter than "before", so here the file's size changes along with its
  // content.
  folder.WriteFile("Icons/icons.json", R"({"icons": {"e002": {"name": "after"}}})");
  EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), std::vector<std::u16string>{u"after|e002"});
}

// A file replaced by one of the same size and modification time, as cp -p
// or an unpacked archive leaves it: in place, or as a new file renamed over it.
TEST(IconFontMap, AMapReplacedWithTheSameSizeAndTimeIsReadAgain) {
  for (bool in_place : {true, false}) {
    SCOPED_TRACE(in_place ? "in place" : "renamed over");
    TestFolder folder;
    folder.WriteFile("Icons/icons.json", R"({"icons": {"e001": {"name": "before"}}})");
    std::filesystem::path map = folder.Path() / "Icons" / "icons.json";
    EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), std::vector<std::u16string>{u"before|e001"});
    // Must be taken before the file is replaced, because its times are put back afterwards.
    struct stat old {};
    ASSERT_EQ(stat(map.c_str(), &old), 0);
    folder.WriteFile("replacement.json", R"({"icons": {"e002": {"name": "after!"}}})");
    std::filesystem::path replacement = folder.Path() / "replacement.json";
    // "after!" has six letters like "before". Without equal sizes the test would pass on the size
    // alone and prove nothing about the harder case.
    ASSERT_EQ(std::filesystem::file_size(replacement), static_cast<std::uintmax_t>(old.st_size));
    if (in_place) {
      // Overwriting keeps the same file with new content, while the rename below puts a different
      // file under the old name.
      std::filesystem::copy_file(replacement, map, std::filesystem::copy_options::overwrite_existing);
    } else {
      std::filesystem::rename(replacement, map);
    }
    const timespec times[2] = {old.st_atim, old.st_mtim};
    // Restores access and modification time after either kind of replacement. The file's change
    // time cannot be set this way, and the call itself moves it on.
    ASSERT_EQ(utimensat(AT_FDCWD, map.c_str(), times, 0), 0);
    EXPECT_EQ(MapOf({folder.Text(), {}}, u"Icons"), std::vector<std::u16string>{u"after!|e002"});
  }
}

TEST(IconFontMap, UnusableMapFilesGiveTheFallback) {
  struct Case {
    const char* library;
    const char* content;
  };
  // The file is taken whole or not at all: "Unclosed" has a complete e001 entry before the text
  // breaks off, and still nothing of it appears. "No Icons" is well-formed JSON that lacks the
  // icons child.
  const Case cases[] = {
      {"Byte Order Mark", "\xEF\xBB\xBF{\"icons\": {\"e001\": {\"name\": \"x\"}}}"},
      {"Malformed", R"({"icons": {"e001": {"name": "x"]}})"},
      {"Unclosed", R"({"icons": {"e001": {"name": "x"}})"},
      {"Key Without Value", R"({"icons": {"e001": {"name"}}})"},
      {"No Icons", R"({"glyphs": {"e001": {"name": "x"}}})"},
      {"Empty", ""},
  };
  TestFolder folder;
  for (const Case& test : cases) folder.WriteFile(std::string(test.library) + "/map.json", test.content);
  for (const Case& test : cases) {
    EXPECT_TRUE(IsFallback(MapOf({folder.Text(), {}}, platform::FromUtf8(test.library)))) << test.library;
  }
}

}  // namespace
}  // namespace iconfont
