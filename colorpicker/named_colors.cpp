#include "colorpicker/named_colors.h"

#include <optional>
#include <string_view>

#include "platform/css_colors.h"

namespace colorpicker {
namespace {

using platform::RGB;

// Row by row, as the tooltips name the cells.
// clang-format off
constexpr std::array<const char*, kNamedColorCount> kGridNames = {{
    // row 0
    "Black", "Midnight Blue", "Indigo", "Purple", "Maroon", "Brown", "Rosy Brown", "Dark Khaki", "Sea Green",
    "Dark Green", "Slate Gray", "Dark Cyan", "Deep Pink", "Medium Violet Red",
    // row 1
    "Dark Slate Gray", "Navy", "Dark Slate Blue", "Dark Magenta", "Dark Red", "Firebrick", "Burly Wood", "Khaki",
    "Medium Sea Green", "Teal", "Light Slate Gray", "Light Sea Green", "Hot Pink", "Pale Violet Red",
    // row 2
    "Dim Gray", "Dark Blue", "Slate Blue", "Blue Violet", "Saddle Brown", "Indian Red", "Wheat", "Pale Goldenrod",
    "Lime Green", "Dark Olive Green", "Cadet Blue", "Dark Turquoise", "Fuchsia", "Light Coral",
    // row 3
    "Gray", "Medium Blue", "Medium Slate Blue", "Dark Violet", "Sienna", "Crimson", "Navajo White", "Light Yellow",
    "Light Green", "Olive", "Steel Blue", "Medium Aquamarine", "Magenta", "Dark Salmon",
    // row 4
    "Dark Gray", "Blue", "Medium Purple", "Dark Orchid", "Chocolate", "Red", "Peach Puff", "Light Goldenrod Yellow",
    "Pale Green", "Olive Drab", "Cornflower Blue", "Medium Turquoise", "Light Pink", "Tan",
    // row 5
    "Silver", "Royal Blue", "Thistle", "Medium Orchid", "Peru", "Orange Red", "Moccasin", "Lemon Chiffon",
    "Spring Green", "Green", "Light Steel Blue", "Turquoise", "Misty Rose", "Orange",
    // row 6
    "Light Gray", "Dodger Blue", "Lavender", "Orchid", "Dark Goldenrod", "Tomato", "Bisque", "Old Lace", "Lime",
    "Forest Green", "Light Blue", "Aquamarine", "Papaya Whip", "Gold",
    // row 7
    "Gainsboro", "Deep Sky Blue", "Alice Blue", "Violet", "Goldenrod", "Coral", "Blanched Almond", "Linen",
    "Lawn Green", "Dark Sea Green", "Powder Blue", "Pale Turquoise", "Lavender Blush", "Yellow",
    // row 8
    "White Smoke", "Light Sky Blue", "Honeydew", "Plum", "Dark Orange", "Salmon", "Cornsilk", "Snow", "Chartreuse",
    "Yellow Green", "Light Cyan", "Aqua", "Floral White", "Antique White",
    // row 9
    "White", "Sky Blue", "Mint Cream", "Pink", "Sandy Brown", "Light Salmon", "Beige", "Ghost White", "Green Yellow",
    "Medium Spring Green", "Azure", "Cyan", "Ivory", "Sea Shell",
}};
// clang-format on

// One step off Magenta and Cyan, so that a colour value names at most one cell.
constexpr std::array<NamedColor, 2> kOwnValues = {
    {{RGB(0xFE, 0x00, 0xFE), "Fuchsia"}, {RGB(0x00, 0xFE, 0xFE), "Aqua"}}};

// The CSS colour a grid name writes in words: "Burly Wood" is burlywood.
constexpr platform::COLORREF CssColorOf(std::string_view name) {
  // The capitals stay in, so the lookup has to ignore case: "Burly Wood" is asked for as
  // BurlyWood. The longest name, "Light Goldenrod Yellow", takes 20 of the 32 characters; a name
  // that ran past the end would stop the compilation, since a constant expression may not write
  // outside an array.
  char keyword[32] = {};
  std::size_t length = 0;
  for (char c : name) {
    if (c != ' ') keyword[length++] = c;
  }
  std::optional<platform::COLORREF> color = platform::FindCssColor(std::string_view(keyword, length));
  // Thrown while compiling: every grid name must be a CSS colour.
  if (!color) throw "a grid name that is no CSS colour";
  return *color;
}

constexpr platform::COLORREF ColorOf(std::string_view name) {
  // These come before the CSS lookup because CSS gives Fuchsia the value of Magenta and Aqua that
  // of Cyan. Without them a search for Magenta's value would stop at Fuchsia in cell 40 and not
  // reach cell 54.
  for (const NamedColor& own : kOwnValues) {
    if (name == own.name) return own.color;
  }
  return CssColorOf(name);
}

constexpr std::array<NamedColor, kNamedColorCount> Palette() {
  std::array<NamedColor, kNamedColorCount> palette{};
  for (std::size_t cell = 0; cell < kNamedColorCount; ++cell)
    palette[cell] = {ColorOf(kGridNames[cell]), kGridNames[cell]};
  return palette;
}

}  // namespace

// With constinit the compiler rejects a table it cannot finish in advance, so initialisers of
// other globals may read this one in any order.
constinit const std::array<NamedColor, kNamedColorCount> NamedColors = Palette();

}  // namespace colorpicker
