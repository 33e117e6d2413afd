// The site's like-count file as the owner reads and tidies it: one "id,count"
// record a line, read as leniently as the endpoint reads it (lines ending in
// CR LF, LF or a lone CR, a leading byte-order mark, counts of any length).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/project/site_files.h"

namespace host {

// A count file of millions of buttons is still far below this.
inline constexpr std::size_t kLargestCountFile = std::size_t{64} << 20;

// One line of the file, its views valid only while it is handed over. The
// byte-order mark comes as a line of its own, without an id. An id may
// stand on more than one line; the endpoint counts in its first record.
struct CountLine {
  std::string_view text;         // with its line end
  std::string_view id;           // the text before the first comma; empty: no record
  std::string_view count_field;  // as written, up to a second comma
};

// Splits a count file handed over in blocks of any size into lines, so
// that a file of millions of records is never held whole.
class CountLineReader {
 public:
  explicit CountLineReader(std::function<void(const CountLine&)> take) : take_(std::move(take)) {}
  void Feed(std::string_view block);
  // The last line, which may have no line end.
  void Finish();

 private:
  void TakeLines(bool at_end);

  std::function<void(const CountLine&)> take_;
  std::string pending_;       // the start of a line whose end has not come yet
  std::size_t searched_ = 0;  // how much of it holds no line end
  bool started_ = false;
};

// The count as the endpoint reads it: white space, an optional sign,
// digits, as plain decimal text of any length; no digits read as 0.
std::string ReadCount(std::string_view field);

// The file with every record whose id `reset` picks rewritten to count 0,
// and every record whose id `keep` refuses left out; every other line (a
// record, an empty line, the byte-order mark) keeps its bytes and its place.
std::string EditCountRecords(std::string_view bytes, const std::function<bool(const std::string&)>& reset,
                             const std::function<bool(const std::string&)>& keep);

}  // namespace host
