// XML character entities in element values.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace textparse {

// Replaces the named entities amp, lt, gt, quot, apos and nbsp (any letter
// case) and decimal references "&#NNN;"; any other ampersand stays. Never fails.
platform::Text DecodeEntities(std::u16string_view text);

}  // namespace textparse
