// Suggestions for a name that is not known: the known names closest to it.
#pragma once

#include <string>
#include <vector>

namespace host {

// Up to `count` of `known`, closest first by edit distance (letter case
// ignored); a name holding `wanted` counts half its extra letters. Ties
// prefer the holders, then the order of `known`.
std::vector<std::string> NearestNames(const std::vector<std::string>& known, const std::string& wanted,
                                      std::size_t count = 3);

}  // namespace host
