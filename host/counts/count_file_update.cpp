/*
 * Reads, edits and replaces a site's count file in one pass, holding a file lock from before the
 * read until after the replacement.
 */
#include "host/counts/count_file_update.h"

#include "host/counts/count_file.h"
#include "host/system/safe_files.h"

namespace host {
bool UpdateCountFile(const std::string& folder, const std::function<bool(const std::string&)>& reset,
                     const std::function<bool(const std::string&)>& keep) {
  const std::string path = folder + "/" + kCountFileName;
  std::optional<struct stat> folder_status = StatusOf(folder);
  // The same lock file the endpoint opens, owned by whoever owns the site.
  FileLock lock(folder + "/" + kCountLockName, folder_status ? &*folder_status : nullptr);
  // Read after taking the lock, so that a vote written by the previous holder is in the bytes
  // being edited.
  std::optional<std::string> bytes = ReadFile(path, kLargestCountFile, false);
  if (!bytes) return false;
  std::string edited = EditCountRecords(*bytes, reset, keep);
  if (edited == *bytes) return false;
  ReplaceFile(path, edited, Kept{StatusOf(path), true});
  return true;
}

}  // namespace host
