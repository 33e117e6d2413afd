#include "iconfont/file_version.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace iconfont {

std::optional<FileVersion> CurrentVersion(const platform::Text& path) {
  std::string native = platform::NativePath(path);
  struct stat info {};
  if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::int64_t modified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
  return FileVersion{std::move(native), info.st_size, modified};
}

}  // namespace iconfont
