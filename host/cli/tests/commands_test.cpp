// The stand-in host run as a user runs it.
#include <gtest/gtest.h>

#include "host/system/tests/host_fixture.h"

namespace {

TEST_F(HostCommands, InfoTellsWhatTheLibraryExportsAndWhereItIs) {
  const std::string build = std::filesystem::canonical(ADORIO_HOST).parent_path().string();
  Result info = Run("info");
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out,
            "description: A stand-alone liking system that requires no database.\n"
            "toolbar text: Adorio\n"
            "version: 11\n"
            "toolbar bitmap: 16x16, 24 bits per pixel\n"
            "library: " +
                build +
                "/adorio.pwx\n"
                "font library: " +
                build + "/fontlib\n");
}

// Adds one plain button and one with properties, then checks the first through its raw record and
// the second through show.
TEST_F(HostCommands, PlacesButtonsAndSavesTheirRecords) {
  ASSERT_EQ(Run("new " + project_).status, 0);
  Result first = Run("add " + project_);
  EXPECT_EQ(first.out, "Adorio1\n");
  // The double quotes are needed because this value contains an apostrophe.
  Result second = Run("add " + project_ + " \"LikesText=J'aime\" 'IconName=thumbs-up' TextColor=#123456 Bold=1");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, "Adorio2\n");

  Result record = Run("record " + project_ + " Adorio1");
  // Sixteen bytes at three characters each make 48. Read as little-endian 32-bit numbers they are
  // 100, 1 and twice 255, the last two being the default colours #FF0000 with red in the low byte.
  EXPECT_EQ(record.out.substr(0, 48), "64 00 00 00 01 00 00 00 FF 00 00 00 FF 00 00 00\n");

  Result show = Run("show " + project_ + " Adorio2");
  EXPECT_NE(show.out.find("\nID=2\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("\nTextColor=#123456\n"), std::string::npos);
  EXPECT_NE(show.out.find("\nLikesText=J'aime\n"), std::string::npos);
  EXPECT_NE(show.out.find("\nIconName=thumbs-up\n"), std::string::npos);
  EXPECT_NE(show.out.find("\nBold=1\n"), std::string::npos);
  // This property was not given to add, so it must show its default.
  EXPECT_NE(show.out.find("\nIconLibrary=Font Awesome\n"), std::string::npos);
}

TEST_F(HostCommands, OutputNamesTheElement) {
  Run("new " + project_);
  Run("add " + project_);
  Run("set " + project_ + " Adorio1 FontSize=12 Alignment=1 IconColor=#00FF00 'ThankyouText=Merci!'");
  Result css = Run("css " + project_ + " Adorio1");
  EXPECT_EQ(css.status, 0) << css.err;
  // The lines end in CR LF, and both characters count towards the 22 compared.
  EXPECT_EQ(css.out.substr(0, 22), "#Adorio1 *\r\n{\r\n   box-");
  EXPECT_NE(css.out.find("   justify-content: center;\r\n   color: #000000;\r\n"), std::string::npos);
  // Twelve points at 96 pixels to 72 points are 12 * 96 / 72 = 16 pixels.
  EXPECT_NE(css.out.find("   font-size: 16px;\r\n"), std::string::npos);
  EXPECT_NE(css.out.find("#Adorio1 .icon{\r\n   color: #00FF00;\r\n"), std::string::npos);
  // The marker for the element's name must have been replaced everywhere.
  EXPECT_EQ(css.out.find("$ID$"), std::string::npos);

  Result head = Run("head " + project_ + " Adorio1");
  EXPECT_NE(head.out.find("      id: 'Adorio1',\r\n"), std::string::npos) << head.out;
  EXPECT_NE(head.out.find("      thankyouText: 'Merci!',\r\n"), std::string::npos);

  Result html = Run("html " + project_ + " Adorio1");
  EXPECT_EQ(html.out.substr(0, 20), "<div id=\"Adorio1\">\r\n");
}

// Checks the shape of the drawn icon instead of its exact path: the outline's extent and the
// position of its lowest point.
TEST_F(HostCommands, DefaultButtonCarriesTheHeartFromTheFontLibrary) {
  Run("new " + project_);
  Run("add " + project_);
  std::string html = Run("html " + project_ + " Adorio1").out;
  std::size_t data = html.find("<path d=\"M");
  ASSERT_NE(data, std::string::npos) << html;
  // The nine characters skipped are <path d=\" up to and including the quote; the text then runs
  // to the closing quote.
  std::istringstream path(html.substr(data + 9, html.find('"', data + 9) - data - 9));
  // The Font Awesome heart fills the 1024 box across, and its tip is its lowest point, midway.
  int min_x = 1024, max_x = 0, tip_y = -1, tip_left = 0, tip_right = 0;
  for (std::string word; path >> word;) {
    // A word may carry a path command before its x, as in M512; without the letter the rest reads
    // as a number, and y follows in the stream.
    if (std::isalpha(static_cast<unsigned char>(word[0]))) word.erase(0, 1);
    int x = std::stoi(word), y = 0;
    path >> y;
    path.ignore(1);  // the comma between the points of a curve
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    // In SVG y grows downwards, so the greatest y is the lowest point. A new lowest point restarts
    // the tip, and points at the same height widen it: a flat tip from 500 to 524 has its middle
    // at 512.
    if (y > tip_y) tip_y = y, tip_left = tip_right = x;
    if (y == tip_y) tip_left = std::min(tip_left, x), tip_right = std::max(tip_right, x);
  }
  EXPECT_EQ(min_x, 0);
  EXPECT_NEAR(max_x, 1024, 2);
  EXPECT_NEAR((tip_left + tip_right) / 2, 512, 2);
  // An icon that cannot be found still leaves the path element in the page, with no data.
  Run("set " + project_ + " Adorio1 IconName=no-such-icon");
  EXPECT_NE(Run("html " + project_ + " Adorio1").out.find("<path d=\"\"/>"), std::string::npos);
}

TEST_F(HostCommands, RemovedButtonIsGone) {
  Run("new " + project_);
  Run("add " + project_);
  Run("add " + project_);
  EXPECT_EQ(Run("remove " + project_ + " Adorio1").status, 0);
  Result show = Run("show " + project_);
  EXPECT_EQ(show.out.find("[Adorio1]"), std::string::npos);
  EXPECT_NE(show.out.find("[Adorio2]"), std::string::npos);
  // One button is left at this point, so a name made from the number of buttons would be Adorio2 a
  // second time.
  EXPECT_EQ(Run("add " + project_).out, "Adorio3\n") << "element ids are never reused";
}

// A command line that is not one exits with 2, a failure of what it asked for with 1.
TEST_F(HostCommands, ErrorsExitNonZeroAndLeaveTheProjectAlone) {
  Run("new " + project_);
  Run("add " + project_);
  std::string before = Slurp(project_);
  struct Case {
    std::string command;
    int status;
  };
  for (const Case& bad : std::vector<Case>{{"set " + project_ + " Adorio1 FontSize=big", 1},
                                           {"set " + project_ + " Adorio1 NoSuchName=1", 1},
                                           {"set " + project_ + " Adorio1 IconColor=#12345", 1},
                                           {"set " + project_ + " Adorio1 FontSize=99999999999", 1},
                                           {"set " + project_ + " Adorio9 FontSize=12", 1},
                                           {"set " + project_ + " Adorio1 LikesText", 1},
                                           {"set " + project_ + " Adorio1 Bounds=1,2,3", 1},
                                           {"remove " + project_ + " Adorio7", 1},
                                           {"new " + project_, 1},
                                           {"css " + (dir_ / "missing.prj").string() + " Adorio1", 1},
                                           {"add " + (dir_ / "missing.prj").string(), 1},
                                           {"frobnicate", 2},
                                           {"", 2},
                                           {"--library /nowhere.pwx info", 1}}) {
    Result result = Run(bad.command);
    EXPECT_EQ(result.status, bad.status) << bad.command;
    EXPECT_EQ(result.err.rfind("adorio-host: ", 0), 0u) << bad.command << ": " << result.err;
    EXPECT_EQ(Slurp(project_), before) << bad.command;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.prj.lock"));
}

}  // namespace
