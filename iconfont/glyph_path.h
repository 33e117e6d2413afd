// A glyph outline as a list of points with type codes: each figure is a
// start point followed by line points and cubic Bezier points in threes.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace iconfont {

namespace point_type {
inline constexpr std::uint8_t kStart = 0x00;
inline constexpr std::uint8_t kLine = 0x01;
inline constexpr std::uint8_t kBezier = 0x03;
// Flags: the figure closes after this point; dash mode and marker, which mean nothing here.
inline constexpr std::uint8_t kClose = 0x80;
inline constexpr std::uint8_t kDashMode = 0x10;
inline constexpr std::uint8_t kMarker = 0x20;
}  // namespace point_type

// X to the right, Y downward, in 1/1024 em.
struct PathPoint {
  double x;
  double y;
  std::uint8_t type;
};

using GlyphPath = std::vector<PathPoint>;

// Whole units, halves upward, so that a shift by half a unit moves every
// point alike.
inline double RoundCoordinate(double value) { return std::floor(value + 0.5); }

}  // namespace iconfont
