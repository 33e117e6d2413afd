/*
 * Shifts outlines without scaling them: normalising brings the smallest coordinates to zero, and
 * centring then spreads the room left in the box.
 */
#include "iconfont/glyph_placement.h"

#include <algorithm>

namespace iconfont {
namespace {

constexpr double kBoxSize = 1024;
// The smallest-coordinate search starts here, so a glyph lying wholly beyond
// it is moved back by this much only.
constexpr double kMinimumSearchStart = 1000;

struct Bounds {
  double left, top, right, bottom;
};

Bounds PathBounds(const GlyphPath& path) {
  // Reads the first point, so the path must not be empty. Bezier control points count too, so the
  // bounds can be larger than the drawn curve.
  Bounds bounds{path[0].x, path[0].y, path[0].x, path[0].y};
  for (const PathPoint& point : path) {
    bounds.left = std::min(bounds.left, point.x);
    bounds.top = std::min(bounds.top, point.y);
    bounds.right = std::max(bounds.right, point.x);
    bounds.bottom = std::max(bounds.bottom, point.y);
  }
  return bounds;
}

}  // namespace

GlyphPath NormaliseGlyphPath(const GlyphPath& path) {
  GlyphPath rounded = path;
  double min_x = kMinimumSearchStart;
  double min_y = kMinimumSearchStart;
  for (PathPoint& point : rounded) {
    point.x = RoundCoordinate(point.x);
    point.y = RoundCoordinate(point.y);
    // Taken after rounding, so the shift is a whole number. With X values 1200 and 1500 the
    // minimum stays 1000, leaving 200 and 500.
    min_x = std::min(min_x, point.x);
    min_y = std::min(min_y, point.y);
  }
  for (PathPoint& point : rounded) {
    point.x -= min_x;
    point.y -= min_y;
  }
  return rounded;
}

void CentreGlyphPath(GlyphPath& path) {
  if (path.empty()) return;
  Bounds bounds = PathBounds(path);
  double width = bounds.right - bounds.left;
  double height = bounds.bottom - bounds.top;
  if (width >= kBoxSize) return;
  double dx = (kBoxSize - width) * 0.5;
  // A height of 1100 gives -38, so the glyph sticks out equally above and below.
  double dy = (kBoxSize - height) * 0.5;
  for (PathPoint& point : path) {
    point.x += dx;
    point.y += dy;
  }
}

}  // namespace iconfont
