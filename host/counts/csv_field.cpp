#include "host/counts/csv_field.h"

#include <string_view>

namespace host {
namespace {

// A spreadsheet reads a cell that starts so as a formula; an apostrophe before it keeps it text.
std::string Guarded(const std::string& text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos ? "'" + text : text;
}

}  // namespace

std::string CsvField(const std::string& raw) {
  const std::string text = Guarded(raw);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace host
