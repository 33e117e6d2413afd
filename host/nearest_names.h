// Suggestions for a name that is not known: the known names closest to it.
#pragma once

#include <string>
#include <vector>

namespace host {

// Up to `count` of `known`, closest first: names holding `wanted` (letter
// case ignored), then by edit distance; ties keep the order of `known`.
std::vector<std::string> NearestNames(const std::vector<std::string>& known, const std::string& wanted,
                                      std::size_t count = 3);

}  // namespace host
