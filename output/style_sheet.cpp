#include "output/style_sheet.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "output/text_lines.h"
#include "platform/color_ref.h"

namespace output {
namespace {

// A row covers the sizes above the previous row's limit up to its own. The pixels are text because
// one of them, 9.3, has a fraction.
struct FontSizeRow {
  std::int32_t up_to_points;
  const char* pixels;
};

// Pixel sizes at 96 pixels per inch for the point sizes that end each row.
constexpr std::array<FontSizeRow, 18> kFontSizes = {{
    {6, "8"},
    {7, "9.3"},
    {8, "11"},
    {9, "12"},
    {10, "13"},
    {11, "15"},
    {12, "16"},
    {14, "19"},
    {16, "21"},
    {18, "24"},
    {20, "27"},
    {22, "29"},
    {24, "32"},
    {26, "35"},
    {28, "37"},
    {36, "48"},
    {48, "64"},
    {72, "96"},
}};

const char* JustifyContent(std::int32_t alignment) {
  switch (alignment) {
    case 1:
      return "center";
    case 2:
      return "flex-end";
    default:
      return "flex-start";
  }
}

std::string Decimal(std::int32_t value) { return std::to_string(value); }

// Characters with which a font name could end its declaration, its rule or the page's style element.
bool LeavesDeclaration(char16_t c) {
  return c < 0x20 || c == 0x7F || std::u16string_view(u";{}<>\"'\\").find(c) != std::u16string_view::npos;
}

// A plain name as it is; any other as a CSS string.
platform::Text FontFamily(const platform::Text& name) {
  // A list such as "Arial, sans-serif" has none of the listed characters and stays unquoted; in
  // quotes it would become one single family name.
  return std::none_of(name.begin(), name.end(), LeavesDeclaration) ? name : CssString(name);
}

}  // namespace

platform::Text CssString(const platform::Text& text) {
  platform::Text quoted = u"\"";
  for (char16_t c : text) {
    if (!LeavesDeclaration(c)) {
      quoted += c;
      continue;
    }
    // The characters escaped here are at most 0x7F, so the longest result is a backslash, two hex
    // digits, a blank and the terminating null: five bytes.
    char escape[8];
    // The blank ends the escape. Without it, a following letter such as "b" would be read as
    // another hex digit: a line feed before "b" has to be "\A b".
    std::snprintf(escape, sizeof escape, "\\%X ", static_cast<unsigned>(c));
    quoted += platform::FromUtf8(escape);
  }
  return quoted + u"\"";
}

// Above 72 points, adding 1 before the division by 3 rounds to nearest: 73 gives 293 / 3 = 97. The
// 64-bit product cannot overflow.
platform::Text FontSizeText(std::int32_t points) {
  // The first match decides, so the rows must stay in ascending order. 13 points fall into the row
  // of 14 and give "19"; zero and negative sizes take the first row.
  for (const FontSizeRow& row : kFontSizes) {
    if (points <= row.up_to_points) return platform::FromUtf8(row.pixels);
  }
  // Beyond the table the size keeps scaling: points * 4 / 3, to the nearest pixel.
  return platform::FromUtf8(std::to_string((std::int64_t{points} * 4 + 1) / 3));
}

platform::Text StyleSheet(const StyleProperties& p) {
  TextLines css;
  css.Add("#$ID$ *").Add("{").Add("   box-sizing: border-box;").Add("}");
  css.Add("#$ID$").Add("{").Add("   align-items: center;");
  css.Add(std::string("   justify-content: ") + JustifyContent(p.alignment) + ";");
  css.Add(u"   color: " + platform::ColorText(p.text_color) + u";");
  css.Add("   cursor: pointer;").Add("   display: flex;");
  css.Add(u"   font-family: " + FontFamily(p.font_name) + u";");
  css.Add(p.bold ? "   font-weight: bold;" : "   font-weight: normal;");
  css.Add(u"   font-size: " + FontSizeText(p.font_size) + u"px;");
  css.Add(p.italic ? "   font-style: italic;" : "   font-style: normal;");
  css.Add("   height: 100%;");
  css.Add("   padding: " + Decimal(p.padding) + "px;");
  css.Add("   position: relative;").Add("   box-sizing: border-box;").Add("   width: 100%;").Add("}");
  css.Add("#$ID$ svg").Add("{").Add("   fill: currentColor;").Add("}");
  css.Add("#$ID$ .icon{");
  css.Add(u"   color: " + platform::ColorText(p.icon_color) + u";");
  css.Add("   display: inline-block;");
  css.Add("   height: " + Decimal(p.icon_size) + "px;");
  // The label may be clipped; the icon never shrinks below its size.
  css.Add("   width: " + Decimal(p.icon_size) + "px;").Add("   flex-shrink: 0;").Add("}");
  css.Add("#$ID$:hover .icon").Add("{");
  css.Add(u"   color: " + platform::ColorText(p.icon_hover_color) + u";").Add("}");
  css.Add("#$ID$ .count").Add("{").Add("   margin: 0 0 0 0.5em;").Add("}");
  css.Add("#$ID$.busy").Add("{").Add("   cursor: not-allowed;").Add("}");
  css.Add("#$ID$.busy .count").Add("{").Add("   display: none;").Add("}");
  return css.Text();
}

}  // namespace output
