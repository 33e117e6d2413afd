#include "iconfont/file_version.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace iconfont {
namespace {

// Widened before multiplying; 2 s and 5 ns give 2'000'000'005.
std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

std::optional<FileVersion> CurrentVersion(const platform::Text& path) {
  std::string native = platform::NativePath(path);
  struct stat info {};
  if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileVersion{std::move(native),        info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim),
                     Nanoseconds(info.st_ctim)};
}

}  // namespace iconfont
