// What was made from the few files used last, each kept under the version of
// the file it was made from. One thread at a time, as the host calls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "iconfont/file_version.h"

namespace iconfont {

template <typename Value>
class RecentFilesCache {
 public:
  explicit RecentFilesCache(std::size_t capacity) : capacity_(capacity) {}

  // The value kept for exactly this version, or null.
  const Value* Find(const FileVersion& version) {
    auto kept =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == version; });
    if (kept == entries_.end()) return nullptr;
    std::rotate(entries_.begin(), kept, kept + 1);
    return &entries_.front().second;
  }

  // Keeps the value, dropping the one used longest ago when full.
  const Value& Keep(FileVersion version, Value value) {
    if (entries_.size() == capacity_) entries_.pop_back();
    entries_.emplace(entries_.begin(), std::move(version), std::move(value));
    return entries_.front().second;
  }

 private:
  std::size_t capacity_;
  std::vector<std::pair<FileVersion, Value>> entries_;  // most recently used first
};

}  // namespace iconfont
