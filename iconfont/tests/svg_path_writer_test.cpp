#include "iconfont/svg_path_writer.h"

#include <gtest/gtest.h>

namespace iconfont {
namespace {

using namespace point_type;

struct Case {
  const char* what;
  GlyphPath path;
  std::u16string data;
};

TEST(SvgPathWriter, WritesFiguresPointByPoint) {
  const Case cases[] = {
      {"nothing", {}, u""},
      {"a square closed by a line, then a figure of curves",
       {{0, 0, kStart},
        {400, 0, kLine},
        {400, 400, kLine},
        {0, 400, kLine | kClose},
        {100, 600, kStart},
        {100, 700, kBezier},
        {200, 800, kBezier},
        {300, 800, kBezier},
        {400, 800, kBezier},
        {500, 700, kBezier},
        {500, 600, kBezier | kClose}},
       u"M0 0 L400 0 L400 400 L0 400Z  M100 600 C100 700, 200 800, 300 800 C400 800, 500 700, 500 600"},
      {"a figure ending in a curve is closed only by the next start",
       {{0, 0, kStart}, {1, 1, kBezier}, {2, 2, kBezier}, {3, 3, kBezier | kClose}, {5, 5, kStart}, {6, 6, kLine}},
       u"M0 0 C1 1, 2 2, 3 3 Z M5 5 L6 6"},
      {"dash mode and marker flags are ignored",
       {{1, 2, kStart | kMarker}, {3, 4, kLine | kDashMode}, {5, 6, kLine | kClose | kMarker | kDashMode}},
       u"M1 2 L3 4 L5 6Z "},
      {"a start that also closes writes nothing but its separator",
       {{1, 1, kStart | kClose}, {2, 2, kStart}, {3, 3, kLine | kClose}},
       u" M2 2 L3 3Z "},
      {"a first curve point with the close flag still starts a curve",
       {{0, 0, kStart}, {1, 1, kBezier | kClose}, {2, 2, kBezier}, {3, 3, kBezier}},
       u"M0 0 C1 1, 2 2, 3 3"},
      {"unknown types write nothing", {{0, 0, kStart}, {9, 9, 0x02}, {1, 1, kLine}}, u"M0 0  L1 1"},
      {"coordinates are rounded to whole units, halves upward",
       {{-0.5, 2.5, kStart}, {-88, -1.4, kLine}, {1023.49, -1.5, kLine}},
       u"M0 3 L-88 -1 L1023 -1"},
  };
  for (const Case& test : cases) EXPECT_EQ(WriteSvgPathData(test.path), test.data) << test.what;
}

}  // namespace
}  // namespace iconfont
