// The first record of each id, in file order, packed into one text with an
// open-addressing table of offsets beside it: the records of a file of
// millions of ids take about the file's own size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class FirstRecords {
 public:
  // False, keeping nothing, when the id has a record already. An id holds
  // no comma and no line end.
  bool Add(std::string_view id, std::string_view count);
  std::size_t size() const { return size_; }
  void ForEach(const std::function<void(std::string_view id, std::string_view count)>& take) const;

 private:
  std::string_view IdAt(std::uint32_t offset) const;
  std::size_t SlotOf(std::string_view id) const;
  void Grow();

  std::string packed_;                // "id,count\n" each
  std::vector<std::uint32_t> slots_;  // an id's offset in packed_ plus 1; 0 is free
  std::size_t size_ = 0;
};

}  // namespace host
