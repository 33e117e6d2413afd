// Look-up of the library's embedded resources: the toolbar bitmap and the
// runtime scripts written at publishing.
#pragma once

#include <optional>
#include <string_view>

#include "platform/handles.h"
#include "platform/text.h"

namespace resources {

constexpr int kToolbarBitmap = 32700;

// Names and types are matched without regard to letter case.
std::optional<std::string_view> FindResource(std::u16string_view name, std::u16string_view type);

// The bitmap resource with a numeric id, decoded; null when it is missing or
// is no uncompressed 24-bit bitmap. The caller owns the result.
platform::HBITMAP LoadBitmap(int id);

}  // namespace resources
