// The preview drawn into a recording context. Text is in the fixture font:
// 8 pixels a character at the text font's 13 or 14 pixels, so " 101 Likes"
// is 80 wide and a space 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/testing/recording_device_context.h"
#include "platform/tests/fixture_font.h"
#include "preview/preview.h"

namespace preview {
namespace {

using platform::RecordingDeviceContext;
using platform::RECT;
using platform::Text;

// Logs the look-ups in order and gives fixed answers. No built-in glyph expected in these tests is
// "H", so an "H" drawn as the icon shows that Draw asked the button's own object.
class FakeGlyphs : public GlyphSource {
 public:
  Text GetFamilyName(const Text& library) override {
    calls.push_back("GetFamilyName " + platform::ToUtf8(library));
    return u"Adorio Fixture";
  }
  Text GetIconFontGlyph(const Text& library, const Text& name) override {
    calls.push_back("GetIconFontGlyph " + platform::ToUtf8(library) + "|" + platform::ToUtf8(name));
    return u"H";
  }
  std::vector<std::string> calls;
};

ButtonLook Look() {
  return {0,
          u"Adorio Fixture",
          10,
          0,
          0,
          platform::RGB(0x11, 0x22, 0x33),
          0,
          24,
          u"Likes",
          u"heart",
          u"Font Awesome",
          platform::RGB(0xCC, 0, 0)};
}

// Keeps the order of the calls. With position 0, rfind can match only at the very start, so a
// prefix that turns up later in a call does not count.
std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> found;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
               [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
  return found;
}

class PreviewTest : public testing::Test {
 protected:
  // GoogleTest runs this before each test body, so the contexts made there come after the fixture
  // font is in use.
  void SetUp() override { platform::tests::UseFixtureFont(); }

