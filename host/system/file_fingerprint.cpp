/*
 * Fingerprints a file by combining its modification time with the size and digest gathered while
 * its blocks are read.
 */
#include "host/system/file_fingerprint.h"

#include <sys/stat.h>

#include "host/system/safe_files.h"

namespace host {

std::uint64_t ContentDigest(std::string_view bytes, std::uint64_t digest) {
  // Unsigned arithmetic wraps at 64 bits, and digesting "ab" and then "c" equals digesting "abc",
  // which lets FingerprintOf work by blocks.
  for (unsigned char c : bytes) digest = (digest ^ c) * 1099511628211ull;
  return digest;
}

std::optional<FileFingerprint> FingerprintOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  FileFingerprint fingerprint{0, std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
                              kDigestStart};
  bool found = ReadFileBlocks(path, true, [&fingerprint](std::string_view block) {
    fingerprint.size += static_cast<std::int64_t>(block.size());
    fingerprint.digest = ContentDigest(block, fingerprint.digest);
  });
  // The file can vanish between stat and the open.
  if (!found) return std::nullopt;
  return fingerprint;
}

}  // namespace host
