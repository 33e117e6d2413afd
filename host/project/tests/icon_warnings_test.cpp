// A font library the objects cannot draw from, told as the command line adds, previews and publishes.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/system/tests/host_fixture.h"

namespace {

namespace fs = std::filesystem;

// A copy of the font library whose Ionicons file was cut short, as a download broken off leaves it.
class DamagedFont : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    fontlib_ = dir_ / "fontlib";
    font_ = fontlib_ / "libraries" / "Ionicons" / "ionicons.ttf";
    fs::copy(ADORIO_FONTLIB, fontlib_, fs::copy_options::recursive);
    fs::resize_file(font_, 20000);
    ASSERT_EQ(Run(With("new " + project_)).status, 0);
  }
  std::string With(const std::string& command) const { return "--fontlib '" + fontlib_.string() + "' " + command; }

  fs::path fontlib_;
  fs::path font_;
};

std::string Warning(const fs::path& font) {
  return "adorio-host: warning: Adorio1: the icon font " + font.string() +
         " holds no outline of \"heart\" (damaged?): the button shows no icon\n";
}

TEST_F(DamagedFont, AddWarnsNamingTheFontFile) {
  Result added = Run(With("add " + project_ + " IconLibrary=Ionicons IconName=heart"));
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "Adorio1\n");
  EXPECT_EQ(added.err, Warning(font_));
  Result sound = Run("add " + project_ + " IconLibrary=Ionicons IconName=heart");  // the build's own font library
  EXPECT_EQ(sound.err, "");
}

// The page published says so too: its button shows no icon there either (the preview's test is a window test).
TEST_F(DamagedFont, PublishWarns) {
  ASSERT_EQ(Run(With("add " + project_ + " IconLibrary=Ionicons IconName=heart")).status, 0);
  Result published = Run(With("publish " + project_ + " '" + (dir_ / "site").string() + "'"));
  EXPECT_EQ(published.status, 0) << published.err;
  EXPECT_EQ(published.err, Warning(font_));
}

}  // namespace
