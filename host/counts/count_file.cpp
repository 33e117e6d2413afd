#include "host/counts/count_file.h"

namespace host {
namespace {

// Desktop editors put it before the first record; it is kept, but is not part of the first id.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

CountLine LineOf(std::string_view text, std::size_t content_length) {
  std::string_view content = text.substr(0, content_length);
  std::size_t comma = content.find(',');
  CountLine line{text, content.substr(0, comma), {}};
  if (comma != std::string_view::npos) {
    std::string_view rest = content.substr(comma + 1);
    line.count_field = rest.substr(0, rest.find(','));
  }
  return line;
}

}  // namespace

void CountLineReader::Feed(std::string_view block) {
  pending_ += block;
  TakeLines(false);
}

void CountLineReader::Finish() { TakeLines(true); }

// A line ends in CR LF, LF or a lone CR; a CR at the end of what has come
// waits for the next byte to tell which.
void CountLineReader::TakeLines(bool at_end) {
  std::string_view bytes = pending_;
  std::size_t at = 0;
  if (!started_) {
    if (!at_end && bytes.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(bytes)) return;
    started_ = true;
    if (bytes.starts_with(kByteOrderMark)) {
      take_({bytes.substr(0, kByteOrderMark.size()), {}, {}});
      at = kByteOrderMark.size();
    }
  }
  while (at < bytes.size()) {
    // A long line comes in many blocks: what was searched already holds no line end.
    std::size_t content_end = bytes.find_first_of("\r\n", std::max(at, searched_));
    if (content_end == std::string_view::npos) {
      searched_ = bytes.size();
      if (!at_end) break;
      content_end = bytes.size();
    } else if (bytes[content_end] == '\r' && content_end + 1 == bytes.size() && !at_end) {
      searched_ = content_end;
      break;
    }
    std::size_t end = content_end + (bytes.substr(content_end, 2) == "\r\n" ? 2 : content_end < bytes.size());
    take_(LineOf(bytes.substr(at, end - at), content_end - at));
    at = end;
  }
  pending_.erase(0, at);
  searched_ = searched_ > at ? searched_ - at : 0;
}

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

std::string EditCountRecords(std::string_view bytes, const std::function<bool(const std::string&)>& reset,
                             const std::function<bool(const std::string&)>& keep) {
  std::string edited;
  CountLineReader reader([&](const CountLine& line) {
    const std::string id(line.id);
    // A line without an id holds no count to reset or drop.
    if (id.empty()) {
      edited += line.text;
    } else if (keep(id)) {
      // A rewritten record ends in CR LF, as the endpoint writes it.
      edited += reset(id) ? id + ",0\r\n" : std::string(line.text);
    }
  });
  reader.Feed(bytes);
  reader.Finish();
  return edited;
}

}  // namespace host
