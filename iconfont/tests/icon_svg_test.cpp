#include "iconfont/icon_svg.h"

#include <gtest/gtest.h>

#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::FixtureFont;
using tests::TestFolder;

// Path data of the fixture font's glyphs (see make_fixture_fonts.py), worked
// out by hand: the pen starts at (200, 800) in the layout box, the outline is
// moved to the origin and then centred in the 1024 box.
constexpr char16_t kTriangle[] = u"M362 662 L662 662 L362 362Z ";
constexpr char16_t kSquareAndCurve[] =
    u"M162 62 L562 62 L562 462 L162 462Z  M262 662 C262 862, 362 962, 562 962 C762 962, 862 862, 862 662";

struct Case {
  std::u16string library;
  std::u16string name;
  std::u16string data;
};

class IconSvgTest : public ::testing::Test {
 protected:
  IconSvgTest() {
    folder_.CopyFile(FixtureFont(), "library/Test Icons/fixture.ttf");
    folder_.WriteFile("library/Test Icons/fixture.json",
                      R"({"icons": {"f101": {"name": "two figures"}, "f102": {"name": "wide"},)"
                      R"( "f103": {"name": "tall"}, "f104": {"name": "curves"}, "f105": {"name": "far right"},)"
                      R"( "20": {"name": "blank"}, "0041": {"name": "unmapped"}, "zz": {"name": "zero"}}})");
    folder_.CopyFile(FixtureFont(), "library/Material Icons/fixture.ttf");
    folder_.WriteFile("library/No Font/map.json", R"({"icons": {"f101": {"name": "two figures"}}})");
    folder_.CopyFile(FixtureFont(), "fontawesome/fontawesome-webfont.ttf");
  }

  Folders FixtureFolders() const { return {folder_.Text() + u"library/", folder_.Text() + u"fontawesome/"}; }

  void Check(const Case& test) const {
    EXPECT_EQ(GetIconSVG(FixtureFolders(), test.library, test.name), test.data)
        << platform::ToUtf8(test.library) << " / " << platform::ToUtf8(test.name);
  }

  TestFolder folder_;
};

TEST_F(IconSvgTest, GlyphsOfAMapFileLibrary) {
  const Case cases[] = {
      {u"Test Icons", u"two figures", kSquareAndCurve},
      // A figure ending in a curve is never closed.
      {u"Test Icons", u"curves", u"M362 662 C362 462, 462 362, 662 362 C662 562, 562 662, 362 662"},
      // As wide as the box: not centred.
      {u"Test Icons", u"wide", u"M0 300 L1024 300 L1024 0 L0 0Z "},
      // Taller than the box: centring moves it up.
      {u"Test Icons", u"tall", u"M412 1112 L612 1112 L612 -88 L412 -88Z "},
      // Wholly beyond 1000 in the layout box: moved back by 1000 only.
      {u"Test Icons", u"far right", u"M562 562 L662 562 L662 462 L562 462Z "},
      {u"Test Icons", u"blank", u""},
      {u"Test Icons", u"unmapped", u""},
      {u"Test Icons", u"zero", u""},
      // Names match in their exact case here; anything else renders U+F100.
      {u"Test Icons", u"Two Figures", kTriangle},
      {u"Test Icons", u"absent", kTriangle},
  };
  for (const Case& test : cases) Check(test);
}

TEST_F(IconSvgTest, GlyphsOfTheBuiltInTables) {
  const Case cases[] = {
      {u"Font Awesome", u"heart", kSquareAndCurve},
      {u"FontAwesome", u"heart", kSquareAndCurve},
      {u"Font Awesome", u"Heart", u""},
      {u"Material Icons", u"3d rotation", kSquareAndCurve},
      {u"Material Icons", u"no such icon", kTriangle},
  };
  for (const Case& test : cases) Check(test);
}

TEST_F(IconSvgTest, NoFontFileGivesNoData) {
  const Case cases[] = {
      {u"No Font", u"two figures", u""},
      {u"Missing", u"a", u""},
  };
  for (const Case& test : cases) Check(test);
  EXPECT_EQ(GetIconSVG({}, u"Font Awesome", u"heart"), u"");
}

TEST_F(IconSvgTest, AReplacedFontFileIsReadAgain) {
  EXPECT_EQ(GetIconSVG(FixtureFolders(), u"Font Awesome", u"heart"), kSquareAndCurve);
  folder_.WriteFile("fontawesome/fontawesome-webfont.ttf", "no longer a font");
  EXPECT_EQ(GetIconSVG(FixtureFolders(), u"Font Awesome", u"heart"), u"");
}

}  // namespace
}  // namespace iconfont
