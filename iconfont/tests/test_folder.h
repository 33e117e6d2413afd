// A temporary folder for a test's font library, removed with its contents.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/text.h"

namespace iconfont::tests {

class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as the host names it: with a trailing separator.
  platform::Text Text() const;

  // Creates the file (and the folders leading to it) holding `content`.
  void WriteFile(const std::filesystem::path& relative, std::string_view content) const;
  void CopyFile(const std::filesystem::path& from, const std::filesystem::path& relative) const;
  void MakeFolder(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
};

// The fixture font built from make_fixture_fonts.py.
std::filesystem::path FixtureFont();

}  // namespace iconfont::tests
