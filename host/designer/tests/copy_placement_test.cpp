// How far copies move so that each shows beside what it copies.
#include "host/designer/copy_placement.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct ShiftCase {
  const char* what;
  std::vector<platform::RECT> buttons;
  std::vector<platform::RECT> copies;
  std::int64_t shift;
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.what; }

class CopyShiftTest : public testing::TestWithParam<ShiftCase> {};

TEST_P(CopyShiftTest, MovesUntilNoCopyLiesOnAButton) {
  EXPECT_EQ(CopyShift(GetParam().buttons, GetParam().copies), GetParam().shift);
}

const platform::RECT kA{20, 20, 220, 60};
const platform::RECT kB{20, 80, 220, 120};

INSTANTIATE_TEST_SUITE_P(
    Pages, CopyShiftTest,
    testing::Values(ShiftCase{"an empty page", {}, {kA}, 0}, ShiftCase{"a free place", {kB}, {kA}, 0},
                    ShiftCase{"on its original", {kA, kB}, {kA}, 10},
                    ShiftCase{"on earlier copies", {kA, {30, 30, 230, 70}, {40, 40, 240, 80}}, {kA}, 30},
                    ShiftCase{"each copy blocks another step", {kA, {30, 90, 230, 130}}, {kA, kB}, 20},
                    ShiftCase{"another size at the place", {{20, 20, 120, 60}}, {kA}, 0},
                    ShiftCase{"on the diagonal off the step", {{25, 25, 225, 65}}, {kA}, 0},
                    ShiftCase{"up the diagonal: never reached", {{10, 10, 210, 50}}, {kA}, 0},
                    ShiftCase{"every step blocked: one more than there are buttons", {kA}, {kA, {10, 10, 210, 50}}, 20},
                    ShiftCase{"many copies of one place", {kA, kB}, std::vector<platform::RECT>(5000, kA), 10},
                    ShiftCase{"beyond the page's edge",
                              {{-20000, -20000, -19800, -19960}},
                              {{-20000, -20000, -19800, -19960}},
                              10}));

}  // namespace
}  // namespace host
