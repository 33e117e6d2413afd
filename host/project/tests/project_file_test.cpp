#include "host/project/project_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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
  // An empty record and a negative edge are both valid. This button follows a record that ends in
  // '\n', so a reader that skipped or trimmed line ends would lose its place here.
  project.buttons.push_back({"Adorio2", 2, {-5, 6, 70, 80}, {}});
  std::string path = TempPath("round-trip");
  SaveProject(project, path);
  Project loaded = LoadProject(path);
  // Removed before the checks, because a failing ASSERT_EQ leaves the test at once and would leave
  // the file behind.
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
  for (const char* content :
       {"", "something else\n", "adorio-project 1\nnext 2 buttons 1\nbutton Adorio1 1 0 0 0 0 10\nabc"}) {
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_THROW(LoadProject(path), std::runtime_error) << content;
  }
  std::filesystem::remove(path);
  EXPECT_THROW(LoadProject(path), std::runtime_error);
}

// Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
// string, which would differ from the saved project.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a writer refuses is what a reader would refuse: the file stays as it was.
TEST(ProjectFile, TheWriterKeepsEveryRuleOfTheReader) {
  const std::string path = TempPath("writer-rules");
  Project good;
  good.next_number = 3;
  good.buttons.push_back({"Adorio1", 1, {20, 20, 220, 60}, {1, 2}});
  good.buttons.push_back({"Adorio2", 2, {20, 80, 220, 120}, {}});
  SaveProject(good, path);
  const std::string before = Slurp(path);
  struct Case {
    std::string element_id;
    std::int32_t number;
    platform::RECT bounds;
    std::int32_t next;
    std::string wording;
  };
  // 20001 is one past kFarthestEdge. The row from 2147483000 to 2147483600 is only 600 wide, so a
  // check of the size alone would miss it. Both Adorio3 rows raise the next number to 4, so that
  // the bounds are the one rule they break.
  for (const Case& c : std::vector<Case>{
           {"Adorio2", 1, {0, 0, 10, 10}, 3, "Adorio2 holds the number 1"},
           {"Adorio1", 1, {0, 0, 10, 10}, 3, "Adorio1 twice"},
           {"Adorio-4", -4, {0, 0, 10, 10}, 3, "below 1"},
           {"Adorio2 x", 2, {0, 0, 10, 10}, 3, "holds the number 2"},
           {"Adorio7", 7, {0, 0, 10, 10}, 3, "next element number 3 is not above Adorio7"},
           {"Adorio3", 3, {0, 0, 20001, 10}, 4, "Adorio3 lies outside the page"},
           {"Adorio3", 3, {2147483000, 0, 2147483600, 10}, 4, "Adorio3 lies outside the page"},
       }) {
    // Each row replaces the second button in a fresh copy, so it is judged beside a valid Adorio1
    // with number 1; that is what makes the second row a duplicate name.
    Project bad = good;
    bad.next_number = c.next;
    bad.buttons[1] = {c.element_id, c.number, c.bounds, {}};
    try {
      SaveProject(bad, path);
      // ADD_FAILURE records the failure and goes on, so the remaining rows still run.
      ADD_FAILURE() << c.element_id << " was written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.wording), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
    EXPECT_EQ(Slurp(path), before) << c.element_id;
  }

  // One byte beyond the largest project a reader takes.
  Project large = good;
  // The other button's record is empty, so taking away the first one's two bytes leaves the size
  // of the text around the records.
  const std::size_t header = before.size() - good.buttons[0].record.size();
  large.buttons[0].record.assign((std::size_t{256} << 20) - header + 1, 'x');
  try {
    SaveProject(large, path);
    ADD_FAILURE() << "a project the reader refuses was written";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 256 MiB"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Slurp(path), before);
  std::filesystem::remove(path);
}

// Copies that saves killed mid-write left behind go with the next save, once they are a minute old.
TEST(ProjectFile, ASaveRemovesTheLeftoversOfKilledSaves) {
  const std::filesystem::path folder = TempPath("leftovers");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "site.prj").string();
  SaveProject(Project{}, path);
  auto plant = [&](const std::string& name, int age_seconds) {
    std::ofstream(folder / name) << "half a project";
    struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - age_seconds, 0}};
    utimensat(AT_FDCWD, (folder / name).c_str(), times, 0);
  };
  plant(".site.prj.aB3xYz", 120);   // a killed save's copy
  plant(".site.prj.Q1w2E3", 5);     // a save still under way, perhaps
  plant(".site.prj.aB3xYz7", 120);  // not a name a save makes
  plant(".other.prj.aB3xYz", 120);  // another project's
  plant("site.prj.aB3xYz", 120);
  std::filesystem::create_directory(folder / ".site.prj.DiR123");
  struct timespec old_times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 120, 0}};
  utimensat(AT_FDCWD, (folder / ".site.prj.DiR123").c_str(), old_times, 0);
  SaveProject(Project{}, path);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".other.prj.aB3xYz", ".site.prj.DiR123", ".site.prj.Q1w2E3",
                                            ".site.prj.aB3xYz7", "site.prj", "site.prj.aB3xYz"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace host
