// One version of a file's content, told apart by the file's identity (device
// and inode), size, and modification and change times, so that what was read
// from a file can be kept until the file is changed or replaced in any way:
// a copy that keeps the size and modification time (cp -p, an unpacked
// archive) still changes the change time, and a file renamed over it the inode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text.h"

namespace iconfont {

struct FileVersion {
  std::string path;  // as the operating system spells it
  std::uint64_t device;
  std::uint64_t inode;
  std::int64_t size;
  std::int64_t modified_nanoseconds;
  std::int64_t changed_nanoseconds;

  bool operator==(const FileVersion&) const = default;
};

// None when the path names no regular file.
std::optional<FileVersion> CurrentVersion(const platform::Text& path);

}  // namespace iconfont
