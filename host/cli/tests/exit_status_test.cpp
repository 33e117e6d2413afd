// The exit status, as Unix tools give it: 0 for success, 2 for a command
// line that is not one, 1 for a failure of what it asked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/system/tests/host_fixture.h"

namespace {

class ExitStatus : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    Run("new " + project_);
    Run("add " + project_);
  }
  std::string Filled(std::string words) const {
    for (std::size_t at; (at = words.find("PROJECT")) != std::string::npos;) words.replace(at, 7, project_);
    for (std::size_t at; (at = words.find("DIR")) != std::string::npos;) words.replace(at, 3, dir_.string());
    return words;
  }
};

TEST_F(ExitStatus, TwoForAUsageErrorOneForAFailure) {
  struct Case {
    const char* command;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"help", 0},
           {"--version", 0},
           {"show PROJECT Adorio1", 0},
           {"frobnicate", 2},                    // no such command
           {"show", 2},                          // an operand missing
           {"show PROJECT Adorio1 Adorio2", 2},  // one too many
           {"demo --port 0", 2},                 // a malformed value
           {"counts PROJECT DIR --reset", 2},    // options that do not go together
           {"show PROJECT Adorio9", 1},          // a missing button
           {"set PROJECT Adorio9 LikesText=x", 1},
           {"show DIR/nowhere.prj", 1},            // an unreadable file
           {"show DIR", 1},                        // a folder for a file
           {"--library DIR/nowhere.pwx info", 1},  // a library that cannot load
           {"set PROJECT Adorio1 Bold=maybe", 1},  // a value the property cannot take
       }) {
    Result result = Run(Filled(c.command));
    EXPECT_EQ(result.status, c.status) << c.command << ": " << result.err;
    if (c.status != 0) {
      EXPECT_EQ(result.err.rfind("adorio-host: ", 0), 0u) << c.command << ": " << result.err;
    }
  }
}

// A disk that is full: /dev/full takes no byte.
TEST_F(ExitStatus, OneWhenTheDiskIsFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Result result = Run("css " + project_ + " Adorio1 >/dev/full");
  EXPECT_EQ(result.status, 1) << result.err;
}

}  // namespace
