#include "host/counts/count_file.h"

namespace host {
namespace {

// Desktop editors put it before the first record; it is kept, but is not part of the first id.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Line {
  std::string_view text;  // with its line end
  std::string id;
  std::string_view count_field;
};

std::size_t RecordsStart(std::string_view bytes) {
  return bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// A line ends in CR LF, LF or a lone CR; the last one may have no end.
std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  for (std::size_t at = RecordsStart(bytes); at < bytes.size();) {
    std::size_t content_end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    std::size_t end = content_end + (bytes.substr(content_end, 2) == "\r\n" ? 2 : content_end < bytes.size());
    std::string_view content = bytes.substr(at, content_end - at);
    std::size_t comma = content.find(',');
    Line line{bytes.substr(at, end - at), std::string(content.substr(0, comma)), {}};
    if (comma != std::string_view::npos) {
      std::string_view rest = content.substr(comma + 1);
      line.count_field = rest.substr(0, rest.find(','));
    }
    lines.push_back(line);
    at = end;
  }
  return lines;
}

// White space, an optional sign, digits, as plain decimal text of any
// length; no digits read as 0.
std::string ReadCount(std::string_view field) {
  std::size_t at = field.find_first_not_of(" \t\v\f");
  if (at == std::string_view::npos) return "0";
  bool negative = field[at] == '-';
  if (field[at] == '-' || field[at] == '+') ++at;
  std::size_t digits_end = std::min(field.find_first_not_of("0123456789", at), field.size());
  std::string_view digits = field.substr(at, digits_end - at);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return "0";
  return (negative ? "-" : "") + std::string(digits);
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
  std::string edited(bytes.substr(0, RecordsStart(bytes)));
  for (const Line& line : Lines(bytes)) {
    // A line without an id holds no count to reset or drop.
    if (line.id.empty()) {
      edited += line.text;
    } else if (keep(line.id)) {
      // A rewritten record ends in CR LF, as the endpoint writes it.
      edited += reset(line.id) ? line.id + ",0\r\n" : std::string(line.text);
    }
  }
  return edited;
}

}  // namespace host
