#include "colorpicker/popup_geometry.h"

#include <gtest/gtest.h>

#include <set>

#include "colorpicker/named_colors.h"

namespace colorpicker {
namespace {

using platform::COLORREF;

TEST(NamedColors, GridCellsCarryTheirNamesAndValues) {
  struct Cell {
    int index;
    const char* name;
    COLORREF color;  // 0x00BBGGRR
  };
  const Cell cells[] = {
      {0, "Black", 0x000000},
      {13, "Medium Violet Red", 0x8515C7},
      {14, "Dark Slate Gray", 0x4F4F2F},
      {20, "Burly Wood", 0x87B8DE},
      {40, "Fuchsia", 0xFE00FE},
      {54, "Magenta", 0xFF00FF},
      {63, "Light Goldenrod Yellow", 0xD2FAFA},
      {123, "Aqua", 0xFEFE00},
      {137, "Cyan", 0xFFFF00},
      {139, "Sea Shell", 0xEEF5FF},
  };
  for (const Cell& cell : cells) {
    EXPECT_STREQ(NamedColors[cell.index].name, cell.name) << cell.index;
    EXPECT_EQ(NamedColors[cell.index].color, cell.color) << cell.name;
  }
}

TEST(NamedColors, EveryValueNamesOneCell) {
  // A set drops duplicates, so its size falls below 140 as soon as two of the 140 cells share a
  // colour. ChosenPosition needs distinct values to lead back to one cell.
  std::set<COLORREF> values;
  for (const NamedColor& entry : NamedColors) values.insert(entry.color);
  EXPECT_EQ(values.size(), 140u);
}

TEST(PopupMetrics, ScaleWithTheScreenResolution) {
  struct Case {
    int dpi, edge;
    PopupMetrics expected;
  };
  const Case cases[] = {
      {96, 2, {18, 2, 2, 5}},   {120, 2, {23, 3, 3, 6}}, {144, 2, {27, 3, 3, 8}},
      {192, 2, {36, 4, 4, 10}}, {96, 6, {19, 6, 2, 5}},  // the swatch keeps five pixels
      {105, 2, {18, 2, 2, 5}},  {72, 2, {18, 2, 2, 5}},  // below 1.1 times 96 nothing scales
  };
  for (const Case& c : cases) {
    const PopupMetrics m = ComputePopupMetrics(c.dpi, c.edge);
    EXPECT_EQ(m.box, c.expected.box) << c.dpi << " dpi, edge " << c.edge;
    EXPECT_EQ(m.margin, c.expected.margin) << c.dpi;
    EXPECT_EQ(m.two, c.expected.two) << c.dpi;
    EXPECT_EQ(m.five, c.expected.five) << c.dpi;
  }
}

TEST(PopupLayout, GridAndCustomBoxAtEachResolution) {
  struct Case {
    int dpi;
    wxSize text;
    wxSize window;
    wxRect custom_box;
  };
  // Text of 15 pixels: T = 15 + 4 margin + two; the box spans margin to W - margin.
  const Case cases[] = {
      {96, {80, 15}, {256, 215}, wxRect(2, 184, 252, 27)},
      {120, {80, 15}, {328, 275}, wxRect(3, 236, 322, 33)},
      {144, {80, 15}, {384, 315}, wxRect(3, 276, 378, 33)},
      {192, {80, 15}, {512, 415}, wxRect(4, 368, 504, 39)},
      {96, {300, 15}, {304, 215}, wxRect(2, 184, 300, 27)},  // a wide caption widens the popup
      {96, {0, 0}, {256, 184}, wxRect()},                    // no caption, no box
  };
  for (const Case& c : cases) {
    const PopupLayout layout = LayOutPopup({100, 50}, ComputePopupMetrics(c.dpi, 2), c.text, {1280, 1024}, 21);
    EXPECT_EQ(layout.window, wxRect(wxPoint(100, 50), c.window)) << c.dpi;
    EXPECT_EQ(layout.custom_box, c.custom_box) << c.dpi;
  }
}

TEST(PopupLayout, FitsOnThePrimaryScreen) {
  struct Case {
    wxPoint asked;
    wxPoint placed;
  };
  // The popup measures 256 by 215 here. From x = 1100 it would reach 1356, which is 76 too far, so
  // it moves to 1024. From y = 850 it would reach 1065, so it goes above the picker, to 850 - 215
  // - 21 = 614.
  const Case cases[] = {
      {{1100, 100}, {1024, 100}},  // moved left by what passes the right edge
      {{-30, 100}, {0, 100}},      // never left of 0
      {{100, 900}, {100, 664}},    // above a 21-pixel picker: 900 - 215 - 21
      {{1200, 850}, {1024, 614}},
  };
  for (const Case& c : cases) {
    const PopupLayout layout = LayOutPopup(c.asked, ComputePopupMetrics(96, 2), {80, 15}, {1280, 1024}, 21);
    EXPECT_EQ(layout.window.GetPosition(), c.placed) << c.asked.x << "," << c.asked.y;
  }
}

TEST(PopupHitTest, PointerPositionsBrowseCellsAndTheShiftedCustomBox) {
  const PopupMetrics metrics = ComputePopupMetrics(96, 2);
  const wxRect custom_box(2, 184, 252, 27);
  struct Case {
    wxPoint client;
    std::optional<int> target;
  };
  const Case cases[] = {
      {{2, 2}, 0},
      {{19, 19}, 0},
      {{20, 2}, 1},
      {{2 + 13 * 18, 2 + 9 * 18}, 139},
      {{-15, -15}, 0},  // up to box - 1 left of and above the grid still browses cell 0
      {{-16, 2}, std::nullopt},
      {{258, 2}, std::nullopt},
      {{2, 182}, std::nullopt},
      {{3, 186}, std::nullopt},  // the drawn box, but left of its shifted hit area
      {{4, 186}, kCustomBox},
      {{255, 212}, kCustomBox},
      {{256, 186}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PositionAt(c.client, metrics, custom_box), c.target) << c.client.x << "," << c.client.y;
  EXPECT_EQ(PositionAt({4, 186}, metrics, wxRect()), std::nullopt) << "no caption, no box";
}

TEST(PopupHitTest, ToolTipsBelongToTheDrawnCells) {
  // Unlike PositionAt, CellUnder gives nothing for a point in the margin, such as x = 1, and it
  // does not report the custom box, where y = 190 lies.
  const PopupMetrics metrics = ComputePopupMetrics(96, 2);
  EXPECT_EQ(CellUnder({1, 5}, metrics), kNothing);
  EXPECT_EQ(CellUnder({2, 2}, metrics), 0);
  EXPECT_EQ(CellUnder({2 + 12 * 18, 2 + 3 * 18}, metrics), 54);
  EXPECT_EQ(CellUnder({2, 190}, metrics), kNothing);
}

TEST(PopupKeys, ArrowsWrapBetweenTheGridAndTheCustomBox) {
  struct Case {
    int from;
    ArrowKey key;
    int to;
  };
  const Case cases[] = {
      {kNothing, ArrowKey::Down, kCustomBox},
      {kNothing, ArrowKey::Up, kCustomBox},
      {kNothing, ArrowKey::Left, kCustomBox},
      {kNothing, ArrowKey::Right, kCustomBox},
      {kCustomBox, ArrowKey::Down, 0},
      {kCustomBox, ArrowKey::Right, 0},
      {kCustomBox, ArrowKey::Up, 139},
      {kCustomBox, ArrowKey::Left, 139},
      {5, ArrowKey::Up, kCustomBox},
      {5, ArrowKey::Down, 19},
      {131, ArrowKey::Down, kCustomBox},
      {131, ArrowKey::Up, 117},
      {13, ArrowKey::Right, 14},
      {14, ArrowKey::Left, 13},
      {0, ArrowKey::Left, kCustomBox},
      {139, ArrowKey::Right, kCustomBox},
      {60, ArrowKey::Right, 61},
      {60, ArrowKey::Left, 59},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextPosition(c.from, c.key), c.to) << c.from << " key " << static_cast<int>(c.key);
}

TEST(PopupChosen, TheColourMarksItsOneCellOrTheCustomBox) {
  EXPECT_EQ(ChosenPosition(0xFF00FF), 54) << "Magenta";
  EXPECT_EQ(ChosenPosition(0xFE00FE), 40) << "Fuchsia";
  EXPECT_EQ(ChosenPosition(0xFFFF00), 137) << "Cyan";
  EXPECT_EQ(ChosenPosition(0xFEFE00), 123) << "Aqua";
  EXPECT_EQ(ChosenPosition(0x000000), 0);
  EXPECT_EQ(ChosenPosition(0x123456), kCustomBox);
  // The top byte takes part in the comparison: this value has black's lower 24 bits and still does
  // not match cell 0.
  EXPECT_EQ(ChosenPosition(0xFF000000), kCustomBox);
}

}  // namespace
}  // namespace colorpicker
