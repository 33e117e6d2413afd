#include "host/system/folder_of.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderOf, IsThePathWithoutItsLastPart) {
  struct Case {
    const char* path;
    const char* folder;
  };
  for (const Case& c :
       std::vector<Case>{{"/x", "/"}, {"x", "."}, {"a/b", "a"}, {"/a/b/c.txt", "/a/b"}, {"./x", "."}, {"../x", ".."}}) {
    EXPECT_EQ(host::FolderOf(c.path), c.folder) << c.path;
  }
}

}  // namespace
