#include "host/counts/days_report.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "host/counts/aligned_table.h"
#include "host/counts/csv_field.h"

namespace host {
namespace {

std::int64_t Gained(const DayTally& tally) {
  return static_cast<std::int64_t>(tally.likes) - static_cast<std::int64_t>(tally.undos);
}

std::int64_t Total(const DaysReport& report, std::size_t button) {
  std::int64_t total = 0;
  for (const auto& day : report.gained) total += day[button];
  return total;
}

}  // namespace

DaysReport MakeDaysReport(const Project& project, const std::vector<DayTally>& tallies, int days, std::time_t now) {
  DaysReport report;
  std::map<std::string, std::size_t> buttons;
  for (const PlacedButton& button : project.buttons) {
    if (buttons.emplace(button.element_id, report.buttons.size()).second) {
      report.buttons.push_back({button.element_id, TextFieldOf(ReadRecord(button), "LikesText")});
    }
  }
  std::map<std::string, std::size_t> dates;
  for (int back = 0; back < days; ++back) {
    dates.emplace(UtcDate(now, back), report.dates.size());
    report.dates.push_back(UtcDate(now, back));
  }
  report.gained.assign(report.dates.size(), std::vector<std::int64_t>(report.buttons.size(), 0));
  for (const DayTally& tally : tallies) {
    auto date = dates.find(tally.date);
    auto button = buttons.find(tally.id);
    if (date != dates.end() && button != buttons.end()) report.gained[date->second][button->second] += Gained(tally);
  }
  return report;
}

std::string DaysTable(const DaysReport& report) {
  std::vector<std::vector<std::string>> rows = {{"DATE", "ELEMENT", "LABEL", "LIKES"}};
  for (std::size_t day = 0; day < report.dates.size(); ++day) {
    for (std::size_t b = 0; b < report.buttons.size(); ++b) {
      rows.push_back({report.dates[day], report.buttons[b].element_id, report.buttons[b].label,
                      std::to_string(report.gained[day][b])});
    }
  }
  return AlignedTable(std::move(rows));
}

std::string DaysCsv(const DaysReport& report) {
  std::string csv = "date,element,label,likes\r\n";
  for (std::size_t day = 0; day < report.dates.size(); ++day) {
    for (std::size_t b = 0; b < report.buttons.size(); ++b) {
      csv += report.dates[day] + "," + CsvField(report.buttons[b].element_id) + "," +
             CsvField(report.buttons[b].label) + "," + std::to_string(report.gained[day][b]) + "\r\n";
    }
  }
  return csv;
}

std::vector<DaySeries> DaysChartSeries(const DaysReport& report, std::size_t named) {
  std::vector<std::size_t> order(report.buttons.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return Total(report, a) > Total(report, b); });
  const std::size_t days = report.dates.size();
  std::vector<DaySeries> series;
  DaySeries others{"others", std::vector<std::int64_t>(days, 0)};
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const std::size_t b = order[rank];
    std::vector<std::int64_t> values(days);
    for (std::size_t day = 0; day < days; ++day) values[days - 1 - day] = report.gained[day][b];
    if (rank < named) {
      const DayButton& button = report.buttons[b];
      series.push_back({button.element_id + (button.label.empty() ? "" : "  " + button.label), std::move(values)});
    } else {
      for (std::size_t day = 0; day < days; ++day) others.values[day] += values[day];
    }
  }
  if (order.size() > named) series.push_back(std::move(others));
  return series;
}

}  // namespace host
