// The colour names of CSS, as a person may write a colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// 0xRRGGBB of a CSS colour name in any letter case; none for another word.
std::optional<std::uint32_t> CssColour(std::string_view name);

}  // namespace host
