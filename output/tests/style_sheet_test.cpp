#include "output/style_sheet.h"

#include <gtest/gtest.h>

#include "lines.h"

namespace output {
namespace {

// The values follow the field order of StyleProperties, so a field inserted there shifts them.
// Colours carry red in the lowest byte: 0xFF comes out as #FF0000.
StyleProperties Defaults() { return {0, 0x000000, u"Arial", 0, 10, 0, 0, 0xFF, 24, 0xFF}; }

TEST(StyleSheet, DefaultButtonGivesAllRules) {
  const std::vector<std::string> expected = {"#$ID$ *",
                                             "{",
                                             "   box-sizing: border-box;",
                                             "}",
                                             "#$ID$",
                                             "{",
                                             "   align-items: center;",
                                             "   justify-content: flex-start;",
                                             "   color: #000000;",
                                             "   cursor: pointer;",
                                             "   display: flex;",
                                             "   font-family: Arial;",
                                             "   font-weight: normal;",
                                             "   font-size: 13px;",
                                             "   font-style: normal;",
                                             "   height: 100%;",
                                             "   padding: 0px;",
                                             "   position: relative;",
                                             "   box-sizing: border-box;",
                                             "   width: 100%;",
                                             "}",
                                             "#$ID$ svg",
                                             "{",
                                             "   fill: currentColor;",
                                             "}",
                                             "#$ID$ .icon{",
                                             "   color: #FF0000;",
                                             "   display: inline-block;",
                                             "   height: 24px;",
                                             "   width: 24px;",
                                             "   flex-shrink: 0;",
                                             "}",
                                             "#$ID$:hover .icon",
                                             "{",
                                             "   color: #FF0000;",
                                             "}",
                                             "#$ID$ .count",
                                             "{",
                                             "   margin: 0 0 0 0.5em;",
                                             "}",
                                             "#$ID$.busy",
                                             "{",
                                             "   cursor: not-allowed;",
                                             "}",
                                             "#$ID$.busy .count",
                                             "{",
                                             "   display: none;",
                                             "}"};
  EXPECT_EQ(Lines(StyleSheet(Defaults())), expected);
}

// One changed property and the line it affects. The lambdas capture nothing, which lets them
// convert to the plain function pointer `change`.
struct LineCase {
  const char* what;
  void (*change)(StyleProperties&);
  int line;  // counted from 1
  const char* expected;
};

// Gives GoogleTest a readable name for a failing case.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class StyleSheetLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(StyleSheetLineTest, PropertyShowsInItsLine) {
  StyleProperties properties = Defaults();
  GetParam().change(properties);
  auto lines = Lines(StyleSheet(properties));
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[GetParam().line - 1], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Output, StyleSheetLineTest,
    testing::Values(
        LineCase{"centre", [](StyleProperties& p) { p.alignment = 1; }, 8, "   justify-content: center;"},
        LineCase{"right", [](StyleProperties& p) { p.alignment = 2; }, 8, "   justify-content: flex-end;"},
        LineCase{"three", [](StyleProperties& p) { p.alignment = 3; }, 8, "   justify-content: flex-start;"},
        LineCase{"minus", [](StyleProperties& p) { p.alignment = -1; }, 8, "   justify-content: flex-start;"},
        LineCase{"text colour", [](StyleProperties& p) { p.text_color = 0xAB123456; }, 9, "   color: #563412;"},
        LineCase{"blanks", [](StyleProperties& p) { p.font_name = u"Times New Roman"; }, 12,
                 "   font-family: Times New Roman;"},
        LineCase{"name with a digit and a hyphen", [](StyleProperties& p) { p.font_name = u"Noto Sans-3"; }, 12,
                 "   font-family: Noto Sans-3;"},
        LineCase{"list of names", [](StyleProperties& p) { p.font_name = u"Arial, sans-serif"; }, 12,
                 "   font-family: Arial, sans-serif;"},
        LineCase{"non-ASCII name", [](StyleProperties& p) { p.font_name = u"M\u00E9ridien"; }, 12,
                 "   font-family: M\xC3\xA9ridien;"},
        LineCase{"name closing the style element",
                 [](StyleProperties& p) { p.font_name = u"Arial;}</style><script>alert(5)</script><style>{"; }, 12,
                 "   font-family: \"Arial\\3B \\7D \\3C /style\\3E \\3C script\\3E alert(5)\\3C /script\\3E "
                 "\\3C style\\3E \\7B \";"},
        LineCase{"quotes and a backslash", [](StyleProperties& p) { p.font_name = u"a\"b'c\\d"; }, 12,
                 "   font-family: \"a\\22 b\\27 c\\5C d\";"},
        LineCase{"control characters", [](StyleProperties& p) { p.font_name = u"a\nb\x7F"; }, 12,
                 "   font-family: \"a\\A b\\7F \";"},
        LineCase{"bold", [](StyleProperties& p) { p.bold = 5; }, 13, "   font-weight: bold;"},
        LineCase{"italic", [](StyleProperties& p) { p.italic = -1; }, 15, "   font-style: italic;"},
        LineCase{"padding", [](StyleProperties& p) { p.padding = -3; }, 17, "   padding: -3px;"},
        LineCase{"icon colour", [](StyleProperties& p) { p.icon_color = 0x00FF00; }, 27, "   color: #00FF00;"},
        LineCase{"icon height", [](StyleProperties& p) { p.icon_size = 40; }, 29, "   height: 40px;"},
        LineCase{"icon width", [](StyleProperties& p) { p.icon_size = 40; }, 30, "   width: 40px;"},
        LineCase{"hover", [](StyleProperties& p) { p.icon_hover_color = 0x0000FF; }, 35, "   color: #FF0000;"},
        LineCase{"hover blue", [](StyleProperties& p) { p.icon_hover_color = 0xFF0000; }, 35, "   color: #0000FF;"}));

// A point size and its pixel text, without the "px" that StyleSheet appends.
struct SizeCase {
  std::int32_t points;
  const char* pixels;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.points << " points"; }

class FontSizeTest : public testing::TestWithParam<SizeCase> {};

// Calls FontSizeText directly, so sizes can be tried without building a style sheet.
TEST_P(FontSizeTest, PointsBecomePixels) {
  EXPECT_EQ(platform::ToUtf8(FontSizeText(GetParam().points)), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Output, FontSizeTest,
                         testing::Values(SizeCase{-5, "8"}, SizeCase{0, "8"}, SizeCase{6, "8"}, SizeCase{7, "9.3"},
                                         SizeCase{8, "11"}, SizeCase{9, "12"}, SizeCase{10, "13"}, SizeCase{11, "15"},
                                         SizeCase{12, "16"}, SizeCase{13, "19"}, SizeCase{14, "19"}, SizeCase{15, "21"},
                                         SizeCase{18, "24"}, SizeCase{20, "27"}, SizeCase{22, "29"}, SizeCase{24, "32"},
                                         SizeCase{26, "35"}, SizeCase{28, "37"}, SizeCase{29, "48"}, SizeCase{36, "48"},
                                         SizeCase{37, "64"}, SizeCase{48, "64"}, SizeCase{49, "96"}, SizeCase{72, "96"},
                                         // Above the table the size keeps growing.
                                         SizeCase{73, "97"}, SizeCase{80, "107"}, SizeCase{96, "128"},
                                         SizeCase{160, "213"}));

}  // namespace
}  // namespace output
