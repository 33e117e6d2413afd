// Rectangles on the page: keeping them on it, finding room for a new one,
// and the grid buttons snap to.
#pragma once

#include <vector>

#include "platform/handles.h"

namespace host {

constexpr int kGridStep = 8;

// Moved right and down, its size kept, until it lies at x >= 0 and y >= 0.
platform::RECT OnPage(const platform::RECT& r);

// Rectangles that share at least one pixel; a rubber band touching a button selects it.
bool Overlap(const platform::RECT& a, const platform::RECT& b);

// The smallest rectangle holding both corners, in either order.
platform::RECT Spanned(int x0, int y0, int x1, int y1);

// The first of the places down the page's left side where a button of the
// size overlaps none of `taken`.
platform::RECT FreePlace(const std::vector<platform::RECT>& taken, int width, int height);

// The shift of (dx, dy), reduced so that no rectangle goes above or left of the page.
void KeepOnPage(const std::vector<platform::RECT>& moved, int& dx, int& dy);

// The nearest multiple of the grid step.
int Snapped(int value);

}  // namespace host
