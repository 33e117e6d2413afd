// Result codes of CXmlDocument::ParseJson and CXmlDocument::LoadJsonFile.
#pragma once

#include <cstdint>

namespace textparse {

inline constexpr std::int32_t kJsonOk = 0;
// Malformed text, or a file that cannot be read.
inline constexpr std::int32_t kJsonMalformed = -2;
// The text ended inside an object or array.
inline constexpr std::int32_t kJsonUnclosed = -3;

}  // namespace textparse
