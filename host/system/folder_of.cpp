/*
 * Gives a file's folder as a path that can be opened, never empty.
 */
#include "host/system/folder_of.h"

namespace host {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? "." : folder;
}

}  // namespace host
