// The selection set and the geometry of the page, as clicks, Tab and drags use them.
#include <gtest/gtest.h>

#include "host/designer/page_geometry.h"
#include "host/designer/selection.h"

namespace host {
namespace {

std::vector<int> Edges(const platform::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST(Selection, ClicksTabAndRemoval) {
  Selection s;
  // The second toggle of 3 takes it out again, leaving 1. Adding 4, 1, 2 then gives 1, 2, 4:
  // sorted, with the 1 held once.
  s.Toggle(3);
  s.Toggle(1);
  s.Toggle(3);
  s.Add({4, 1, 2});
  EXPECT_EQ(s.Indices(), (std::vector<std::size_t>{1, 2, 4}));
  struct Case {
    std::vector<std::size_t> from;
    bool backward;
    std::size_t to;
  };
  // Of five buttons, a forward step goes to the one after the highest selected and a backward step
  // to the one before the lowest, wrapping at both ends. With nothing selected they start at 0 and
  // at 4.
  for (const Case& c : {Case{{}, false, 0}, Case{{}, true, 4}, Case{{1, 2}, false, 3}, Case{{4}, false, 0},
                        Case{{0}, true, 4}, Case{{2, 3}, true, 1}}) {
    s.Set(c.from);
    s.Step(5, c.backward);
    EXPECT_EQ(s.Indices(), (std::vector<std::size_t>{c.to}));
  }
  s.All(4);
  // Fit drops the indices that two buttons no longer have, here 2 and 3.
  s.Fit(2);
  EXPECT_EQ(s.Indices(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(s.Single(), std::nullopt);
}

TEST(PageGeometry, KeepsButtonsOnThePageAndSnaps) {
  // The rectangle is shifted, not cut: it keeps its 200 by 40.
  EXPECT_EQ(Edges(OnPage({-30, -5, 170, 35})), (std::vector<int>{0, 0, 200, 40}));
  int dx = -50, dy = 5;
  // The button nearest the edge limits the whole group: its left of 30 allows -30 of the -50 asked
  // for.
  KeepOnPage({{30, 10, 80, 40}, {100, 0, 150, 20}}, dx, dy);
  EXPECT_EQ(dx, -30);
  EXPECT_EQ(dy, 5);
  dy = -1;
  KeepOnPage({{30, 10, 80, 40}, {100, 0, 150, 20}}, dx, dy);
  EXPECT_EQ(dy, 0);
  // The grid is 8 wide, and the halfway values 4 and 12 go up.
  for (auto [value, snapped] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 8}, {12, 16}, {-3, 0}, {-5, -8}}) {
    EXPECT_EQ(Snapped(value), snapped) << value;
  }
  EXPECT_TRUE(Overlap({0, 0, 10, 10}, {9, 9, 20, 20}));
  // Rectangles that merely share an edge do not overlap.
  EXPECT_FALSE(Overlap({0, 0, 10, 10}, {10, 0, 20, 10}));
  EXPECT_EQ(Edges(FreePlace({{20, 20, 220, 60}, {20, 140, 220, 180}}, 200, 40)), (std::vector<int>{20, 80, 220, 120}));
  // Tops of 20 and 80 both run into the button that ends at 130, so 140 is the first that fits.
  EXPECT_EQ(Edges(FreePlace({{0, 0, 300, 130}}, 200, 40)), (std::vector<int>{20, 140, 220, 180}));
}

}  // namespace
}  // namespace host
