#include "host/counts/count_report.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "host/counts/count_file.h"
#include "host/counts/count_source.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

constexpr std::string_view kRemovedLabel = "(no button any more)";

// A spreadsheet reads a cell that starts so as a formula; an apostrophe before it keeps it text.
std::string Guarded(std::string_view text) {
  std::string guarded(text);
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos ? "'" + guarded
                                                                                               : guarded;
}

std::string CsvField(std::string_view raw) {
  const std::string text = Guarded(raw);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

using Cells = std::array<std::string, 4>;

// Every row of the table, terminal-safe (anyone can post an id), the header first.
void ForEachRow(const CountReport& report, const std::function<void(const Cells&)>& take) {
  take({"ELEMENT", "LABEL", "ICON", "COUNT"});
  for (const ButtonCount& b : report.buttons) {
    take({TerminalSafe(b.element_id), TerminalSafe(b.label), TerminalSafe(b.icon), TerminalSafe(b.count)});
  }
  report.unplaced.ForEach([&](std::string_view id, std::string_view count) {
    take({TerminalSafe(id), std::string(kRemovedLabel), "", std::string(count)});
  });
}

}  // namespace

CountReport MakeCountReport(const Project& project) {
  CountReport report;
  for (const PlacedButton& button : project.buttons) {
    Record record = ReadRecord(button);
    report.buttons.push_back({button.element_id, TextFieldOf(record, "LikesText"),
                              TextFieldOf(record, "IconLibrary") + "/" + TextFieldOf(record, "IconName"), "0"});
  }
  return report;
}

bool ReadCounts(const std::string& source, CountReport& report) {
  // The page's ids, each with its buttons and whether its first record came.
  struct PageId {
    std::vector<std::size_t> buttons;
    bool counted = false;
  };
  std::unordered_map<std::string_view, PageId> page;
  for (std::size_t at = 0; at < report.buttons.size(); ++at) page[report.buttons[at].element_id].buttons.push_back(at);
  CountLineReader reader([&](const CountLine& line) {
    if (line.id.empty()) return;
    auto placed = page.find(line.id);
    if (placed == page.end()) {
      report.unplaced.Add(line.id, ReadCount(line.count_field));
    } else if (!placed->second.counted) {
      placed->second.counted = true;
      for (std::size_t at : placed->second.buttons) report.buttons[at].count = ReadCount(line.count_field);
    }
  });
  if (!ReadCountSource(source, [&](std::string_view block) { reader.Feed(block); })) return false;
  reader.Finish();
  return true;
}

void WriteCountTable(const CountReport& report, std::ostream& out) {
  std::array<std::size_t, 4> widths{};
  ForEachRow(report, [&](const Cells& row) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TerminalWidth(row[i]));
  });
  ForEachRow(report, [&](const Cells& row) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
      out << row[i] << std::string(widths[i] - TerminalWidth(row[i]) + 2, ' ');
    out << row.back() << '\n';
  });
}

void WriteCountCsv(const CountReport& report, std::ostream& out) {
  out << "element,label,icon,count,on page\r\n";
  for (const ButtonCount& b : report.buttons) {
    out << CsvField(b.element_id) << ',' << CsvField(b.label) << ',' << CsvField(b.icon) << ',' << b.count
        << ",yes\r\n";
  }
  report.unplaced.ForEach(
      [&](std::string_view id, std::string_view count) { out << CsvField(id) << ",,," << count << ",no\r\n"; });
}

}  // namespace host
