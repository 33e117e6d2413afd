// The likes a project's buttons gained per day as a line chart: oldest day
// on the left, one line a button (the ten busiest named in a legend, the
// rest summed as "others").
#pragma once

#include <string>
#include <utility>

#include "host/counts/days_report.h"

class wxDC;

namespace host {

// The chart's width and height at its usual width.
std::pair<int, int> DayChartSize(const DaysReport& report);

void DrawDayChart(wxDC& dc, const DaysReport& report, int width);

// Writes the chart as PNG, through a temporary file renamed into place.
// Throws std::runtime_error when it cannot be written.
void WriteDayChart(const DaysReport& report, const std::string& path);

}  // namespace host
