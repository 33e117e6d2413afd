#include "host/designer/selection_handles.h"

#include <algorithm>
#include <cstdint>

#include "platform/device_context.h"

namespace host {
namespace {

platform::RECT HandleAt(int x, int y) {
  return {x - kHandleSize / 2, y - kHandleSize / 2, x - kHandleSize / 2 + kHandleSize,
          y - kHandleSize / 2 + kHandleSize};
}

bool Inside(const platform::RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool MovesLeft(Grip g) { return g == Grip::kLeft || g == Grip::kTopLeft || g == Grip::kBottomLeft; }
bool MovesRight(Grip g) { return g == Grip::kRight || g == Grip::kTopRight || g == Grip::kBottomRight; }
bool MovesTop(Grip g) { return g == Grip::kTop || g == Grip::kTopLeft || g == Grip::kTopRight; }
bool MovesBottom(Grip g) { return g == Grip::kBottom || g == Grip::kBottomLeft || g == Grip::kBottomRight; }

}  // namespace

std::array<Handle, 8> Handles(const platform::RECT& b) {
  const int mid_x = b.left + (b.right - b.left) / 2;
  const int mid_y = b.top + (b.bottom - b.top) / 2;
  return {{
      {Grip::kTopLeft, HandleAt(b.left, b.top)},
      {Grip::kTopRight, HandleAt(b.right, b.top)},
      {Grip::kBottomLeft, HandleAt(b.left, b.bottom)},
      {Grip::kBottomRight, HandleAt(b.right, b.bottom)},
      {Grip::kTop, HandleAt(mid_x, b.top)},
      {Grip::kBottom, HandleAt(mid_x, b.bottom)},
      {Grip::kLeft, HandleAt(b.left, mid_y)},
      {Grip::kRight, HandleAt(b.right, mid_y)},
  }};
}

Grip HitTest(const platform::RECT& bounds, int x, int y) {
  // On a small button the squares overlap; the first match wins, so corners come before sides.
  for (const Handle& handle : Handles(bounds)) {
    if (Inside(handle.rect, x, y)) return handle.grip;
  }
  return Inside(bounds, x, y) ? Grip::kBody : Grip::kNone;
}

platform::RECT Dragged(const platform::RECT& start, Grip grip, int dx, int dy, int min_width, int min_height) {
  platform::RECT r = start;
  if (grip == Grip::kBody) {
    platform::OffsetRect(&r, dx, dy);
    return r;
  }
  // Saved rectangles may hold any number; edges stop at the ends of the range.
  auto at = [](int edge, std::int64_t by) { return platform::Saturated(edge + by); };
  // Both limits come from `start`: for a left edge at 20, a right edge at 220 and a minimum width
  // of 50, dx = 190 gives min(210, 170) = 170.
  if (MovesLeft(grip)) r.left = std::min(at(start.left, dx), at(start.right, -std::int64_t{min_width}));
  if (MovesRight(grip)) r.right = std::max(at(start.right, dx), at(start.left, min_width));
  if (MovesTop(grip)) r.top = std::min(at(start.top, dy), at(start.bottom, -std::int64_t{min_height}));
  if (MovesBottom(grip)) r.bottom = std::max(at(start.bottom, dy), at(start.top, min_height));
  return r;
}

}  // namespace host
