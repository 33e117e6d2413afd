// A file's fingerprint is taken before the file is known to be a project, so
// a file of any size must not be held in memory to take it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/system/file_fingerprint.h"

namespace {

namespace fs = std::filesystem;

long PeakKibibytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(FileFingerprint, ALargeFileIsReadWithoutHoldingIt) {
  const fs::path file = fs::temp_directory_path() / ("adorio-fingerprint-" + std::to_string(getpid()));
  constexpr std::uintmax_t kSize = std::uintmax_t{512} << 20;
  { std::ofstream(file) << "x"; }
  fs::resize_file(file, kSize);  // sparse: no disk is used
  const long before = PeakKibibytes();
  std::optional<host::FileFingerprint> fingerprint = host::FingerprintOf(file.string());
  const long grown = PeakKibibytes() - before;
  fs::remove(file);
  ASSERT_TRUE(fingerprint);
  EXPECT_EQ(fingerprint->size, static_cast<std::int64_t>(kSize));
  EXPECT_LT(grown, 64 << 10) << "KiB more at the peak";
}

}  // namespace