  // Draws, then checks that the context is as it was and every font is gone.
  static std::vector<std::string> DrawCalls(RecordingDeviceContext& dc, const RECT& bounds, const ButtonLook& look,
                                            FakeGlyphs& glyphs) {
    // The font is compared with the one selected before the call, but colour, mode and the number
    // of live fonts with fixed values. The context must therefore come in fresh: black text,
    // opaque mode and no fonts made in it.
    const platform::HFONT font = dc.SelectedFont();
    Draw(&dc, bounds, look, glyphs);
    EXPECT_EQ(dc.SelectedFont(), font);
    EXPECT_EQ(dc.TextColor(), platform::RGB(0, 0, 0));
    EXPECT_EQ(dc.BkMode(), platform::OPAQUE);
    EXPECT_EQ(dc.LiveFonts(), 0);
    EXPECT_EQ(Starting(dc.Calls(), "DeleteObject").size(), Starting(dc.Calls(), "CreateFontIndirect").size());
    // A logged delete ends with its result, as in "DeleteObject font2 = 1", so a last character of
    // 1 means that it succeeded.
    for (const std::string& call : Starting(dc.Calls(), "DeleteObject")) EXPECT_EQ(call.back(), '1') << call;
    return dc.Calls();
  }
};

// A label far wider than its box is cut after a handful of measurements, not one per character.
TEST_F(PreviewTest, ALongLabelIsCutWithAFewMeasurements) {
  // The lengths differ by a factor of 40 but share one limit, so a cost that grows in step with
  // the length fails.
  for (std::size_t length : {1000u, 10000u, 40000u}) {
    RecordingDeviceContext dc(96);
    FakeGlyphs glyphs;
    ButtonLook look = Look();
    look.LikesText = Text(length, u'w');
    Draw(&dc, {10, 20, 210, 60}, look, glyphs);
    // A search by halving over 40000 characters takes about 16 steps, which fits within 24.
    EXPECT_LE(dc.Measurements(), 24) << length;
    // Fatal on failure, because the next check reads the first entry.
    ASSERT_FALSE(dc.Drawn().empty());
    // The box is 176 wide: " 101 " and 14 w at 8 pixels each, then "..." of 24.
    EXPECT_EQ(dc.Drawn()[0].line.shown, u" 101 " + Text(14, u'w') + u"...") << length;
  }
}

// Compares the whole log, so the order of the calls is pinned as well: the label's font, colour
// and mode are put back before the icon's are set, and both fonts are deselected before they are
// deleted.
TEST_F(PreviewTest, DrawsTheLabelThenTheIconAndPutsEverythingBack) {
  RecordingDeviceContext dc(96);
  FakeGlyphs glyphs;
  // The 10 points are 13.33 pixels at 96 dpi, hence height -13. The label starts at 10 + 24 = 34,
  // and the icon's top is 20 + (40 - 24) / 2 = 28. The icon font is built from an empty
  // description, so its entry shows no charset.
  EXPECT_EQ(DrawCalls(dc, {10, 20, 210, 60}, Look(), glyphs),
            (std::vector<std::string>{
                "GetStockGuiFont",
                "GetDeviceCaps LOGPIXELSY = 96",
                "CreateFontIndirect \"Adorio Fixture\" height=-13 weight=400 italic=0 charset=1 = font1",
                "SelectObject font1 = stock",
                "SetTextColor #112233 = #000000",
                "SetBkMode TRANSPARENT = OPAQUE",
                "DrawText \" 101 Likes\" -1 (34,20,210,60) DT_LEFT|DT_VCENTER|DT_SINGLELINE|DT_END_ELLIPSIS = 13",
                "SelectObject stock = font1",
                "SetTextColor #000000 = #112233",
                "SetBkMode OPAQUE = TRANSPARENT",
                "SetTextColor #CC0000 = #000000",
                "SetBkMode TRANSPARENT = OPAQUE",
                "GetDeviceCaps LOGPIXELSY = 96",
                "CreateFontIndirect \"Adorio Fixture\" height=24 weight=400 italic=0 = font2",
                "SelectObject font2 = stock",
                "DrawText \"\uF004\" 1 (10,28,34,52) DT_CENTER|DT_VCENTER|DT_SINGLELINE = 24",
                "SetTextColor #000000 = #CC0000",
                "SetBkMode OPAQUE = TRANSPARENT",
                "SelectObject stock = font2",
                "DeleteObject font2 = 1",
                "DeleteObject font1 = 1",
            }));
  // This library's glyph comes from the built-in table, so the button's object is asked for the
  // family name alone.
  EXPECT_EQ(glyphs.calls, std::vector<std::string>{"GetFamilyName Font Awesome"});
  ASSERT_EQ(dc.Drawn().size(), 2u);
  // Colour and mode as they stood when each text was drawn; the checks in DrawCalls see them only
  // after they were restored.
  EXPECT_EQ(dc.Drawn()[0].color, platform::RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(dc.Drawn()[0].bk_mode, platform::TRANSPARENT);
  EXPECT_EQ(dc.Drawn()[1].color, platform::RGB(0xCC, 0, 0));
  EXPECT_EQ(dc.Drawn()[1].bk_mode, platform::TRANSPARENT);
}

// The stock font has non-zero values both in fields that CreateTextFont leaves alone, which must
// reappear in font1, and in the height, weight, italic flag and face, which the look replaces.
// None of the stock values may show in font2.
TEST_F(PreviewTest, TheTextFontTakesTheRestOfItsDescriptionFromTheStockFont) {
  platform::LOGFONTW stock{};
  stock.lfHeight = -11;
  stock.lfWidth = 5;
  stock.lfEscapement = 7;
  stock.lfWeight = 300;
  stock.lfItalic = 1;
  stock.lfUnderline = 1;
  stock.lfCharSet = 238;
  stock.lfOutPrecision = 3;
  stock.lfQuality = 5;
  stock.lfPitchAndFamily = 34;
  platform::SetFaceName(stock, u"Stock Face");
  RecordingDeviceContext dc(96, stock);
  FakeGlyphs glyphs;
  ButtonLook look = Look();
  look.Bold = 1;
  // The low byte of 256 is zero, so a flag cut to a byte rather than compared with zero would read
  // as unset.
  look.Italic = 256;  // any non-zero flag is set
  EXPECT_EQ(Starting(DrawCalls(dc, {0, 0, 200, 40}, look, glyphs), "CreateFontIndirect"),
            (std::vector<std::string>{
                "CreateFontIndirect \"Adorio Fixture\" height=-13 weight=700 italic=1 width=5 escapement=7 "
                "underline=1 charset=238 outprecision=3 quality=5 pitchandfamily=34 = font1",
                "CreateFontIndirect \"Adorio Fixture\" height=24 weight=400 italic=0 = font2",
            }));
}

TEST_F(PreviewTest, FontHeightsAtEachResolution) {
  struct Case {
    int dpi, font_size, icon_size, text_height, icon_height;
  };
  for (const Case& c : {
           Case{96, 10, 24, -13, 24},
           Case{120, 10, 24, -14, 23},
           Case{144, 10, 24, -13, 24},
           Case{96, 12, 16, -16, 16},
           Case{120, 12, 16, -16, 15},
           Case{144, 12, 16, -16, 16},
           Case{96, 11, 10, -15, 9},
           Case{120, 11, 10, -14, 10},
           Case{144, 11, 10, -15, 10},
           Case{120, 11, 16, -14, 15},
           Case{96, 9, 32, -12, 32},
           Case{120, 9, 32, -12, 32},
           Case{144, 9, 32, -12, 32},
       }) {
    RecordingDeviceContext dc(c.dpi);
    FakeGlyphs glyphs;
    ButtonLook look = Look();
    look.FontSize = c.font_size;
    look.IconSize = c.icon_size;
    const std::string tail = " weight=400 italic=0";
    EXPECT_EQ(Starting(DrawCalls(dc, {0, 0, 200, 40}, look, glyphs), "CreateFontIndirect"),
              (std::vector<std::string>{
                  "CreateFontIndirect \"Adorio Fixture\" height=" + std::to_string(c.text_height) + tail +
                      " charset=1 = font1",
                  "CreateFontIndirect \"Adorio Fixture\" height=" + std::to_string(c.icon_height) + tail + " = font2",
              }))
        << c.dpi << " dpi, FontSize " << c.font_size << ", IconSize " << c.icon_size;
  }
}

// What a placement case expects in the recording: the label's rectangle and its text after
// cutting, then the icon's square. The square is compared only when has_icon is set.
struct Drawn {
  RECT label;
  std::u16string shown;
  bool has_icon;
  RECT icon;
};

// Compares the four sides as one vector, so a failure prints them together; what tells the label
// from the icon.
void ExpectRect(const RECT& actual, const RECT& expected, const std::string& what) {
  EXPECT_EQ((std::vector<int>{actual.left, actual.top, actual.right, actual.bottom}),
            (std::vector<int>{expected.left, expected.top, expected.right, expected.bottom}))
      << what;
}

TEST_F(PreviewTest, PlacesTheGroupInTheBox) {
  struct Case {
    const char* name;
    RECT bounds;
    int alignment, padding, icon_size;
    const char16_t* likes;
    const char16_t* icon_name;
    const char* measured;  // the label as measured, when it is
    Drawn drawn;
  };
  const char16_t* kLong = u"Likes and more likes";  // " 101 Likes and more likes": 25 characters, 200 wide
  for (const Case& c : {
           Case{"left",
                {0, 0, 200, 40},
                0,
                0,
                24,
                u"Likes",
                u"heart",
                nullptr,
                {{24, 0, 200, 40}, u" 101 Likes", true, {0, 8, 24, 32}}},
           Case{"any other alignment acts as left",
                {0, 0, 200, 40},
                7,
                0,
                24,
                u"Likes",
                u"heart",
                nullptr,
                {{24, 0, 200, 40}, u" 101 Likes", true, {0, 8, 24, 32}}},
           // 24 + 2 * 8 + 80 = 120 in 200: shifted by 40, a space left of the centre.
           Case{"centred, no icon name",
                {0, 0, 200, 40},
                1,
                0,
                24,
                u"Likes",
                u"",
                " 101 Likes",
                {{64, 0, 240, 40}, u" 101 Likes", false, {}}},
           // 24 + 16 + 40 = 80 in 200: shifted by 120, ending two spaces short of the edge.
           Case{"right, empty label",
                {0, 0, 200, 40},
                2,
                0,
                24,
                u"",
                u"heart",
                " 101 ",
                {{144, 0, 320, 40}, u" 101 ", true, {120, 8, 144, 32}}},
           // 24 + 16 + 200 = 240 in 100: shifted left by 70; 76 wide for the label.
           Case{"centred overflow",
                {0, 0, 100, 40},
                1,
                0,
                24,
                kLong,
                u"heart",
                " 101 Likes and more likes",
                {{-46, 0, 30, 40}, u" 101 L...", true, {-70, 8, -46, 32}}},
           Case{"right-aligned overflow",
                {0, 0, 100, 40},
                2,
                0,
                24,
                kLong,
                u"heart",
                " 101 Likes and more likes",
                {{-116, 0, -40, 40}, u" 101 L...", true, {-140, 8, -116, 32}}},
           // (11 - 24) / 2 truncates to -6: the square reaches out of the box on both sides.
           Case{"box shorter than the icon",
                {0, 0, 200, 11},
                0,
                0,
                24,
                u"Likes",
                u"heart",
                nullptr,
                {{24, 0, 200, 11}, u" 101 Likes", true, {0, -6, 24, 18}}},
           // Box (20,20)-(80,20), empty: 36 wide for the label, which draws nothing in no height.
           Case{"padding of half the box",
                {0, 0, 100, 40},
                0,
                20,
                24,
                u"Likes",
                u"heart",
                nullptr,
                {{44, 20, 80, 20}, u" ...", true, {20, 8, 44, 32}}},
           // Box (30,30)-(70,10), inverted: the square still stands on its left edge and middle.
           Case{"padding beyond half the box",
                {0, 0, 100, 40},
                0,
                30,
                24,
                u"Likes",
                u"heart",
                nullptr,
                {{54, 30, 70, 10}, u"...", true, {30, 8, 54, 32}}},
           Case{"padding on all four sides",
                {100, 200, 300, 260},
                0,
                6,
                16,
                u"Likes",
                u"heart",
                nullptr,
                {{122, 206, 294, 254}, u" 101 Likes", true, {106, 222, 122, 238}}},
       }) {
    for (int dpi : {96, 120, 144}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
      RecordingDeviceContext dc(dpi);
      FakeGlyphs glyphs;
      ButtonLook look = Look();
      look.Alignment = c.alignment;
      look.Padding = c.padding;
      look.IconSize = c.icon_size;
      look.LikesText = c.likes;
      look.IconName = c.icon_name;
      const std::vector<std::string> calls = DrawCalls(dc, c.bounds, look, glyphs);

      const int height = dpi == 120 ? 14 : 13;
      std::vector<std::string> measured;
      if (c.measured) {
        const std::string cell = "x" + std::to_string(height);
        measured = {"GetTextExtentPoint32 \"" + std::string(c.measured) +
                        "\" = " + std::to_string(8 * static_cast<int>(std::string(c.measured).size())) + cell,
                    "GetTextExtentPoint32 \" \" = 8" + cell};
      }
      EXPECT_EQ(Starting(calls, "GetTextExtentPoint32"), measured);

      ASSERT_EQ(dc.Drawn().size(), c.drawn.has_icon ? 2u : 1u);
      const auto& label = dc.Drawn()[0];
      ExpectRect(label.rect, c.drawn.label, "label");
      EXPECT_EQ(label.format, 0x8024u);
      EXPECT_EQ(label.line.shown, c.drawn.shown);
      EXPECT_EQ(label.font.lfHeight, -height);
      if (c.drawn.has_icon) {
        const auto& icon = dc.Drawn()[1];
        ExpectRect(icon.rect, c.drawn.icon, "icon");
        EXPECT_EQ(icon.format, 0x25u);
        EXPECT_EQ(icon.line.shown, u"\uF004");
      } else {
        EXPECT_EQ(Starting(calls, "CreateFontIndirect").size(), 1u);
        EXPECT_TRUE(glyphs.calls.empty());
      }
    }
  }
}

// A saved record may carry any number; sizes beyond any screen stop at the
// ends of the number range instead of running over them.
TEST_F(PreviewTest, NumbersBeyondAnyScreenStopAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  RecordingDeviceContext dc(96);
  FakeGlyphs glyphs;
  ButtonLook look = Look();
  look.Padding = kMax;
  look.IconSize = kMax;
  look.FontSize = kMin;
  // Brings the sums in Align into play too: the room comes to about minus three times the maximum
  // and is cut to the minimum.
  look.Alignment = 2;
  const std::vector<std::string> calls = DrawCalls(dc, {0, 0, 200, 40}, look, glyphs);
  // MulDiv answers -1 when its result does not fit in 32 bits, and TextFontHeight negates that,
  // hence height 1. The icon size survives the trip through points: 1610612735 of them make
  // 2147483646.67 pixels, which round to the maximum.
  EXPECT_EQ(Starting(calls, "CreateFontIndirect"),
            (std::vector<std::string>{
                "CreateFontIndirect \"Adorio Fixture\" height=1 weight=400 italic=0 charset=1 = font1",
                "CreateFontIndirect \"Adorio Fixture\" height=2147483647 weight=400 italic=0 = font2",
            }));
  ASSERT_EQ(dc.Drawn().size(), 2u);
  // Box (max, max)-(200 - max, 40 - max), shifted left by the most there is: (-1, max)-(min, 40 - max).
  ExpectRect(dc.Drawn()[0].rect, {kMax - 1, kMax, kMin, 40 - kMax}, "label");
  // Top: max + ((40 - max - max) - max) / 2.
  ExpectRect(dc.Drawn()[1].rect, {-1, -1073741803, kMax - 1, -1073741803 + kMax}, "icon");
}

TEST_F(PreviewTest, TheGlyphComesFromTheLibrarysOwnLookUp) {
  struct Case {
    const char16_t* library;
    const char16_t* name;
    const char16_t* glyph;
    std::vector<std::string> looked_up;
  };
  for (const Case& c : {
           Case{u"Font Awesome", u"thumbs-up", u"\uF164", {"GetFamilyName Font Awesome"}},
           Case{u"FontAwesome", u"heart", u"\uF004", {"GetFamilyName FontAwesome"}},
           Case{u"Font Awesome", u"Heart", u"", {"GetFamilyName Font Awesome"}},
           Case{u"Material Icons", u"favorite", u"\uE87D", {"GetFamilyName Material Icons"}},
           Case{u"Material Icons", u"no such icon", u"\uE88A", {"GetFamilyName Material Icons"}},
           Case{u"fontawesome", u"heart", u"H", {"GetFamilyName fontawesome", "GetIconFontGlyph fontawesome|heart"}},
           Case{u"Ionicons", u"heart", u"H", {"GetFamilyName Ionicons", "GetIconFontGlyph Ionicons|heart"}},
       }) {
    RecordingDeviceContext dc(96);
    FakeGlyphs glyphs;
    ButtonLook look = Look();
    look.IconLibrary = c.library;
    look.IconName = c.name;
    DrawCalls(dc, {0, 0, 200, 40}, look, glyphs);
    ASSERT_EQ(dc.Drawn().size(), 2u);
    EXPECT_EQ(dc.Drawn()[1].line.shown, c.glyph) << platform::ToUtf8(c.library);
    EXPECT_EQ(glyphs.calls, c.looked_up);
    // The glyph goes in with its own length: nothing at all for a name the table lacks.
    EXPECT_EQ(
        Starting(dc.Calls(), "DrawText").back().find(" " + std::to_string(Text(c.glyph).size()) + " (0,8,24,32)") !=
            std::string::npos,
        true)
        << dc.Calls().back();
  }
}

}  // namespace
}  // namespace preview
