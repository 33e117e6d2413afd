// One version of a file's content, told apart by the file's size and
// modification time, so that what was read from a file can be kept until
// the file changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text.h"

namespace iconfont {

struct FileVersion {
  std::string path;  // as the operating system spells it
  std::int64_t size;
  std::int64_t modified_nanoseconds;

  bool operator==(const FileVersion&) const = default;
};

// None when the path names no regular file.
std::optional<FileVersion> CurrentVersion(const platform::Text& path);

}  // namespace iconfont
