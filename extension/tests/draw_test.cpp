// The design-time preview as the host asks for it: through the object's
// table, with the glyph looked up (and kept) by the object itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "extension/pagewright_extension.h"
#include "platform/testing/recording_device_context.h"
#include "platform/tests/fixture_font.h"

namespace {

// Gives each test its own temporary icon library: a folder named after the library, holding a font
// file and a JSON list of its glyphs.
class DrawTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::tests::UseFixtureFont();
    std::string pattern = (std::filesystem::temp_directory_path() / "adorio-draw-XXXXXX").string();
    // mkdtemp writes the real name over the six X characters, so it needs the string's own mutable
    // buffer, and folder_ can be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "Test Icons");
    std::filesystem::copy_file(ADORIO_FIXTURE_FONT, folder_ / "Test Icons" / "test.ttf");
    // The key is the glyph's code point in hexadecimal. The name is lower case here while the test
    // asks for "Triangle", so the look-up has to ignore case.
    std::ofstream(folder_ / "Test Icons" / "test.json") << R"({"icons": {"f100": {"name": "triangle"}}})";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(DrawTest, DrawsTheObjectsPropertiesWithItsOwnGlyphLookUp) {
  CPagewrightExtension object;
  CPagewrightExtension& host_view = object;
  object.SetFontLibraryFolder(platform::FromUtf8(folder_.string() + "/").c_str(), u"");
  object.IconLibrary = u"Test Icons";
  object.IconName = u"Triangle";
  object.FontName = u"Adorio Fixture";
  object.LikesText = u"Hearts";
  object.Padding = 2;
  const platform::RECT bounds{10, 10, 210, 50};

  platform::RecordingDeviceContext dc(96);
  host_view.Draw(&dc, &bounds);
  ASSERT_EQ(dc.Drawn().size(), 2u);
  // The label is drawn before the icon, with a leading space and a sample count of 101 in front of
  // LikesText.
  EXPECT_EQ(dc.Drawn()[0].line.shown, u" 101 Hearts");
  EXPECT_EQ(dc.Drawn()[0].color, 0u);
  EXPECT_EQ(dc.Drawn()[1].line.shown, u"\uF100");
  EXPECT_EQ(platform::Text(dc.Drawn()[1].font.lfFaceName), u"Adorio Fixture");  // read from the library's font file
  EXPECT_EQ(dc.Drawn()[1].color, 0x0000FFu);
  // The left edge of 10 plus the padding of 2.
  EXPECT_EQ(dc.Drawn()[1].rect.left, 12);

  platform::Text cached;
  // The key keeps the capital T of IconName as it was asked for, not the spelling in the JSON.
  EXPECT_TRUE(object.GlyphCache.Lookup(u"Test Icons|Triangle", cached));
  EXPECT_EQ(cached, u"\uF100");
  EXPECT_EQ(object.Bounds.right, 0);  // the rectangle drawn into is the host's, not a stored one
}

// Either null argument must end Draw before its first call on the context, so the recorder stays
// empty.
TEST_F(DrawTest, NoContextOrNoRectangleDrawsNothing) {
  CPagewrightExtension object;
  platform::RecordingDeviceContext dc(96);
  const platform::RECT bounds{0, 0, 100, 40};
  object.Draw(nullptr, &bounds);
  object.Draw(&dc, nullptr);
  EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace
