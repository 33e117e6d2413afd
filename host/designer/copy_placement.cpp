#include "host/designer/copy_placement.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace host {
namespace {

// Rectangles that a shift of whole steps can make equal share this: their size, their
// diagonal and where on the step they lie.
using Line = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

Line LineOf(const platform::RECT& r) {
  const std::int64_t left = r.left, top = r.top;
  return {std::int64_t{r.right} - left, std::int64_t{r.bottom} - top, left - top,
          ((left % kCopyStep) + kCopyStep) % kCopyStep};
}

}  // namespace

std::int64_t CopyShift(const std::vector<platform::RECT>& buttons, const std::vector<platform::RECT>& copies) {
  std::map<Line, std::vector<std::int64_t>> lefts;
  for (const platform::RECT& b : buttons) lefts[LineOf(b)].push_back(b.left);
  for (auto& [line, on_it] : lefts) std::sort(on_it.begin(), on_it.end());

  const std::size_t most_steps = buttons.size();
  std::vector<bool> blocked(most_steps + 1, false);
  std::size_t blocked_count = 0;
  std::set<std::tuple<Line, std::int64_t>> looked_at;  // copies of one place look once, however many there are
  for (const platform::RECT& copy : copies) {
    const Line line = LineOf(copy);
    auto found = lefts.find(line);
    if (found == lefts.end() || !looked_at.emplace(line, copy.left).second) continue;
    const std::vector<std::int64_t>& on_line = found->second;
    for (auto at = std::lower_bound(on_line.begin(), on_line.end(), std::int64_t{copy.left}); at != on_line.end();
         ++at) {
      const auto steps = static_cast<std::size_t>((*at - copy.left) / kCopyStep);
      if (steps > most_steps) break;
      if (blocked[steps]) continue;
      blocked[steps] = true;
      if (++blocked_count == blocked.size()) return static_cast<std::int64_t>(blocked.size()) * kCopyStep;
    }
  }
  const auto free_step = std::find(blocked.begin(), blocked.end(), false);
  return static_cast<std::int64_t>(free_step - blocked.begin()) * kCopyStep;
}

}  // namespace host
