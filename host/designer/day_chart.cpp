#include "host/designer/day_chart.h"

#include <wx/control.h>
#include <wx/dc.h>

#include <algorithm>
#include <vector>

#include "host/designer/count_chart.h"

namespace host {
namespace {

constexpr int kWidth = 720;
constexpr int kMargin = 16;
constexpr int kPlotHeight = 260;
constexpr int kAxisWidth = 56;
constexpr int kRow = 22;
constexpr int kSwatch = 14;
// The legend stands right of the plot, as tall as it holds ten lines and "others".
constexpr int kLegendWidth = 200;
constexpr std::size_t kNamed = 10;
const wxColour kText(0x20, 0x20, 0x20);
const wxColour kRule(0xC0, 0xC0, 0xC0);
// One colour a named line, the last for "others".
const wxColour kLines[] = {
    {0xD0, 0x10, 0x4C}, {0x1F, 0x77, 0xB4}, {0x2C, 0xA0, 0x2C}, {0xFF, 0x7F, 0x0E},
    {0x94, 0x67, 0xBD}, {0x8C, 0x56, 0x4B}, {0xE3, 0x77, 0xC2}, {0x17, 0xBE, 0xCF},
    {0xBC, 0xBD, 0x22}, {0x39, 0x3B, 0x79}, {0x7F, 0x7F, 0x7F},
};

std::vector<DaySeries> Series(const DaysReport& report) { return DaysChartSeries(report, kNamed); }

// Past the named lines only "others" stands.
wxColour LineColour(std::size_t index) { return kLines[std::min(index, kNamed)]; }

}  // namespace

std::pair<int, int> DayChartSize(const DaysReport&) { return {kWidth, 2 * kMargin + kRow + kPlotHeight + kRow}; }

void DrawDayChart(wxDC& dc, const DaysReport& report, int width) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
  dc.SetTextForeground(kText);
  const std::vector<DaySeries> series = Series(report);
  dc.DrawText(series.empty() ? "No buttons on the page" : "Likes gained per day (UTC)", kMargin, kMargin);
  std::int64_t low = 0, high = 1;
  for (const DaySeries& line : series) {
    for (std::int64_t value : line.values) low = std::min(low, value), high = std::max(high, value);
  }
  const int left = kMargin + kAxisWidth;
  const int right = std::max(width - kMargin - kLegendWidth, left + 1);
  const int top = kMargin + kRow;
  const int bottom = top + kPlotHeight;
  const std::size_t days = report.dates.size();
  auto x_of = [&](std::size_t day) {
    return days < 2 ? (left + right) / 2 : left + static_cast<int>((right - left) * day / (days - 1));
  };
  auto y_of = [&](std::int64_t value) {
    return bottom - static_cast<int>(static_cast<double>(value - low) / static_cast<double>(high - low) * kPlotHeight);
  };
  dc.SetPen(wxPen(kRule));
  dc.DrawLine(left, top, left, bottom);
  dc.DrawLine(left, y_of(0), right, y_of(0));
  for (std::int64_t mark : {low, std::int64_t{0}, high}) {
    const wxString text = wxString::Format("%lld", static_cast<long long>(mark));
    dc.DrawText(text, left - 6 - dc.GetTextExtent(text).x, y_of(mark) - dc.GetCharHeight() / 2);
  }
  if (days > 0) {
    dc.DrawText(report.dates.back(), left, bottom + 4);
    const wxString newest = report.dates.front();
    dc.DrawText(newest, right - dc.GetTextExtent(newest).x, bottom + 4);
  }
  const int legend_x = right + kMargin;
  int legend_y = top;
  for (std::size_t index = 0; index < series.size(); ++index) {
    const wxColour colour = LineColour(index);
    dc.SetPen(wxPen(colour, 2));
    std::vector<wxPoint> points;
    for (std::size_t day = 0; day < series[index].values.size(); ++day) {
      points.emplace_back(x_of(day), y_of(series[index].values[day]));
    }
    if (points.size() == 1) dc.DrawCircle(points[0], 3);
    if (points.size() > 1) dc.DrawLines(static_cast<int>(points.size()), points.data());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(legend_x, legend_y + (kRow - kSwatch) / 2, kSwatch, kSwatch);
    const int name_x = legend_x + kSwatch + 8;
    const wxString name = wxControl::Ellipsize(wxString::FromUTF8(series[index].name), dc, wxELLIPSIZE_END,
                                               std::max(width - kMargin - name_x, 1));
    dc.DrawText(name, name_x, legend_y + (kRow - dc.GetCharHeight()) / 2);
    legend_y += kRow;
  }
}

void WriteDayChart(const DaysReport& report, const std::string& path) {
  WriteChart(
      DayChartSize(report), [&](wxDC& dc, int width) { DrawDayChart(dc, report, width); }, path);
}

}  // namespace host
