#include "iconfont/glyph_placement.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace iconfont {
namespace {

using namespace point_type;

using Points = std::vector<std::pair<double, double>>;

// The type of the last point combines line and close flag, so the figure needs no fifth point.
GlyphPath Square(double left, double top, double right, double bottom) {
  return {{left, top, kStart}, {right, top, kLine}, {right, bottom, kLine}, {left, bottom, kLine | kClose}};
}

Points PointsOf(const GlyphPath& path) {
  Points points;
  for (const PathPoint& point : path) points.emplace_back(point.x, point.y);
  return points;
}

TEST(NormaliseGlyphPath, MovesTheRoundedOutlineToTheOrigin) {
  GlyphPath path = {{200.4, 500.6, kStart}, {-10.5, 600, kBezier}, {300, 499.5, kBezier}, {40, 40.2, kBezier | kClose}};
  GlyphPath normal = NormaliseGlyphPath(path);
  // Rounding comes first, halves upward: -10.5 becomes -10 and 499.5 becomes 500. The smallest
  // values, -10 and 40, are then subtracted, so (200.4, 500.6) goes through (200, 501) to (210,
  // 461).
  EXPECT_EQ(PointsOf(normal), (Points{{210, 461}, {0, 560}, {310, 460}, {50, 0}}));
  for (std::size_t i = 0; i < path.size(); ++i) EXPECT_EQ(normal[i].type, path[i].type);
}

TEST(NormaliseGlyphPath, MovesByAtMostAThousand) {
  EXPECT_EQ(PointsOf(NormaliseGlyphPath(Square(1100, 700, 1200, 800))),
            (Points{{100, 0}, {200, 0}, {200, 100}, {100, 100}}));
  EXPECT_EQ(PointsOf(NormaliseGlyphPath(Square(5, 1500, 10, 2000))),
            (Points{{0, 500}, {5, 500}, {5, 1000}, {0, 1000}}));
}

TEST(CentreGlyphPath, CentresANarrowPathBothWays) {
  struct Case {
    GlyphPath path;
    Points centred;
  };
  // The shift is half the room left, (1024 - 300) / 2 = 362. Width alone decides whether to
  // centre, so a height of 1200 gives (1024 - 1200) / 2 = -88.
  const Case cases[] = {
      {Square(0, 0, 300, 300), {{362, 362}, {662, 362}, {662, 662}, {362, 662}}},
      // Half units: the margins differ by one after rounding.
      {Square(0, 0, 301, 100), {{361.5, 462}, {662.5, 462}, {662.5, 562}, {361.5, 562}}},
      // Taller than the box: moved up.
      {Square(0, 0, 200, 1200), {{412, -88}, {612, -88}, {612, 1112}, {412, 1112}}},
      // The room is measured from the bounds, wherever they start.
      {Square(100, 0, 200, 100), {{562, 462}, {662, 462}, {662, 562}, {562, 562}}},
      {Square(0, 0, 1023, 10), {{0.5, 507}, {1023.5, 507}, {1023.5, 517}, {0.5, 517}}},
  };
  for (Case test : cases) {
    CentreGlyphPath(test.path);
    EXPECT_EQ(PointsOf(test.path), test.centred);
  }
}

TEST(CentreGlyphPath, LeavesAPathAsWideAsTheBoxWhereItIs) {
  for (GlyphPath path : {Square(0, 0, 1024, 10), Square(0, 0, 1500, 2000)}) {
    GlyphPath before = path;
    CentreGlyphPath(path);
    EXPECT_EQ(PointsOf(path), PointsOf(before));
  }
}

}  // namespace
}  // namespace iconfont
