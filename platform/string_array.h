// The host's growable list of texts; the host and the library both hold
// references to one, so its layout is part of the host boundary.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/text.h"

namespace platform {

class CStringArray {
 public:
  std::ptrdiff_t GetSize() const { return static_cast<std::ptrdiff_t>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  // Indexes outside 0 .. GetSize() - 1 raise InvalidArgumentError.
  const Text& GetAt(std::ptrdiff_t index) const;
  Text& ElementAt(std::ptrdiff_t index);
  void SetAt(std::ptrdiff_t index, Text value);

  std::ptrdiff_t Add(Text value);
  void RemoveAll() { items_.clear(); }
  void Copy(const CStringArray& other) { items_ = other.items_; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  std::vector<Text> items_;
};

}  // namespace platform
