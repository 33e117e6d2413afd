#include "host/counts/first_records.h"

#include <stdexcept>

namespace host {

bool FirstRecords::Add(std::string_view id, std::string_view count) {
  if (2 * (size_ + 1) > slots_.size()) Grow();
  std::size_t slot = SlotOf(id);
  if (slots_[slot] != 0) return false;
  if (packed_.size() >= UINT32_MAX) throw std::length_error("too many count records");
  slots_[slot] = static_cast<std::uint32_t>(packed_.size()) + 1;
  packed_.append(id).append(1, ',').append(count).append(1, '\n');
  ++size_;
  return true;
}

void FirstRecords::ForEach(const std::function<void(std::string_view id, std::string_view count)>& take) const {
  std::string_view packed = packed_;
  for (std::size_t at = 0; at < packed.size();) {
    std::size_t comma = packed.find(',', at), end = packed.find('\n', comma);
    take(packed.substr(at, comma - at), packed.substr(comma + 1, end - comma - 1));
    at = end + 1;
  }
}

std::string_view FirstRecords::IdAt(std::uint32_t offset) const {
  std::string_view rest = std::string_view(packed_).substr(offset);
  return rest.substr(0, rest.find(','));
}

// Linear probing; the table is kept at most half full.
std::size_t FirstRecords::SlotOf(std::string_view id) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>{}(id)&mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == 0 || IdAt(slots_[slot] - 1) == id) return slot;
  }
}

void FirstRecords::Grow() {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), 0);
  for (std::uint32_t entry : old) {
    if (entry != 0) slots_[SlotOf(IdAt(entry - 1))] = entry;
  }
}

}  // namespace host
