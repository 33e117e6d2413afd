/*
 * Gives each test a folder of its own under the system's temporary directory, fills it on request
 * and deletes it with its contents on destruction.
 */
#include "iconfont/tests/test_folder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace iconfont::tests {

TestFolder::TestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "iconfont-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in the buffer, so the pattern holds the real folder
  // name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TestFolder::~TestFolder() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

platform::Text TestFolder::Text() const { return platform::FromUtf8(path_.string()) + u"/"; }

void TestFolder::WriteFile(const std::filesystem::path& relative, std::string_view content) const {
  std::filesystem::create_directories((path_ / relative).parent_path());
  // Opening truncates an existing file, so a second write replaces the content.
  std::ofstream(path_ / relative, std::ios::binary) << content;
}

void TestFolder::CopyFile(const std::filesystem::path& from, const std::filesystem::path& relative) const {
  std::filesystem::create_directories((path_ / relative).parent_path());
  std::filesystem::copy_file(from, path_ / relative);
}

void TestFolder::MakeFolder(const std::filesystem::path& relative) const {
  std::filesystem::create_directories(path_ / relative);
}

std::filesystem::path FixtureFont() { return ADORIO_FIXTURE_FONT; }

}  // namespace iconfont::tests
