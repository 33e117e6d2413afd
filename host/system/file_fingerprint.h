// What tells one content of a file from another, so that a change made by
// another program since a file was read or written is noticed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

struct FileFingerprint {
  std::int64_t size;
  std::int64_t modified_nanoseconds;
  std::size_t digest;  // of the content: a rewrite within the clock's step, or one that keeps the time, still shows

  bool operator==(const FileFingerprint&) const = default;
};

// The file's fingerprint (a link is followed); none when nothing has the name.
// Throws std::runtime_error when it cannot be read.
std::optional<FileFingerprint> FingerprintOf(const std::string& path);

}  // namespace host
