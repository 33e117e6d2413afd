// The like counts of a project's buttons as a bar chart: one bar a button,
// labelled by its element id and label text, its count at the bar's end.
#pragma once

#include <string>
#include <utility>

#include "host/counts/count_report.h"

class wxDC;

namespace host {

// The width and height of the chart of the report's buttons, at its usual width.
std::pair<int, int> CountChartSize(const CountReport& report);

// The bars fit into `width` (a window narrower than the usual chart).
void DrawCountChart(wxDC& dc, const CountReport& report, int width);

// Writes the chart as PNG, through a temporary file renamed into place, and
// returns how many buttons it charts: the first of them, as many as a
// picture can be tall, and a line that says how many more there are. Throws std::runtime_error when it cannot be
// written.
std::size_t WriteCountChart(const CountReport& report, const std::string& path);

}  // namespace host
