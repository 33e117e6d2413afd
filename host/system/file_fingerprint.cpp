#include "host/system/file_fingerprint.h"

#include <sys/stat.h>

#include <functional>
#include <limits>

#include "host/system/safe_files.h"

namespace host {

std::optional<FileFingerprint> FingerprintOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  std::optional<std::string> bytes = ReadFile(path, std::numeric_limits<std::size_t>::max(), true);
  if (!bytes) return std::nullopt;
  return FileFingerprint{static_cast<std::int64_t>(bytes->size()),
                         std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
                         std::hash<std::string>{}(*bytes)};
}

}  // namespace host
