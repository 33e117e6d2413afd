/*
 * Takes entries in the order given, without sorting; `folder` must already end with its separator.
 */
#include "iconfont/file_search.h"

namespace iconfont {

platform::Text FirstFilePath(const platform::Text& folder, const std::vector<platform::FoundFile>& entries) {
  for (const platform::FoundFile& entry : entries) {
    if (!entry.is_directory) return folder + entry.name;
  }
  return {};
}

}  // namespace iconfont
