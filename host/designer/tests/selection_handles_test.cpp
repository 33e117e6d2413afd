// What a drag on each part of the selection frame does to the rectangle.
#include <gtest/gtest.h>

#include <limits>

#include "host/designer/selection_handles.h"

namespace host {
namespace {

// Spells a rectangle as left, top, right, bottom, so that a failed comparison prints all four
// numbers.
std::vector<int> Edges(const platform::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(SelectionHandles, HandlesWinOverTheBody) {
  // The handles reach three pixels past the frame: 97 and 303 still hit one, while 304 is outside.
  const platform::RECT bounds{100, 100, 300, 140};
  EXPECT_EQ(HitTest(bounds, 100, 100), Grip::kTopLeft);
  EXPECT_EQ(HitTest(bounds, 303, 143), Grip::kBottomRight);
  EXPECT_EQ(HitTest(bounds, 200, 97), Grip::kTop);
  EXPECT_EQ(HitTest(bounds, 97, 120), Grip::kLeft);
  EXPECT_EQ(HitTest(bounds, 150, 110), Grip::kBody);
  EXPECT_EQ(HitTest(bounds, 304, 120), Grip::kNone);
  EXPECT_EQ(HitTest(bounds, 150, 150), Grip::kNone);
}

TEST(SelectionHandles, DragsStopAtTheMinimumSize) {
  // With a minimum of 24 by 24, a dragged edge stops 24 short of the opposite edge, which stays
  // put. Pulling the top left corner by 500, 500 gives left 300 - 24 = 276 and top 140 - 24 = 116.
  const platform::RECT start{100, 100, 300, 140};
  struct Case {
    Grip grip;
    int dx, dy;
    std::vector<int> edges;
  };
  for (const Case& c : {
           Case{Grip::kBody, -30, 5, {70, 105, 270, 145}},
           Case{Grip::kRight, 50, 50, {100, 100, 350, 140}},
           Case{Grip::kBottom, 50, 50, {100, 100, 300, 190}},
           Case{Grip::kTopLeft, -10, -20, {90, 80, 300, 140}},
           Case{Grip::kBottomRight, -500, -500, {100, 100, 124, 124}},
           Case{Grip::kTopLeft, 500, 500, {276, 116, 300, 140}},
           Case{Grip::kTopRight, -500, 10, {100, 110, 124, 140}},
           Case{Grip::kBottomLeft, 10, -500, {110, 100, 300, 124}},
       }) {
    EXPECT_EQ(Edges(Dragged(start, c.grip, c.dx, c.dy, 24, 24)), c.edges) << static_cast<int>(c.grip);
  }
}

TEST(SelectionHandles, EdgesStopAtTheEndsOfTheRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  const platform::RECT start{kMax - 10, 0, kMax, 40};
  // Moving by 20 would put left at kMax + 10, so both edges end at kMax and the width shrinks to
  // nothing.
  EXPECT_EQ(Edges(Dragged(start, Grip::kBody, 20, 0, 24, 24)), (std::vector<int>{kMax, 0, kMax, 40}));
  // The smallest right edge, left plus kMax, does not fit an int either and stops at kMax.
  EXPECT_EQ(Edges(Dragged(start, Grip::kRight, 5, 0, kMax, 24)), (std::vector<int>{kMax - 10, 0, kMax, 40}));
  // Taking the lowest int from the right edge, 10, would overflow an int; the rectangle has to
  // come back unchanged.
  EXPECT_EQ(Edges(Dragged({0, 0, 10, 10}, Grip::kTopLeft, 0, 0, std::numeric_limits<int>::min(), 0)),
            (std::vector<int>{0, 0, 10, 10}));
}

}  // namespace
}  // namespace host
