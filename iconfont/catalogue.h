// The icon font libraries the program knows by display name.
#pragma once

#include <optional>
#include <string_view>

namespace iconfont {

// The two libraries whose glyphs come from built-in tables.
bool IsFontAwesome(std::u16string_view library);
bool IsMaterialIcons(std::u16string_view library);

// The family name of a known library (display names match in their exact case).
std::optional<std::u16string_view> CatalogueFamilyName(std::u16string_view library);

}  // namespace iconfont
