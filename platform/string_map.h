// The text-to-text map that travels in saved records. Its walk order is its
// own; nothing may depend on it.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/text.h"

namespace platform {

class CArchive;

class CMapStringToString {
 public:
  // The block size only tuned allocation in the host's class library.
  explicit CMapStringToString(int block_size = 10) { (void)block_size; }

  std::ptrdiff_t GetCount() const { return static_cast<std::ptrdiff_t>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }

  bool Lookup(const Text& key, Text& value) const;
  void SetAt(const Text& key, Text value) { entries_[key] = std::move(value); }
  void RemoveAll() { entries_.clear(); }

  // Count, then key and value of each entry, in the archive's own encodings.
  void Serialize(CArchive& archive);

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::unordered_map<Text, Text> entries_;
};

}  // namespace platform
