/*
 * Scans the resource table in order until an entry matches both name and type, so the first of
 * several duplicates wins.
 */
#include "resources/resource_table.h"
#include "resources/resources.h"

namespace resources {

std::optional<std::string_view> FindResource(std::u16string_view name, std::u16string_view type) {
  for (const Resource& resource : ResourceTable()) {
    if (platform::EqualsNoCase(resource.name, name) && platform::EqualsNoCase(resource.type, type)) {
      // The view points at the entry's own bytes; nothing is copied.
      return std::string_view(reinterpret_cast<const char*>(resource.data), resource.size);
    }
  }
  return std::nullopt;
}

}  // namespace resources
