#include <gtest/gtest.h>

#include <limits>

#include "platform/device_context.h"
#include "platform/font_metrics.h"
#include "platform/testing/recording_device_context.h"
#include "platform/tests/fixture_font.h"
#include "platform/text_line.h"

namespace platform {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 10 * 96 / 72 is 13.33 and gives 13; -17 * 96 / 120 is -13.6 and gives -14; the halves 1.5 and
  // -1.5 give 2 and -2. A zero denominator or a result too large for an int gives -1, which a
  // caller cannot tell from a true -1.
  for (const Case& c : {Case{10, 96, 72, 13}, Case{10, 120, 72, 17}, Case{-17, 96, 120, -14}, Case{-20, 96, 144, -13},
                        Case{3, 1, 2, 2}, Case{-3, 1, 2, -2}, Case{3, -1, 2, -2}, Case{-3, -1, -2, -2},
                        Case{-7, 96, 72, -9}, Case{1, 1, 0, -1}, Case{0x7FFFFFFF, 2, 1, -1}}) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(OffsetRect, MovesBothEdgesOfEachAxis) {
  RECT r{1, 2, 30, 40};
  EXPECT_TRUE(OffsetRect(&r, -5, 3));
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.right, 25);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.bottom, 43);
  // A null rectangle is reported by the return value and does not crash.
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
}

TEST(SetFaceName, KeepsThirtyOneCharactersAndATerminator) {
  LOGFONTW font{};
  SetFaceName(font, u"A face name that runs on far beyond the field");
  // The field has 32 places, so 31 characters and the terminator fit.
  EXPECT_EQ(FaceName(font), u"A face name that runs on far be");
  for (char16_t& c : font.lfFaceName) c = u'x';  // no terminator at all
  // With all 32 places filled, reading has to stop at the end of the field and not run on in
  // search of a terminator.
  EXPECT_EQ(FaceName(font).size(), 32u);
}

// Every character 10 wide, lines 12 high.
SIZE TenEach(std::u16string_view text) { return {static_cast<int>(text.size()) * 10, 12}; }

TEST(LayOutLine, PlacesAndCutsOneLine) {
  struct Case {
    const char16_t* text;
    RECT rect;
    unsigned format;
    const char16_t* shown;
    int x, y;
  };
  const unsigned ellipsis = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  // Centring halves the free space and drops the fraction: (41 - 12) / 2 gives 14, (101 - 30) / 2
  // gives 35, and (5 - 12) / 2 gives -3, towards zero. For the cuts, a width of 60 holds three
  // characters and three dots, 59 only two and the dots, and "abcdef" at exactly 60 stays whole.
  // The dots are shown even where they are wider than the box.
  for (const Case& c : {
           Case{u"abc", {0, 0, 100, 40}, DT_SINGLELINE, u"abc", 0, 0},
           Case{u"abc", {0, 0, 100, 40}, DT_SINGLELINE | DT_VCENTER, u"abc", 0, 14},
           Case{u"abc", {0, 0, 100, 41}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, u"abc", 35, 14},
           Case{u"abc", {0, 0, 101, 40}, DT_SINGLELINE | DT_CENTER, u"abc", 35, 0},
           // Too wide: the longest start that fits with "..." after it.
           Case{u"abcdefgh", {5, 0, 65, 12}, ellipsis, u"abc...", 5, 0},
           Case{u"abcdefgh", {5, 0, 64, 12}, ellipsis, u"ab...", 5, 0},
           Case{u"abcdef", {5, 0, 65, 12}, ellipsis, u"abcdef", 5, 0},
           Case{u"abcdefgh", {0, 0, 10, 12}, ellipsis, u"...", 0, 0},
           // Without the ellipsis flag the text is only clipped.
           Case{u"abcdefgh", {0, 0, 10, 12}, DT_SINGLELINE, u"abcdefgh", 0, 0},
           // Box shorter than the line: centred on it, reaching out of it.
           Case{u"a", {0, 0, 24, 5}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, u"a", 7, -3},
       }) {
    TextLine line = LayOutLine(c.text, c.rect, c.format, TenEach);
    EXPECT_EQ(line.shown, c.shown) << ToUtf8(c.text);
    EXPECT_EQ(line.x, c.x) << ToUtf8(c.text);
    EXPECT_EQ(line.y, c.y) << ToUtf8(c.text);
  }
}

