// The site's like-count file as the owner reads and tidies it: one "id,count"
// record a line, read as leniently as the endpoint reads it (lines ending in
// CR LF, LF or a lone CR, a leading byte-order mark, counts of any length).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/project/site_files.h"

namespace host {

// A count file of millions of buttons is still far below this.
inline constexpr std::size_t kLargestCountFile = std::size_t{64} << 20;

struct CountRecord {
  std::string id;     // the text before the line's first comma
  std::string count;  // a decimal integer of any length, as the endpoint steps it
};

// The records in file order, lines without an id left out. An id may stand
// more than once; the endpoint counts in its first record.
std::vector<CountRecord> ReadCountRecords(std::string_view bytes);

// The file with every record whose id `reset` picks rewritten to count 0,
// and every record whose id `keep` refuses left out; every other line (a
// record, an empty line, the byte-order mark) keeps its bytes and its place.
std::string EditCountRecords(std::string_view bytes, const std::function<bool(const std::string&)>& reset,
                             const std::function<bool(const std::string&)>& keep);

}  // namespace host
