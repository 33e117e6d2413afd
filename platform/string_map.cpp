/*
 * Looks up entries and moves the whole map through an archive; storing and loading use the same
 * order, a count and then key and value pairs.
 */
#include "platform/string_map.h"

#include "platform/archive.h"

namespace platform {

bool CMapStringToString::Lookup(const Text& key, Text& value) const {
  auto found = entries_.find(key);
  // On a miss the caller's value keeps its old content.
  if (found == entries_.end()) return false;
  value = found->second;
  return true;
}

void CMapStringToString::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(entries_.size());
    for (const auto& [key, value] : entries_) archive << key << value;
    return;
  }
  // Loading replaces the old entries instead of merging with them.
  RemoveAll();
  for (std::uint64_t count = archive.ReadCount(); count > 0; --count) {
    Text key, value;
    archive >> key >> value;
    SetAt(key, std::move(value));
  }
}

}  // namespace platform
