#include "host/counts/count_report.h"

#include <algorithm>
#include <set>
#include <utility>

#include "host/counts/aligned_table.h"
#include "host/counts/csv_field.h"

namespace host {
namespace {

// The first record of an id is the one the endpoint counts in.
const CountRecord* FirstRecord(const std::vector<CountRecord>& records, const std::string& id) {
  auto found = std::find_if(records.begin(), records.end(), [&](const CountRecord& r) { return r.id == id; });
  return found == records.end() ? nullptr : &*found;
}

}  // namespace

CountReport MakeCountReport(const Project& project, const std::vector<CountRecord>& records) {
  CountReport report;
  std::set<std::string> placed;
  for (const PlacedButton& button : project.buttons) {
    Record record = ReadRecord(button);
    const CountRecord* counted = FirstRecord(records, button.element_id);
    report.buttons.push_back({button.element_id, TextFieldOf(record, "LikesText"),
                              TextFieldOf(record, "IconLibrary") + "/" + TextFieldOf(record, "IconName"),
                              counted ? counted->count : "0"});
    placed.insert(button.element_id);
  }
  std::set<std::string> listed;
  for (const CountRecord& record : records) {
    if (!placed.count(record.id) && listed.insert(record.id).second) report.unplaced.push_back(record);
  }
  return report;
}

std::string CountTable(const CountReport& report) {
  std::vector<std::vector<std::string>> rows = {{"ELEMENT", "LABEL", "ICON", "COUNT"}};
  for (const ButtonCount& b : report.buttons) rows.push_back({b.element_id, b.label, b.icon, b.count});
  for (const CountRecord& r : report.unplaced) rows.push_back({r.id, "(no button any more)", "", r.count});
  return AlignedTable(std::move(rows));
}

std::string CountCsv(const CountReport& report) {
  std::string csv = "element,label,icon,count,on page\r\n";
  for (const ButtonCount& b : report.buttons) {
    csv += CsvField(b.element_id) + "," + CsvField(b.label) + "," + CsvField(b.icon) + "," + b.count + ",yes\r\n";
  }
  for (const CountRecord& r : report.unplaced) csv += CsvField(r.id) + ",,," + r.count + ",no\r\n";
  return csv;
}

}  // namespace host
