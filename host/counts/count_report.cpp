#include "host/counts/count_report.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "host/project/terminal_text.h"

namespace host {
namespace {

// The first record of an id is the one the endpoint counts in.
const CountRecord* FirstRecord(const std::vector<CountRecord>& records, const std::string& id) {
  auto found = std::find_if(records.begin(), records.end(), [&](const CountRecord& r) { return r.id == id; });
  return found == records.end() ? nullptr : &*found;
}

// A spreadsheet reads a cell that starts so as a formula; an apostrophe before it keeps it text.
std::string Guarded(const std::string& text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos ? "'" + text : text;
}

std::string CsvField(const std::string& raw) {
  const std::string text = Guarded(raw);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Row(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    bool last = i + 1 == cells.size();
    row += cells[i] + (last ? "" : std::string(widths[i] - TerminalWidth(cells[i]) + 2, ' '));
  }
  return row + "\n";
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
  for (auto& row : rows) {
    for (std::string& cell : row) cell = TerminalSafe(cell);  // anyone can post an id
  }
  std::vector<std::size_t> widths(4, 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TerminalWidth(row[i]));
  }
  std::string table;
  for (const auto& row : rows) table += Row(row, widths);
  return table;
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
