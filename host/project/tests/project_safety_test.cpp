// Damaged, hostile and concurrently edited projects: every failure is one
// line and exit status 1, and no edit that succeeded is ever lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "host/project/project_file.h"
#include "host/system/safe_files.h"
#include "host/system/tests/host_fixture.h"

namespace {

namespace fs = std::filesystem;

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The project with the SIZE of its first button line and the bytes after it replaced.
std::string WithFirstRecord(const std::string& project, const std::string& size, const std::string& bytes) {
  // The search takes the line feed before "button" along and the +1 steps past it, so the header
  // line can't match. The last space on the line stands before SIZE, which is why rfind starts
  // from the end of the line. Everything after SIZE is dropped, including later buttons, so
  // `bytes` must bring the record's closing line feed itself if the test wants one.
  std::size_t line = project.find("\nbutton ") + 1;
  std::size_t end = project.find('\n', line);
  std::size_t size_at = project.rfind(' ', end) + 1;
  return project.substr(0, size_at) + size + "\n" + bytes;
}

void Write(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

class ProjectSafety : public HostCommands {
 protected:
  // Leaves a project with one button, Adorio1 at 20,20,220,60, and 2 as the next number; the texts
  // and numbers that the tests below replace depend on this start.
  void SetUp() override {
    HostCommands::SetUp();
    Run("new " + project_);
    Run("add " + project_);
  }

  void ExpectOneLineError(const std::string& command, const std::string& wording) const {
    Result result = Run(command);
    EXPECT_EQ(result.status, 1) << command;
    EXPECT_EQ(result.out, "") << command;
    EXPECT_EQ(LineCount(result.err), 1) << command << ": " << result.err;
    EXPECT_NE(result.err.find(wording), std::string::npos) << command << ": " << result.err;
  }
};

TEST_F(ProjectSafety, DamagedRecordIsOneLineForEveryCommand) {
  // The record ends inside its first text: the object's own loading fails.
  Write(project_, WithFirstRecord(Slurp(project_), "30", std::string(30, '\x01') + "\n"));
  for (std::string command : {"html", "css", "head", "show", "set"}) {
    std::string extra = command == "set" ? " Bold=1" : "";
    ExpectOneLineError(command + " " + project_ + " Adorio1" + extra, "a saved record is damaged: Adorio1");
  }
  ExpectOneLineError("publish " + project_ + " '" + (dir_ / "published").string() + "'",
                     "a saved record is damaged: Adorio1");
  ExpectOneLineError("show " + project_, "a saved record is damaged: Adorio1");
}

TEST_F(ProjectSafety, RecordSizeIsCheckedBeforeItIsRead) {
  std::string project = Slurp(project_);
  for (const char* size :
       {"1000000", "2147483648", "1099511627776", "18446744073709551615", "99999999999999999999999", "-1", "12x"}) {
    Write(project_, WithFirstRecord(project, size, "short\n"));
    ExpectOneLineError("show " + project_, "a saved record is damaged: Adorio1");
  }
}

TEST_F(ProjectSafety, InconsistentHeaderIsRefused) {
  Run("add " + project_);
  std::string project = Slurp(project_);  // next 3 buttons 2
  // The kept part begins with the line feed before the first button line, so a header is passed
  // without one.
  auto with_header = [&](const std::string& header) {
    return "adorio-project 1\n" + header + project.substr(project.find("\nbutton "));
  };
  struct Case {
    std::string content;
    std::string wording;
  };
  // The next number must be above the highest one in use: with Adorio2 present, "next 2" would
  // hand out Adorio2 again. The counts 1 and 3 miss the two buttons present from either side.
  // 99999999999 does not fit 32 bits, so the header itself fails to parse and the comparison with
  // Adorio2 is never reached.
  for (const Case& c : std::vector<Case>{
           {with_header("next 2 buttons 2"), "next element number 2 is not above Adorio2"},
           {with_header("next 0 buttons 2"), "next element number 0 is not above Adorio2"},
           {with_header("next -5 buttons 2"), "next element number -5 is not above Adorio2"},
           {with_header("next 3 buttons 1"), "its header counts 1 button"},
           {with_header("next 99999999999 buttons 2"), "bad header"},
           {with_header("next 3 buttons 3"), "its header counts 3 buttons"},
       }) {
    Write(project_, c.content);
    ExpectOneLineError("show " + project_, c.wording);
    EXPECT_EQ(Slurp(project_), c.content) << "never repaired behind the user's back";
  }
  std::string twice = project;
  std::size_t second = twice.find("button Adorio2 2");
  // Both texts are 16 characters long, so the rectangle, size and record behind them stay as they
  // were. Header and count still agree with the file, which leaves the repeated id as the reason
  // to refuse.
  twice.replace(second, 16, "button Adorio1 1");
  Write(project_, twice);
  ExpectOneLineError("show " + project_, "Adorio1 twice");
}

// The button line of the one button replaced, its record kept.
std::string WithButtonLine(const std::string& project, const std::string& line) {
  // `line` supplies the fields from the word "button" to the bottom edge; the old SIZE and all
  // that follows are put back behind it, so the record still loads and the changed fields alone
  // are tested.
  std::size_t start = project.find("\nbutton ") + 1;
  std::size_t end = project.find('\n', start);
  std::size_t size_at = project.rfind(' ', end) + 1;
  return project.substr(0, start) + line + " " + project.substr(size_at);
}

TEST_F(ProjectSafety, ElementIdsAndRectanglesThatNoHostWritesAreRefused) {
  std::string project = Slurp(project_);  // next 2 buttons 1, Adorio1 at 20,20,220,60
  struct Case {
    std::string line;
    std::string wording;
  };
  for (const Case& c : std::vector<Case>{
           {"button Adorio2 1 20 20 220 60", "Adorio2 holds the number 1"},
           {"button Adorio01 1 20 20 220 60", "Adorio01 holds the number 1"},
           {"button Adorio-1 -1 20 20 220 60", "Adorio-1 holds the number -1, below 1"},
           {"button Adorio0 0 20 20 220 60", "Adorio0 holds the number 0, below 1"},
           {"button x\"><script>alert(document.domain)</script><b' 1 20 20 220 60", "holds the number 1"},
           {"button Adorio1 1 20 20 30000 60", "Adorio1 lies outside the page"},
           {"button Adorio1 1 -20001 20 220 60", "Adorio1 lies outside the page"},
           {"button Adorio1 1 2147483000 20 2147483600 60", "Adorio1 lies outside the page"},
           {"button Adorio1 1 20 -2147483648 220 2147483647", "Adorio1 lies outside the page"},
           {"button Adorio1 1 220 20 20 60", "Adorio1 lies outside the page"},
       }) {
    std::string content = WithButtonLine(project, c.line);
    Write(project_, content);
    for (std::string command :
         {"show " + project_, "add " + project_, "publish " + project_ + " '" + (dir_ / "out").string() + "'"}) {
      ExpectOneLineError(command, c.wording);
    }
    EXPECT_EQ(Slurp(project_), content) << "never repaired behind the user's back";
    EXPECT_FALSE(fs::exists(dir_ / "out" / "index.html")) << c.line;
  }
  // Two buttons of one number, whatever their ids say.
  Write(project_, project);
  Run("add " + project_);
  std::string two = Slurp(project_);
  two.replace(two.find("button Adorio2 2"), 16, "button Adorio2 1");
  Write(project_, two);
  ExpectOneLineError("add " + project_, "Adorio2 holds the number 1");
  EXPECT_EQ(Slurp(project_), two);
  // The edges a page may have are the ones set takes.
  Write(project_, project);
  ExpectOneLineError("set " + project_ + " Adorio1 Bounds=0,0,20001,10", "Bounds");
}

TEST_F(ProjectSafety, ARecordWithoutItsLineFeedIsToldSo) {
  std::string project = Slurp(project_);
  // Read from the inside out: the start of the button line, then the line feed that ends it, then
  // the last space before that, behind which SIZE stands.
  std::size_t size_at = project.rfind(' ', project.find('\n', project.find("\nbutton ") + 1)) + 1;
  std::string size = project.substr(size_at, project.find('\n', size_at) - size_at);
  // With one button, the last byte of the file is the line feed after its record. Putting "x" in
  // its place keeps the file's length, so the record is complete and its end mark alone is wrong.
  Write(project_, project.substr(0, project.size() - 1) + "x");
  ExpectOneLineError("show " + project_, "its record of " + size + " bytes is not followed by a line feed");
}

TEST_F(ProjectSafety, ButtonsBeyondTheFirstColumnStayOnThePage) {
  // 332 buttons, each a copy of the first under its own number.
  std::string project = Slurp(project_);
  std::string button = project.substr(project.find("\nbutton ") + 1);
  std::string buttons;
  for (int i = 1; i <= 332; ++i) {
    std::string number = std::to_string(i);
    // Cuts the 16 characters of "button Adorio1 1" and keeps the rest from the space before the
    // rectangle on. For i = 12 the line starts "button Adorio12 12 20 20 220 60". The copies share
    // one rectangle, so the place of a new button can't be found by looking below the others.
    buttons += "button Adorio" + number + " " + number + button.substr(std::string("button Adorio1 1").size());
  }
  Write(project_, "adorio-project 1\nnext 333 buttons 332\n" + buttons);
  // Buttons stand 60 apart, 40 high with a gap of 20. After 332 of them the top is 20 + 332 * 60 =
  // 19940 and the bottom 19980. The one after that would reach from 20000 to 20040, so it starts
  // again at top 20, 220 further right.
  ASSERT_EQ(Run("add " + project_).out, "Adorio333\n");
  ASSERT_EQ(Run("add " + project_).out, "Adorio334\n");
  // Down the page while the column has room, then at the top of the next column.
  EXPECT_NE(Run("show " + project_ + " Adorio333").out.find("Bounds=20,19940,220,19980\n"), std::string::npos);
  EXPECT_NE(Run("show " + project_ + " Adorio334").out.find("Bounds=240,20,440,60\n"), std::string::npos);
}

TEST_F(ProjectSafety, LastElementNumberIsNotExceeded) {
  std::string project = Slurp(project_);
  // 2147483647 is the largest 32-bit number; handing it out would leave no higher one to store as
  // the next.
  Write(project_, "adorio-project 1\nnext 2147483647 buttons 1" + project.substr(project.find("\nbutton ")));
  std::string before = Slurp(project_);
  ExpectOneLineError("add " + project_, "every element number is used");
  EXPECT_EQ(Slurp(project_), before);
}

TEST_F(ProjectSafety, EveryNumberIsRangeChecked) {
  std::string before = Slurp(project_);
  for (std::string value : {"Bounds=99999999999,0,0,0", "Bounds=0,0,0,99999999999", "Bounds=0,0,-1,10",
                            "Bounds=1,2,3,4x", "FontSize=99999999999", "FontSize=0", "Padding=-1",
                            "IconSize=2147483648", "Alignment=3", "Bold=2", "DisplayMode=-1"}) {
    ExpectOneLineError("set " + project_ + " Adorio1 " + value, value.substr(0, value.find('=')));
    EXPECT_EQ(Slurp(project_), before) << value;
  }
}

TEST_F(ProjectSafety, ConcurrentEditsAreAllKept) {
  constexpr int kButtons = 20, kRounds = 4;
  // Starts at 1 because SetUp has already added the first button.
  for (int i = 1; i < kButtons; ++i) Run("add " + project_);
  for (int round = 0; round < kRounds; ++round) {
    std::string script;
    for (int i = 1; i <= kButtons; ++i) {
      std::string label = "LikesText=r" + std::to_string(round) + "b" + std::to_string(i);
      // Each edit runs in its own background process on the same project file. A plain "wait" does
      // not report how those jobs ended, so a failing one prints "failed" for the check below.
      script += "(" + std::string(ADORIO_HOST) + " set " + project_ + " Adorio" + std::to_string(i) + " " + label +
                " || echo failed) &\n";
    }
    // The stream is a temporary, closed at the end of the statement, so the script is complete on
    // disk before the shell reads it.
    std::ofstream(dir_ / "edits.sh") << script << "wait\n";
    Result edits = Shell("sh '" + (dir_ / "edits.sh").string() + "'");
    ASSERT_EQ(edits.out.find("failed"), std::string::npos) << edits.err;
    Result show = Run("show " + project_);
    ASSERT_EQ(show.status, 0) << show.err;
    for (int i = 1; i <= kButtons; ++i) {
      std::string expected = "[Adorio" + std::to_string(i) + "]\n";
      std::size_t section = show.out.find(expected);
      ASSERT_NE(section, std::string::npos) << show.out;
      // The label carries round and button, so an edit lost to another process shows up as the
      // text of an earlier round. The line feed at its end keeps b1 from matching b12.
      std::string label = "LikesText=r" + std::to_string(round) + "b" + std::to_string(i) + "\n";
      EXPECT_NE(show.out.find(label, section), std::string::npos) << "round " << round << ": " << label;
    }
  }
  // After 80 competing edits the lock file may stay, but a temporary file from a save may not.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "site.prj" || name == "site.prj.lock" || name == "edits.sh" || name == "out" || name == "err")
        << "left behind: " << name;
  }
}

TEST_F(ProjectSafety, PlantedNamesAreNeverWrittenThrough) {
  fs::path victim = dir_ / "victim";
  Write(victim, "keep me");
  // Names a save might use beside the project.
  fs::create_symlink(victim, project_ + ".saving");
  fs::create_directory(project_ + ".tmp");
  fs::create_symlink(victim, project_ + ".new");
  // The save has to succeed although these names are taken, and must neither write through the
  // links nor clear the directory away.
  Result set = Run("set " + project_ + " Adorio1 LikesText=Safe");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(Slurp(victim), "keep me");
  EXPECT_TRUE(fs::is_directory(project_ + ".tmp"));
  EXPECT_NE(Run("show " + project_ + " Adorio1").out.find("LikesText=Safe\n"), std::string::npos);

  // A planted lock file is refused, not followed.
  fs::remove(project_ + ".lock");
  fs::create_symlink(victim, project_ + ".lock");
  ExpectOneLineError("set " + project_ + " Adorio1 LikesText=Unsafe", "lock");
  EXPECT_EQ(Slurp(victim), "keep me");
}

TEST_F(ProjectSafety, ProjectThatIsALinkIsSavedIntoItsTarget) {
  fs::create_directory(dir_ / "real");
  fs::path target = dir_ / "real" / "site.prj";
  fs::rename(project_, target);
  fs::path link = dir_ / "link.prj";
  // The link's target is relative, so it has to be resolved from the folder the link is in and not
  // from the working directory.
  fs::create_symlink(fs::path("real") / "site.prj", link);
  Result set = Run("set " + link.string() + " Adorio1 LikesText=Linked");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_TRUE(fs::is_symlink(link));
  // Texts are stored as two bytes per character. The length 12, for the six letters of "Linked",
  // is passed because the search text would otherwise end at its first zero byte.
  EXPECT_NE(Slurp(target).find("L\0i\0n\0k\0e\0d\0", 0, 12), std::string::npos);
  EXPECT_EQ(Run("add " + link.string()).out, "Adorio2\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

// A lock file removed while held (the designer closing its project) and
// made anew: who waited on the old one must lock the new one, or two would
// hold "the" lock at once.
TEST_F(ProjectSafety, AWaiterOnARemovedLockFileLocksTheOneThatHasTheName) {
  const std::string lock = project_ + ".lock";
  // Held through a pointer so that the lock can be released at a chosen moment, after the file has
  // lost its name.
  auto held = std::make_unique<host::FileLock>(lock);
  bool named_while_held = false;
  std::thread waiter([&] {
    host::FileLock mine(lock);
    // Runs once the waiter has its lock. Had it locked the removed file, nothing would stand under
    // the name and this would be false.
    named_while_held = fs::exists(lock);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the waiter has the old file open
  ASSERT_EQ(unlink(lock.c_str()), 0);
  held.reset();
  // Joining before the flag is read also makes the waiter's write to this plain bool visible here.
  waiter.join();
  EXPECT_TRUE(named_while_held);
}

TEST_F(ProjectSafety, ClosingAProjectRemovesItsLockFileWhenNobodyHoldsIt) {
  ASSERT_EQ(Run("add " + project_).status, 0);
  ASSERT_TRUE(fs::exists(project_ + ".lock"));
  host::RemoveProjectLock(project_);
  EXPECT_FALSE(fs::exists(project_ + ".lock"));
  host::RemoveProjectLock(project_);  // nothing to remove
  EXPECT_FALSE(fs::exists(project_ + ".lock"));
}

}  // namespace
