#include "host/designer/count_chart.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/designer/page_picture.h"
#include "platform/text.h"
#include "platform/text_line.h"

namespace host {
namespace {

constexpr int kWidth = 720;
constexpr int kMargin = 16;
constexpr int kRow = 28;
constexpr int kBar = 18;
constexpr int kLabelWidth = 240;
// Room after the longest bar for its count.
constexpr int kCountWidth = 90;
// Cairo makes no picture taller; a picture holds the rows that fit, and a line saying how many more there are.
constexpr int kTallestPicture = 32767;
constexpr std::size_t kMostRows = (kTallestPicture - 2 * kMargin - 2 * kRow) / kRow;
const wxColour kBarColour(0xD0, 0x10, 0x4C);
const wxColour kText(0x20, 0x20, 0x20);
const wxColour kRule(0xC0, 0xC0, 0xC0);

// The count as a number to size its bar by: a count is decimal text of any length.
double CountValue(const std::string& count) {
  // Text too large for a double, such as 400 digits, becomes infinity and is sized as the largest
  // double. Text that does not start with a number gives 0, and so does a negative count.
  const double value = std::strtod(count.c_str(), nullptr);
  return std::isfinite(value) ? std::max(value, 0.0) : std::numeric_limits<double>::max();
}

// A long label is cut, so that it never runs under the bars.
wxString Label(wxDC& dc, const ButtonCount& button) {
  const platform::Text label =
      platform::FromUtf8(button.element_id + (button.label.empty() ? "" : "  " + button.label));
  auto measure = [&dc](std::u16string_view text) {
    const wxSize size = dc.GetTextExtent(wxString::FromUTF8(platform::ToUtf8(text)));
    return platform::SIZE{size.x, size.y};
  };
  const platform::RECT column{0, 0, kLabelWidth - 8, kRow};
  return wxString::FromUTF8(
      platform::ToUtf8(platform::LayOutLine(label, column, platform::DT_END_ELLIPSIS, measure).shown));
}

}  // namespace

std::pair<int, int> CountChartSize(const CountReport& report) {
  // An empty report still gets one row: 2 * 16 + 28 + 28 = 88 pixels high.
  const int rows = std::max<int>(1, static_cast<int>(report.buttons.size()));
  return {kWidth, 2 * kMargin + rows * kRow + kRow};
}

void DrawCountChart(wxDC& dc, const CountReport& report, int width) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
  dc.SetTextForeground(kText);
  const int bars_left = kMargin + kLabelWidth;
  const int longest = std::max(width - bars_left - kMargin - kCountWidth, 1);
  // Starts at 1, so that a page without likes does not divide by zero.
  double most = 1;
  for (const ButtonCount& button : report.buttons) most = std::max(most, CountValue(button.count));

  dc.DrawText(report.buttons.empty() ? "No buttons on the page" : "Likes per button", kMargin, kMargin);
  int y = kMargin + kRow;
  dc.SetPen(wxPen(kRule));
  dc.DrawLine(bars_left, y, bars_left, y + static_cast<int>(report.buttons.size()) * kRow);
  for (const ButtonCount& button : report.buttons) {
    const int text_y = y + (kRow - dc.GetCharHeight()) / 2;
    dc.DrawText(Label(dc, button), kMargin, text_y);
    // At width 720 longest is 720 - 256 - 16 - 90 = 358, so 5 likes against a most of 10 give 179
    // pixels. Dividing first keeps the largest double from overflowing.
    const int length = static_cast<int>(CountValue(button.count) / most * longest);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBarColour));
    if (length > 0) dc.DrawRectangle(bars_left, y + (kRow - kBar) / 2, length, kBar);
    dc.DrawText(wxString::FromUTF8(button.count), bars_left + length + 6, text_y);
    y += kRow;
  }
}

std::size_t WriteCountChart(const CountReport& report, const std::string& path) {
  CountReport charted = report;
  charted.buttons.resize(std::min(report.buttons.size(), kMostRows));
  const std::size_t left_out = report.buttons.size() - charted.buttons.size();
  const auto [width, rows_height] = CountChartSize(charted);
  const int height = rows_height + (left_out ? kRow : 0);
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    DrawCountChart(dc, charted, width);
    if (left_out) {
      dc.DrawText(wxString::Format("and %zu more buttons, which counts --csv lists", left_out), kMargin,
                  height - kMargin - kRow + (kRow - dc.GetCharHeight()) / 2);
    }
  }
  WritePng(bitmap, path);
  return charted.buttons.size();
}

}  // namespace host
