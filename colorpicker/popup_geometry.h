// Where things lie in the palette popup: its metrics at a screen resolution,
// its layout on the screen, what a pointer position or an arrow key reaches,
// and which position a colour marks. Positions are cell indices 0 to 139,
// kCustomBox for the "More Colors..." box and kNothing.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

#include "platform/color_ref.h"

namespace colorpicker {

constexpr int kColumns = 14;
constexpr int kCellCount = 140;
constexpr int kRows = (kCellCount + kColumns - 1) / kColumns;
constexpr int kNothing = -1;
constexpr int kCustomBox = -2;

struct PopupMetrics {
  int box;     // edge of one cell
  int margin;  // the scaled edge width
  int two;     // 2 and 5 pixels, scaled
  int five;
};

PopupMetrics ComputePopupMetrics(int dpi, int cx_edge);

struct PopupLayout {
  wxRect window;      // on the screen
  wxRect custom_box;  // in client coordinates; empty without custom text
};

// text_extent is the custom text's size in the popup font, (0, 0) for no
// text; the popup is fitted on a primary screen of screen_size and opens
// above a picker picker_height high when there is no room below.
PopupLayout LayOutPopup(const wxPoint& top_left, const PopupMetrics& metrics, const wxSize& text_extent,
                        const wxSize& screen_size, int picker_height);

wxRect CellRect(int index, const PopupMetrics& metrics);

// The position a pointer at client point browses; none where nothing happens.
std::optional<int> PositionAt(const wxPoint& client, const PopupMetrics& metrics, const wxRect& custom_box);

// The cell whose drawn rectangle holds client point (its tooltip), or kNothing.
int CellUnder(const wxPoint& client, const PopupMetrics& metrics);

enum class ArrowKey { Left, Up, Right, Down };
int NextPosition(int from, ArrowKey key);

// The first cell of that colour, else the custom box.
int ChosenPosition(platform::COLORREF color);

}  // namespace colorpicker
