// Publishing composes the site once: each button's object is created once a
// publish, whether or not it first looks for files of the user's own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include "host/designer/design_document.h"
#include "host/system/tests/host_fixture.h"

namespace {

class ObjectsPerPublish : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    Run("new " + project_);
    for (int i = 0; i < 3; ++i) Run("add " + project_);
  }

  // How many objects the host created for the command.
  int Created(const std::string& arguments) {
    std::filesystem::remove(Log());
    Result result = Run("--library '" COUNTING_EXTENSION "' --fontlib '" FONT_LIBRARY "' " + arguments,
                        "ADORIO_CREATED_LOG='" + Log() + "'");
    EXPECT_EQ(result.status, 0) << arguments << ": " << result.err;
    return Logged();
  }

  std::string Log() const { return (dir_ / "created.log").string(); }
  int Logged() const {
    const std::string lines = Slurp(Log());
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  }
};

TEST_F(ObjectsPerPublish, OneObjectForEachButton) {
  int site = 0;
  for (const char* options : {"", " --force", " --folders 'js|js'", " --csp", " --store redis://127.0.0.1:6379"}) {
    const std::string folder = (dir_ / ("site" + std::to_string(++site))).string();
    EXPECT_EQ(Created("publish " + project_ + " '" + folder + "'" + options), 3) << options;
  }
}

// The designer looks for files of the user's own, asks, then writes: all on the site it composed once.
TEST_F(ObjectsPerPublish, TheDesignerOpensEachButtonOnceToo) {
  host::ExtensionLibrary library(COUNTING_EXTENSION);
  host::HostSession session(library, {FONT_LIBRARY "/libraries", FONT_LIBRARY "/fontawesome"});
  host::DesignDocument document(session);
  document.Open(project_);
  const std::filesystem::path site = dir_ / "site";
  std::filesystem::create_directories(site);
  Shell("echo mine >'" + (site / "index.html").string() + "'");
  std::vector<std::string> asked;
  setenv("ADORIO_CREATED_LOG", Log().c_str(), 1);
  bool published =
      document.Publish(site.string(), std::nullopt, std::nullopt, [&](const std::vector<std::string>& foreign) {
        asked = foreign;
        return true;
      });
  unsetenv("ADORIO_CREATED_LOG");
  EXPECT_TRUE(published);
  EXPECT_EQ(asked, std::vector<std::string>{"index.html"});
  EXPECT_EQ(Logged(), 3);
}

}  // namespace
