#include "iconfont/glyph_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "iconfont/glyph_entry.h"
#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::TestFolder;

TEST(GlyphEntry, SplitsAtTheFirstBarAndEndsTheGlyphPartAtTheNext) {
  struct Case {
    std::u16string entry, name, glyph_part;
  };
  const Case cases[] = {
      {u"heart|f004", u"heart", u"f004"}, {u"|||", u"", u""}, {u"a|b|c", u"a", u"b"},
      {u"no bar", u"no bar", u""},        {u"x|", u"x", u""},
  };
  for (const Case& test : cases) {
    GlyphEntry parts = SplitGlyphEntry(test.entry);
    EXPECT_EQ(parts.name, test.name) << platform::ToUtf8(test.entry);
    EXPECT_EQ(parts.glyph_part, test.glyph_part) << platform::ToUtf8(test.entry);
  }
}

TEST(GlyphEntry, GlyphPartIsTheCharacterOrAHexadecimalCode) {
  struct Case {
    std::u16string glyph_part;
    char16_t code;
  };
  const Case cases[] = {
      {u"7", u'7'},       {u"a", u'a'},         {u"f101", 0xF101},  {u"F101", 0xF101},
      {u"1f600", 0xF600}, {u" \tf101", 0xF101}, {u"+f101", 0xF101}, {u"0xf101", 0xF101},
      {u"f10z", 0x0F10},  {u"zz", 0},           {u"", 0},           {u"-1", 0xFFFF},
      {u"0x", 0},         {u"\u00e9\u00e9", 0},
  };
  for (const Case& test : cases)
    EXPECT_EQ(GlyphPartCode(test.glyph_part), test.code) << platform::ToUtf8(test.glyph_part);
}

class IconFontGlyphTest : public ::testing::Test {
 protected:
  void WriteMap(const char* json) const { folder_.WriteFile("Icons/icons.json", json); }
  platform::Text Glyph(const platform::Text& library, const platform::Text& name) {
    return GetIconFontGlyph({folder_.Text(), {}}, cache_, library, name);
  }

  TestFolder folder_;
  platform::CMapStringToString cache_;
};

TEST_F(IconFontGlyphTest, MatchesNamesIgnoringCaseAndReadsTheGlyphPart) {
  WriteMap(R"({"icons": {"f101": {"name": "Alert"}, "7": {"name": "seven"}, "1f600": {"name": "wide"},)"
           R"( "zz": {"name": "nothing"}, "f102": {"name": "alert"}}})");
  // Both f101 and f102 match when case is ignored; the earlier entry wins, even though the later
  // one has the exact spelling.
  EXPECT_EQ(Glyph(u"Icons", u"alert"), u"\uf101");
  EXPECT_EQ(Glyph(u"Icons", u"SEVEN"), u"7");
  EXPECT_EQ(Glyph(u"Icons", u"wide"), u"\uf600");
  EXPECT_EQ(Glyph(u"Icons", u"nothing"), u"");
  EXPECT_EQ(Glyph(u"Icons", u"absent"), u"");
}

TEST_F(IconFontGlyphTest, FallbackNamesAreTheCharacters) {
  // The fallback list holds "a" before "A", so the search that ignores case stops at the small
  // letter.
  EXPECT_EQ(Glyph(u"No Map", u"A"), u"a");
  EXPECT_EQ(Glyph(u"No Map", u"?"), u"?");
  EXPECT_EQ(Glyph(u"No Map", u""), u"");
}

TEST_F(IconFontGlyphTest, GlyphiconsCodesNameThemselves) {
  EXPECT_EQ(Glyph(u"Glyphicons Halflings", u"E001"), u"\ue001");
  EXPECT_EQ(Glyph(u"Glyphicons Halflings", u"002a"), u"*");
}

TEST_F(IconFontGlyphTest, FoundGlyphsAreCachedUnderTheNameAsAsked) {
  WriteMap(R"({"icons": {"f101": {"name": "alert"}}})");
  EXPECT_EQ(Glyph(u"Icons", u"alert"), u"\uf101");
  EXPECT_EQ(Glyph(u"Icons", u"ALERT"), u"\uf101");
  EXPECT_EQ(Glyph(u"Icons", u"absent"), u"");
  platform::Text cached;
  // Two spellings make two cache entries, and the failed search for "absent" leaves none.
  EXPECT_EQ(cache_.GetCount(), 2);
  EXPECT_TRUE(cache_.Lookup(u"Icons|alert", cached));
  EXPECT_TRUE(cache_.Lookup(u"Icons|ALERT", cached));

  // Later answers come from the cache even when the map has gone.
  std::filesystem::remove(folder_.Path() / "Icons/icons.json");
  EXPECT_EQ(Glyph(u"Icons", u"alert"), u"\uf101");
  // "Alert" was not asked while the map existed, so no cache key fits and the fallback characters
  // have no such name.
  EXPECT_EQ(Glyph(u"Icons", u"Alert"), u"");
}

TEST_F(IconFontGlyphTest, CacheIsAskedFirst) {
  cache_.SetAt(u"Icons|alert", u"x");
  EXPECT_EQ(Glyph(u"Icons", u"alert"), u"x");
}

TEST(BuiltInGlyphs, FontAwesomeNamesMatchInExactCase) {
  EXPECT_EQ(GetFontAwesomeGlyph(u"heart"), u"\uf004");
  EXPECT_EQ(GetFontAwesomeGlyph(u"Heart"), u"");
  EXPECT_EQ(GetFontAwesomeGlyph(u""), u"");
  EXPECT_EQ(GetFontAwesomeGlyph(u"genderless"), GetFontAwesomeGlyph(u"circle-thin"));
  EXPECT_EQ(GetFontAwesomeGlyph(u"genderless"), u"\uf1db");
}

TEST(BuiltInGlyphs, MaterialIconsGiveHomeForUnknownNames) {
  EXPECT_EQ(GetMaterialIconsCodePoint(u"3d rotation"), 0xE84D);
  EXPECT_EQ(GetMaterialIconsCodePoint(u"spa"), 0xEB4C);
  EXPECT_EQ(GetMaterialIconsCodePoint(u"no such icon"), 0xE88A);
  // The names contain spaces, so the underscore form counts as unknown and gets the home code
  // 0xE88A.
  EXPECT_EQ(GetMaterialIconsCodePoint(u"3d_rotation"), 0xE88A);
  EXPECT_EQ(GetMaterialIconsGlyph(u"ac unit"), u"\ueb3b");
  EXPECT_EQ(GetMaterialIconsGlyph(u"Ac Unit"), u"\ue88a");
}

}  // namespace
}  // namespace iconfont
