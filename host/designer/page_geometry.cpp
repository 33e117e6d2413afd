#include "host/designer/page_geometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/device_context.h"

namespace host {
namespace {

// Where the designer's first button goes, and the spacing down the page.
constexpr int kLeft = 20, kTop = 20, kSpacing = 20;

}  // namespace

// Shifts the box without resizing it: left -30 and right 70 become 0 and 100.
platform::RECT OnPage(const platform::RECT& r) {
  platform::RECT moved = r;
  const std::int64_t dx = std::max<std::int64_t>(0, -std::int64_t{r.left});
  const std::int64_t dy = std::max<std::int64_t>(0, -std::int64_t{r.top});
  moved.left = platform::Saturated(r.left + dx);
  moved.right = platform::Saturated(r.right + dx);
  moved.top = platform::Saturated(r.top + dy);
  moved.bottom = platform::Saturated(r.bottom + dy);
  return moved;
}

// Boxes that merely share an edge do not overlap.
bool Overlap(const platform::RECT& a, const platform::RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The added one makes both corner points part of the box, so a single point gives a box of 1 by 1.
platform::RECT Spanned(int x0, int y0, int x1, int y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
}

platform::RECT FreePlace(const std::vector<platform::RECT>& taken, int width, int height) {
  // One more place than there are rectangles always holds a free one.
  for (std::size_t row = 0;; ++row) {
    const int top = platform::Saturated(kTop + static_cast<std::int64_t>(row) * (height + kSpacing));
    const platform::RECT place{kLeft, top, kLeft + width, platform::Saturated(std::int64_t{top} + height)};
    const bool free =
        std::none_of(taken.begin(), taken.end(), [&](const platform::RECT& r) { return Overlap(r, place); });
    if (free || row > taken.size()) return place;
  }
}

void KeepOnPage(const std::vector<platform::RECT>& moved, int& dx, int& dy) {
  for (const platform::RECT& r : moved) {
    // A box already beyond the edge gives a limit of 0: it may not go further out, but is not
    // pulled back.
    dx = static_cast<int>(std::max<std::int64_t>(dx, std::min<std::int64_t>(0, -std::int64_t{r.left})));
    dy = static_cast<int>(std::max<std::int64_t>(dy, std::min<std::int64_t>(0, -std::int64_t{r.top})));
  }
}

int Snapped(int value) {
  const std::int64_t v = value;
  // Division truncates towards zero, so negative values are lowered first to round down. If the
  // step were 8, -3 would give -8 here, and the remainder of 5 then rounds it up to 0.
  const std::int64_t down = (v >= 0 ? v : v - (kGridStep - 1)) / kGridStep * kGridStep;
  return platform::Saturated(v - down >= kGridStep / 2 ? down + kGridStep : down);
}

}  // namespace host
