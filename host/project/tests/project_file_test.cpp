#include "host/project/project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace host {
namespace {

std::string TempPath(const std::string& name) {
  // The process in the name: checkouts that run their tests at once on one machine keep apart.
  return (std::filesystem::temp_directory_path() / ("adorio-project-test-" + name + "-" + std::to_string(getpid())))
      .string();
}

TEST(ProjectFile, KeepsRecordBytesExactly) {
  Project project;
  project.next_number = 3;
  // Bytes a text format could mangle: line ends, NUL and high bytes.
  project.buttons.push_back({"Adorio1", 1, {1, 2, 3, 4}, {'\n', '\r', 0, 0xFF, '\n'}});
  project.buttons.push_back({"Adorio2", 2, {-5, 6, 70, 80}, {}});
  std::string path = TempPath("round-trip");
  SaveProject(project, path);
  Project loaded = LoadProject(path);
  std::filesystem::remove(path);
  EXPECT_EQ(loaded.next_number, 3);
  ASSERT_EQ(loaded.buttons.size(), 2u);
  EXPECT_EQ(loaded.buttons[0].record, project.buttons[0].record);
  EXPECT_EQ(loaded.buttons[1].element_id, "Adorio2");
  EXPECT_EQ(loaded.buttons[1].bounds.left, -5);
  EXPECT_EQ(loaded.buttons[1].bounds.bottom, 80);
}

TEST(ProjectFile, DamagedFilesAreRefused) {
  std::string path = TempPath("damaged");
  for (const char* content : {"", "something else\n", "adorio-project 1\nnext 2 buttons 1\nbutton Adorio1 1 0 0 0 0 10\nabc"}) {
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_THROW(LoadProject(path), std::runtime_error) << content;
  }
  std::filesystem::remove(path);
  EXPECT_THROW(LoadProject(path), std::runtime_error);
}

}  // namespace
}  // namespace host
