#include "host/counts/aligned_table.h"

#include <algorithm>

#include "host/project/terminal_text.h"

namespace host {
namespace {

std::string Row(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    bool last = i + 1 == cells.size();
    row += cells[i] + (last ? "" : std::string(widths[i] - TerminalWidth(cells[i]) + 2, ' '));
  }
  return row + "\n";
}

}  // namespace

std::string AlignedTable(std::vector<std::vector<std::string>> rows) {
  std::vector<std::size_t> widths;
  for (auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i] = TerminalSafe(row[i]);
      widths[i] = std::max(widths[i], TerminalWidth(row[i]));
    }
  }
  std::string table;
  for (const auto& row : rows) table += Row(row, widths);
  return table;
}

}  // namespace host
