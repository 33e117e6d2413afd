// The selection frame the designer draws around the selected button: eight
// handles to resize it by, and what a drag on each part does.
#pragma once

#include <array>

#include "platform/handles.h"

namespace host {

// Which edges a drag moves; the body moves them all.
enum class Grip { kNone, kBody, kLeft, kTop, kRight, kBottom, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

constexpr int kHandleSize = 7;

struct Handle {
  Grip grip;
  platform::RECT rect;
};

// Corners first, then the middles of the sides, centred on the frame.
std::array<Handle, 8> Handles(const platform::RECT& bounds);

// A handle wins over the body, so that a small button can still be resized.
Grip HitTest(const platform::RECT& bounds, int x, int y);

// The rectangle after dragging `grip` by (dx, dy) from `start`. Resizing stops
// at the minimum size, the edge opposite the grip staying where it was.
platform::RECT Dragged(const platform::RECT& start, Grip grip, int dx, int dy, int min_width, int min_height);

}  // namespace host
