// What tells one content of a file from another, so that a change made by
// another program since a file was read or written is noticed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// FNV-1a of `bytes`, going on from `digest`: the same in every run, so it may be kept in a file.
inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
std::uint64_t ContentDigest(std::string_view bytes, std::uint64_t digest = kDigestStart);

struct FileFingerprint {
  std::int64_t size;
  std::int64_t modified_nanoseconds;
  std::uint64_t digest;  // of the content: a rewrite within the clock's step, or one that keeps the time, still shows

  bool operator==(const FileFingerprint&) const = default;
};

// The file's fingerprint (a link is followed), read block by block; none
// when nothing has the name. Throws std::runtime_error when it cannot be read.
std::optional<FileFingerprint> FingerprintOf(const std::string& path);

}  // namespace host