TEST(LayOutLine, FindsTheCutWithAFewMeasurementsAndNeverSplitsAPair) {
  int measured = 0;
  auto counted = [&](std::u16string_view text) {
    ++measured;
    return TenEach(text);
  };
  const unsigned ellipsis = DT_SINGLELINE | DT_END_ELLIPSIS;
  for (std::size_t length : {2u, 9u, 100u, 10000u, 100000u}) {
    measured = 0;
    TextLine line = LayOutLine(Text(length, u'a'), {0, 0, 65, 12}, ellipsis, counted);
    EXPECT_EQ(line.shown, length == 2 ? Text(u"aa") : Text(u"aaa...")) << length;
    // 100000 characters have 99999 places to cut, which a binary search settles in at most 17
    // measurements; the whole text and the finished line add two. Trying each place in turn would
    // break the limit.
    EXPECT_LE(measured, 22) << length;
  }
  // A pair counts 20 here, as two units: the cut falls before it, not inside it.
  const Text pairs = u"ab\U0001F44D\U0001F44Dcdefgh";
  // At 60 the dots leave room for three units, and the third is the first half of a pair, so only
  // "ab" stays. At 80 there is room for five, but the fifth would split the second pair; the
  // result is the same as at 70, where four fit exactly.
  EXPECT_EQ(LayOutLine(pairs, {0, 0, 60, 12}, ellipsis, TenEach).shown, u"ab...");
  EXPECT_EQ(LayOutLine(pairs, {0, 0, 80, 12}, ellipsis, TenEach).shown, u"ab\U0001F44D...");
  EXPECT_EQ(LayOutLine(pairs, {0, 0, 70, 12}, ellipsis, TenEach).shown, u"ab\U0001F44D...");
}

class FixtureFontTest : public testing::Test {
 protected:
  // Runs before each test, but the font is added only once in the process.
  void SetUp() override { tests::UseFixtureFont(); }

  static LOGFONTW Fixture(int height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    SetFaceName(font, u"Adorio Fixture");
    return font;
  }
};

TEST_F(FixtureFontTest, NegativeHeightsAreTheEmPositiveOnesTheCell) {
  // Em 1024 units, cell 1000, advance 600.
  struct Case {
    int height, em, cell, advance;
  };
  // A negative height gives the em directly: -13 is em 13, cell 13 * 1000 / 1024 = 12.7, so 13,
  // and advance 13 * 600 / 1024 = 7.6, so 8. A positive one is turned into an em first: 24 * 1024
  // / 1000 = 24.6, so 25, from which cell 24 and advance 15 follow.
  for (const Case& c : {Case{-13, 13, 13, 8}, Case{-16, 16, 16, 9}, Case{24, 25, 24, 15}, Case{23, 24, 23, 14},
                        Case{10, 10, 10, 6}, Case{-1024, 1024, 1000, 600},
                        // No em beyond 2048 pixels, whatever the font description asks.
                        Case{-100000, 2048, 2000, 1200}, Case{std::numeric_limits<int>::max(), 2048, 2000, 1200}}) {
    FontMetrics metrics(Fixture(c.height));
    EXPECT_NE(metrics.File().find("adorio-fixture"), std::string::npos);
    EXPECT_EQ(metrics.EmPixels(), c.em) << c.height;
    EXPECT_EQ(metrics.CellHeight(), c.cell) << c.height;
    // Advances are rounded before they are added: at em 13 four characters take 4 * 8 = 32, not
    // the 30 that rounding the sum would give.
    EXPECT_EQ(metrics.Extent(u"ab c").cx, 4 * c.advance) << c.height;
  }
}

TEST_F(FixtureFontTest, RecordingContextRefusesToDeleteTheSelectedFont) {
  RecordingDeviceContext dc(120);
  HFONT font = dc.CreateFontIndirect(Fixture(-13));
  // SelectObject returns the font selected before, the only way this test gets hold of the stock
  // font.
  HFONT stock = dc.SelectObject(font);
  SIZE size{};
  // The count of 2 limits the measurement to "ab": 2 * 8 = 16 wide.
  EXPECT_TRUE(dc.GetTextExtentPoint32(u"abc", 2, &size));
  EXPECT_FALSE(dc.DeleteObject(font));
  EXPECT_EQ(dc.SelectObject(stock), font);
  EXPECT_TRUE(dc.DeleteObject(font));
  EXPECT_FALSE(dc.DeleteObject(stock));
  EXPECT_EQ(dc.LiveFonts(), 0);
  // Refused deletions are logged too, with result 0, so the log shows each call in order and not
  // just those that took effect.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                            "CreateFontIndirect \"Adorio Fixture\" height=-13 weight=400 italic=0 = font1",
                            "SelectObject font1 = stock",
                            "GetTextExtentPoint32 \"ab\" = 16x13",
                            "DeleteObject font1 = 0",
                            "SelectObject stock = font1",
                            "DeleteObject font1 = 1",
                            "DeleteObject stock = 0",
                        }));
}

}  // namespace
}  // namespace platform
