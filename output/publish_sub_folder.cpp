/*
 * Reduces a file name to its lower-cased extension and compares that with the first field of each
 * table entry, taking the second field as the folder.
 */
#include "output/publish_sub_folder.h"

#include <algorithm>

namespace output {
namespace {

// The last dot of the final path component and what follows it.
std::u16string_view Extension(std::u16string_view path) {
  // Cutting at the last separator first keeps a folder's dot out: "site.v2\page" has no extension.
  std::size_t separator = path.find_last_of(u"\\/");
  std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
  std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
}

std::u16string_view Field(std::u16string_view entry, std::size_t index) {
  for (; index > 0; --index) {
    std::size_t bar = entry.find(u'|');
    // Too few bars give an empty field: "js" has no field 1.
    if (bar == std::u16string_view::npos) return {};
    entry.remove_prefix(bar + 1);
  }
  return entry.substr(0, entry.find(u'|'));
}

}  // namespace

platform::Text PublishSubFolder(platform::CStringArray& publish_folders, std::u16string_view file_name) {
  platform::Text extension = platform::ToLower(Extension(file_name));
  if (extension.empty()) return {};
  // The table holds "js", while Extension returns ".js".
  extension.erase(std::remove(extension.begin(), extension.end(), u'.'), extension.end());
  platform::Text result;
  for (platform::Text& entry : publish_folders) {
    entry = platform::ToLower(entry);
    if (Field(entry, 0) == extension) result = platform::Text(Field(entry, 1));
  }
  return result;
}

}  // namespace output
