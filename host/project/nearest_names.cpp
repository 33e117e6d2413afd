/*
 * Ranks the known names by their distance from a wanted one and returns the closest in their
 * original spelling. Names that contain the wanted text get a reduced distance; the others get the
 * edit distance.
 */
#include "host/project/nearest_names.h"

#include <algorithm>
#include <numeric>

#include "host/project/lower_case.h"

namespace host {
namespace {

// Insertions, deletions and substitutions that turn one text into the other.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // A single row of the table is enough: before round i, row[j] is the distance from the first i -
  // 1 bytes of a to the first j of b. From "cat" to "cart" it ends at 1.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, as the next column needs it as its diagonal.
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(const std::vector<std::string>& known, const std::string& wanted,
                                      std::size_t count) {
  const std::string key = LowerCase(wanted);
  struct Ranked {
    std::size_t distance;
    bool holds;
    std::size_t index;
    bool operator<(const Ranked& other) const {
      if (distance != other.distance) return distance < other.distance;
      if (holds != other.holds) return holds;
      // The index settles what is still equal, which partial_sort would otherwise leave in any
      // order.
      return index < other.index;
    }
  };
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < known.size(); ++i) {
    std::string name = LowerCase(known[i]);
    // A name that holds the wanted one is as near as half its extra letters.
    bool holds = !key.empty() && name.find(key) != std::string::npos;
    // For "star", "star-half" has 5 extra letters and counts 2 instead of 5. An empty key holds
    // nowhere, so shorter names then come first.
    ranked.push_back({holds ? (name.size() - key.size()) / 2 : EditDistance(key, name), holds, i});
  }
  std::size_t kept = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end());
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < kept; ++i) nearest.push_back(known[ranked[i].index]);
  return nearest;
}

}  // namespace host
