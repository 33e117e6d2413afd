// Runs the stand-in host as a user runs it, in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

struct Result {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HostCommands : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps apart the same test run from two checkouts at once.
    dir_ = std::filesystem::temp_directory_path() /
           ("adorio-host-test-" + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    project_ = (dir_ / "site.prj").string();
    // What the host keeps for the user stays in the test's folder.
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // `environment` prefixes the command, as "env -u DISPLAY" does.
  Result Run(const std::string& arguments, const std::string& environment = "") const {
    return Shell(environment + " '" + ADORIO_HOST + "' " + arguments);
  }

  // A shell command line, its output caught in the test's folder.
  Result Shell(const std::string& command) const {
    std::string line = "{ " + command + "; } >'" + (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
    int status = std::system(line.c_str());
    return {WEXITSTATUS(status), Slurp(dir_ / "out"), Slurp(dir_ / "err")};
  }

  std::filesystem::path dir_;
  std::string project_;
};
