#include "colorpicker/popup_geometry.h"

#include "colorpicker/named_colors.h"

namespace colorpicker {
namespace {

int Scaled(int value, double scale) { return static_cast<int>(value * scale + 0.5); }

}  // namespace

PopupMetrics ComputePopupMetrics(int dpi, int cx_edge) {
  double scale = dpi / 96.0;
  // Scales below 1.1 count as 1, so 105 dpi keeps cells of 18 pixels; 120 dpi gives 1.25 and 22.5,
  // rounded up to 23.
  if (scale < 1.1) scale = 1.0;
  PopupMetrics metrics{18, cx_edge, 2, 5};
  if (dpi != 96) metrics = {Scaled(18, scale), Scaled(cx_edge, scale), Scaled(2, scale), Scaled(5, scale)};
  // The swatch inside the cell's marks must stay visible.
  if (metrics.box - 2 * metrics.margin - metrics.two < metrics.five)
    metrics.box = 2 * metrics.margin + metrics.two + metrics.five;
  return metrics;
}

PopupLayout LayOutPopup(const wxPoint& top_left, const PopupMetrics& metrics, const wxSize& text_extent,
                        const wxSize& screen_size, int picker_height) {
  const int m = metrics.margin;
  const bool has_text = text_extent != wxSize(0, 0);
  PopupLayout layout;
  wxRect& window = layout.window;
  window = wxRect(top_left, wxSize(kColumns * metrics.box + 2 * m, kRows * metrics.box + 2 * m));
  if (has_text) {
    const int text_width = text_extent.x + 2 * m;
    const int text_box_height = text_extent.y + 4 * m + metrics.two;
    if (text_width > window.width) window.width = text_width;
    layout.custom_box =
        wxRect(wxPoint(m, window.height), wxPoint(window.width - m - 1, window.height + m + text_box_height - 1));
    window.height += 2 * m + m + text_box_height;
  }
  if (window.GetRight() + 1 > screen_size.x) window.x -= window.GetRight() + 1 - screen_size.x;
  if (window.x < 0) window.x = 0;
  if (window.GetBottom() + 1 > screen_size.y) window.y -= window.height + picker_height;
  return layout;
}

wxRect CellRect(int index, const PopupMetrics& metrics) {
  const int column = index % kColumns;
  const int row = index / kColumns;
  return wxRect(column * metrics.box + metrics.margin, row * metrics.box + metrics.margin, metrics.box, metrics.box);
}

std::optional<int> PositionAt(const wxPoint& client, const PopupMetrics& metrics, const wxRect& custom_box) {
  // The grid starts margin pixels in; the custom box is tested against the
  // same shifted point, so its hit area lies margin pixels right and below.
  const int px = client.x - metrics.margin;
  const int py = client.y - metrics.margin;
  if (!custom_box.IsEmpty() && custom_box.Contains(px, py)) return kCustomBox;
  // Division rounds toward zero, so the strip left of or above the grid counts as the first column
  // or row: at margin 2, client point (1, 1) gives cell 0.
  const int row = py / metrics.box;
  const int column = px / metrics.box;
  const int index = row * kColumns + column;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns || index >= kCellCount) return std::nullopt;
  return index;
}

int CellUnder(const wxPoint& client, const PopupMetrics& metrics) {
  // Tool areas are the drawn cells, so nothing left of or above the grid.
  if (client.x < metrics.margin || client.y < metrics.margin) return kNothing;
  return PositionAt(client, metrics, wxRect()).value_or(kNothing);
}

int NextPosition(int from, ArrowKey key) {
  constexpr int last = kCellCount - 1;
  if (from == kNothing) return kCustomBox;
  const bool backwards = key == ArrowKey::Left || key == ArrowKey::Up;
  if (from == kCustomBox) return backwards ? last : 0;
  int to = from;
  switch (key) {
    case ArrowKey::Left:
      to = from - 1;
      break;
    case ArrowKey::Right:
      to = from + 1;
      break;
    case ArrowKey::Up:
      to = from - kColumns;
      break;
    case ArrowKey::Down:
      to = from + kColumns;
      break;
  }
  // Stepping off either end of the grid lands on the custom box.
  return to < 0 || to > last ? kCustomBox : to;
}

int ChosenPosition(platform::COLORREF color) {
  for (std::size_t i = 0; i < NamedColors.size(); ++i)
    if (NamedColors[i].color == color) return static_cast<int>(i);
  return kCustomBox;
}

}  // namespace colorpicker
