// The likes each button of a project gained on each of the last days (likes
// minus undos, UTC days), for the owner to read, export or draw.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "host/counts/day_tally.h"
#include "host/project/host_session.h"

namespace host {

struct DayButton {
  std::string element_id;
  std::string label;  // LikesText
};

struct DaysReport {
  std::vector<DayButton> buttons;  // in the project's order
  std::vector<std::string> dates;  // newest first, one for each day asked for
  // gained[day][button], in the orders above; negative when more were taken back.
  std::vector<std::vector<std::int64_t>> gained;
};

// The last `days` days up to the UTC date of `now`; ids no button has are left out.
DaysReport MakeDaysReport(const Project& project, const std::vector<DayTally>& tallies, int days, std::time_t now);

// Aligned columns: one row a day and button, newest day first.
std::string DaysTable(const DaysReport& report);
// RFC 4180 as the counts' CSV: "date,element,label,likes" and one row a day and button.
std::string DaysCsv(const DaysReport& report);

// One line of a chart: its name and its values, oldest day first.
struct DaySeries {
  std::string name;
  std::vector<std::int64_t> values;
};

// The busiest buttons of the days (most likes gained, the page's order among
// equals), at most `named` of them, each a series, the rest summed as "others".
std::vector<DaySeries> DaysChartSeries(const DaysReport& report, std::size_t named);

}  // namespace host
