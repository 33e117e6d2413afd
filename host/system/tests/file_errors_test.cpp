// A failure of the system reaches the caller with its errno and the path it
// concerns, in the words the commands print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "host/system/safe_files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder under the temporary directory, removed with everything in it once the
// test ends, whether it passed or not.
class FileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs at the same time apart. Tests in one process reuse the name in
    // turn, which works because TearDown empties it in between.
    dir_ = fs::temp_directory_path() / ("adorio-file-errors-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(FileErrors, CarryTheErrnoAndThePath) {
  const std::string missing = (dir_ / "no-such-folder" / "file").string();
  const std::string folder = dir_.string();
  const std::string in_a_file = (dir_ / "plain" / "file").string();
  const std::string a_folder = (dir_ / "folder").string();
  std::ofstream(dir_ / "plain") << "x";
  fs::create_directories(dir_ / "folder" / "inside");
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"replacing in a missing folder", [&] { host::ReplaceFile(missing, "x", host::Kept{}); }, ENOENT,
       "cannot create a temporary file beside " + missing},
      {"creating in a missing folder", [&] { host::CreateFile(missing, "x"); }, ENOENT,
       "cannot create a temporary file beside " + missing},
      {"a lock in a missing folder", [&] { host::FileLock lock(missing); }, ENOENT,
       "cannot open the lock file " + missing},
      {"reading a folder", [&] { host::ReadFile(folder, 100, true); }, EISDIR, "cannot read " + folder},
      {"replacing in a file", [&] { host::ReplaceFile(in_a_file, "x", host::Kept{}); }, ENOTDIR,
       "cannot create a temporary file beside " + in_a_file},
      {"replacing a folder", [&] { host::ReplaceFile(a_folder, "x", host::Kept{}); }, EISDIR,
       "cannot replace " + a_folder},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code(), std::error_code(c.error, std::generic_category())) << c.what;
      EXPECT_EQ(std::string(e.what()), c.message + ": " + std::strerror(c.error)) << c.what;
    }
  }
}

// A bound below a mebibyte is told in bytes, not rounded down to "0 MiB".
TEST_F(FileErrors, ALimitIsToldInTheUnitItIsGivenIn) {
  const std::string file = (dir_ / "large").string();
  // With 100 bytes in the file, a limit of 99 is the largest that must still be refused.
  std::ofstream(file) << std::string(100, 'x');
  struct Case {
    std::size_t limit;
    std::string told;
  };
  for (const Case& c : std::vector<Case>{{10, " is larger than 10 bytes"}, {99, " is larger than 99 bytes"}}) {
    try {
      host::ReadFile(file, c.limit, true);
      ADD_FAILURE() << c.limit << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), file + c.told);
    }
  }
}

}  // namespace
