#include "iconfont/builtin_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>

namespace iconfont {
namespace {

struct Row {
  std::u16string name;
  char16_t code;
};

// Both limits are inclusive, and an empty table passes.
bool CodesWithin(std::span<const NamedCodePoint> table, char16_t lowest, char16_t highest) {
  return std::all_of(table.begin(), table.end(),
                     [&](const NamedCodePoint& row) { return row.code >= lowest && row.code <= highest; });
}

// Gives the first row of that name, or 0 when there is none. The expected codes are all above 0,
// so a missing name fails the comparison.
char16_t CodeOf(std::span<const NamedCodePoint> table, std::u16string_view name) {
  auto row = std::find_if(table.begin(), table.end(), [&](const NamedCodePoint& r) { return r.name == name; });
  return row == table.end() ? 0 : row->code;
}

// Code points that more than one row carries, with the names carrying them.
std::map<char16_t, std::u16string> SharedCodes(std::span<const NamedCodePoint> table) {
  std::map<char16_t, std::u16string> names;
  std::map<char16_t, int> count;
  for (const NamedCodePoint& row : table) {
    // The count before the increment decides on the comma, so it is written from the second name
    // on: "facebook", then "facebook,facebook-f".
    if (count[row.code]++ > 0) names[row.code] += u',';
    names[row.code] += row.name;
  }
  // Names are gathered for every code first, because a code is known to be shared only once the
  // whole table has been read.
  std::erase_if(names, [&](const auto& entry) { return count[entry.first] < 2; });
  return names;
}

TEST(FontAwesomeTable, HasTheListedRowsInOrder) {
  ASSERT_EQ(kFontAwesomeTable.size(), 636u);
  EXPECT_EQ(kFontAwesomeTable.front().name, u"500px");
  EXPECT_EQ(kFontAwesomeTable.front().code, 0xF26E);
  EXPECT_EQ(kFontAwesomeTable.back().name, u"youtube-square");
  EXPECT_EQ(kFontAwesomeTable.back().code, 0xF166);
  // Names the listing keeps out of alphabetical order.
  auto fonticons = std::find_if(kFontAwesomeTable.begin(), kFontAwesomeTable.end(),
                                [](const NamedCodePoint& r) { return r.name == u"fonticons"; });
  // Stops the test before the lines below index from the end iterator.
  ASSERT_NE(fonticons, kFontAwesomeTable.end());
  EXPECT_EQ(fonticons[1].name, u"forumbee");
  EXPECT_EQ(fonticons[2].name, u"font-awesome");
}

TEST(FontAwesomeTable, CodesOfNamedRows) {
  const std::vector<Row> rows = {
      {u"heart", 0xF004},    {u"genderless", 0xF1DB}, {u"circle-thin", 0xF1DB},
      {u"facebook", 0xF09A}, {u"inr", 0xF156},        {u"adjust", 0xF042},
  };
  for (const Row& row : rows) EXPECT_EQ(CodeOf(kFontAwesomeTable, row.name), row.code);
}

// Comparing whole maps catches a lost pair as well as an unexpected one. The names stand in table
// order, so swapping the two rows of a pair fails too.
TEST(FontAwesomeTable, OnlyThreeCodesCarryTwoNames) {
  std::map<char16_t, std::u16string> expected = {
      {0xF09A, u"facebook,facebook-f"},
      {0xF156, u"inr,rupee"},
      {0xF1DB, u"circle-thin,genderless"},
  };
  EXPECT_EQ(SharedCodes(kFontAwesomeTable), expected);
}

// The rows follow their names and not their codes: 0xE84D comes before 0xEB3B, and the last row
// has the lower 0xE56B.
TEST(MaterialIconsTable, HasThePublishedRowsInOrder) {
  ASSERT_EQ(kMaterialIconsTable.size(), 932u);
  EXPECT_EQ(kMaterialIconsTable[0].name, u"3d rotation");
  EXPECT_EQ(kMaterialIconsTable[0].code, 0xE84D);
  EXPECT_EQ(kMaterialIconsTable[1].name, u"ac unit");
  EXPECT_EQ(kMaterialIconsTable[1].code, 0xEB3B);
  EXPECT_EQ(kMaterialIconsTable.back().name, u"zoom out map");
  EXPECT_EQ(kMaterialIconsTable.back().code, 0xE56B);
  EXPECT_EQ(CodeOf(kMaterialIconsTable, u"home"), 0xE88A);
  EXPECT_TRUE(SharedCodes(kMaterialIconsTable).empty());
}

// Ties the upper limit used in the range test to an actual row. No code is shared in this table,
// so the highest row is unambiguous.
TEST(MaterialIconsTable, SpaHasTheHighestCode) {
  auto highest = std::max_element(kMaterialIconsTable.begin(), kMaterialIconsTable.end(),
                                  [](const NamedCodePoint& a, const NamedCodePoint& b) { return a.code < b.code; });
  EXPECT_EQ(highest->name, u"spa");
  EXPECT_EQ(highest->code, 0xEB4C);
}

TEST(BuiltInTables, CodesLieInTheirLibrarysRange) {
  EXPECT_TRUE(CodesWithin(kFontAwesomeTable, 0xF000, 0xF2B4));
  EXPECT_TRUE(CodesWithin(kMaterialIconsTable, 0xE000, 0xEB4C));
}

// The runs count as if their hexadecimal digits were decimal, so 0xE009 is followed by 0xE010 and
// 0xE00A must not appear. The runs also have breaks: 0xF8FF stands between 0xE219 and 0xE221, and
// 0xE004 is left out.
TEST(GlyphiconsCodes, ExpandTheRunsByDecimalDigits) {
  ASSERT_EQ(kGlyphiconsCodes.size(), 260u);
  EXPECT_EQ(kGlyphiconsCodes.front(), 0x002A);
  EXPECT_EQ(kGlyphiconsCodes.back(), 0xE260);
  auto e009 = std::find(kGlyphiconsCodes.begin(), kGlyphiconsCodes.end(), 0xE009);
  ASSERT_NE(e009, kGlyphiconsCodes.end());
  EXPECT_EQ(e009[1], 0xE010);
  auto e219 = std::find(kGlyphiconsCodes.begin(), kGlyphiconsCodes.end(), 0xE219);
  ASSERT_NE(e219, kGlyphiconsCodes.end());
  EXPECT_EQ(e219[1], 0xF8FF);
  EXPECT_EQ(e219[2], 0xE221);
  EXPECT_EQ(std::count(kGlyphiconsCodes.begin(), kGlyphiconsCodes.end(), 0xE00A), 0);
  EXPECT_EQ(std::count(kGlyphiconsCodes.begin(), kGlyphiconsCodes.end(), 0xE004), 0);
}

// Two codes occurring twice among 260 entries leave 258 different ones. Any other repeat, or a
// third copy of these, changes the map and fails.
TEST(GlyphiconsCodes, OnlyYenAndRubleOccurTwice) {
  std::map<char16_t, int> count;
  for (char16_t code : kGlyphiconsCodes) ++count[code];
  std::erase_if(count, [](const auto& entry) { return entry.second < 2; });
  EXPECT_EQ(count, (std::map<char16_t, int>{{0x00A5, 2}, {0x20BD, 2}}));
}

// There are 52 letters, 10 digits and 32 signs, 94 in all: printable ASCII without the space. The
// doubled backslash is a single character.
TEST(FallbackCharacters, ArePrintableAsciiInListingOrder) {
  EXPECT_EQ(kFallbackCharacters,
            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`-=[]\\;',./~!@#$%^&*()_+{}|:\"<>?");
}

}  // namespace
}  // namespace iconfont
