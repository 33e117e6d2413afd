#include "host/counts/count_file.h"

#include <cctype>
#include <limits>

namespace host {
namespace {

struct Line {
  std::string_view text;  // with its line end
  std::string id;
  std::string_view count_field;
};

std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view text = bytes.substr(at, end - at);
    std::string_view content = text.substr(0, text.find_first_of("\r\n"));
    std::size_t comma = content.find(',');
    Line line{text, std::string(content.substr(0, comma)), {}};
    if (comma != std::string_view::npos) {
      std::string_view rest = content.substr(comma + 1);
      line.count_field = rest.substr(0, rest.find(','));
    }
    lines.push_back(line);
    at = end;
  }
  return lines;
}

// White space, an optional sign, digits; no digits read as 0. Counts beyond
// 64 bits stop at the largest, as the endpoint's integers do.
std::int64_t ReadCount(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && std::isspace(static_cast<unsigned char>(field[at]))) ++at;
  bool negative = at < field.size() && field[at] == '-';
  if (at < field.size() && (field[at] == '-' || field[at] == '+')) ++at;
  std::int64_t count = 0;
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  for (; at < field.size() && std::isdigit(static_cast<unsigned char>(field[at])); ++at) {
    int digit = field[at] - '0';
    count = count > (kMost - digit) / 10 ? kMost : count * 10 + digit;
  }
  return negative ? -count : count;
}

}  // namespace

std::vector<CountRecord> ReadCountRecords(std::string_view bytes) {
  std::vector<CountRecord> records;
  for (const Line& line : Lines(bytes)) {
    if (!line.id.empty()) records.push_back({line.id, ReadCount(line.count_field)});
  }
  return records;
}

std::string EditCountRecords(std::string_view bytes, const std::function<bool(const std::string&)>& reset,
                             const std::function<bool(const std::string&)>& keep) {
  std::string edited;
  for (const Line& line : Lines(bytes)) {
    if (!keep(line.id)) continue;
    // A rewritten record ends in CR LF, as the endpoint writes it.
    edited += reset(line.id) ? line.id + ",0\r\n" : std::string(line.text);
  }
  return edited;
}

}  // namespace host
