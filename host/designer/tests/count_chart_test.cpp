// The counts as a bar chart: from the command line as a picture, and in the
// designer's View > Counts window.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>

#include "host/project/project_file.h"
#include "host/system/tests/host_fixture.h"

namespace host {
namespace {

class CountChart : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    wxImage::AddHandler(new wxPNGHandler);
    Run("new " + project_);
    Run("add " + project_ + " LikesText=Hearts");
    Run("add " + project_ + " LikesText=Stars");
    Run("add " + project_);
    std::filesystem::create_directories(dir_ / "site");
    std::ofstream(dir_ / "site" / "adorio_db.txt", std::ios::binary) << "Adorio1,40\r\nAdorio2,10\r\n";
  }

  // How far right the bar of each row reaches, in the bar colour.
  static std::vector<int> BarEnds(const wxImage& image) {
    std::vector<int> ends;
    int last_row = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
      int end = 0;
      for (int x = 0; x < image.GetWidth(); ++x) {
        const unsigned char* p = image.GetData() + 3 * (y * image.GetWidth() + x);
        if (p[0] == 0xD0 && p[1] == 0x10 && p[2] == 0x4C) end = x + 1;
      }
      if (end > 0 && (ends.empty() || y != last_row + 1)) ends.push_back(end);
      if (end > 0) last_row = y;
    }
    return ends;
  }
};

TEST_F(CountChart, TheCommandLineWritesItAsAPicture) {
  const std::string png = (dir_ / "chart.png").string();
  Result made = Run("counts " + project_ + " '" + (dir_ / "site").string() + "' --chart " + png, "env -u DISPLAY");
  ASSERT_EQ(made.status, 0) << made.err;
  wxImage image;
  ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(image.GetWidth(), 720);
  // Two bars, the first four times as long as the second (from the same left edge); no bar for 0.
  const std::vector<int> ends = BarEnds(image);
  ASSERT_EQ(ends.size(), 2u);
  const int left = 16 + 240;
  EXPECT_NEAR(static_cast<double>(ends[0] - left) / (ends[1] - left), 4.0, 0.1);
  EXPECT_EQ(Run("counts " + project_ + " '" + (dir_ / "site").string() + "' --chart").status, 2);
}

// A label too long for its column is cut before the bars begin, and its start still shows.
TEST_F(CountChart, ALongLabelStopsShortOfTheBars) {
  Run("add " + project_ + " LikesText=" + std::string(300, 'W'));
  const std::string png = (dir_ / "chart.png").string();
  Result made = Run("counts " + project_ + " '" + (dir_ / "site").string() + "' --chart " + png, "env -u DISPLAY");
  ASSERT_EQ(made.status, 0) << made.err;
  wxImage image;
  ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
  const int bars_left = 16 + 240, row_top = 16 + 4 * 28;
  auto inked = [&](int from_x, int to_x) {
    for (int y = row_top; y < row_top + 28; ++y) {
      for (int x = from_x; x < to_x; ++x) {
        const unsigned char* p = image.GetData() + 3 * (y * image.GetWidth() + x);
        if (p[0] < 0xF0 || p[1] < 0xF0 || p[2] < 0xF0) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(16, 16 + 100));
  EXPECT_FALSE(inked(bars_left - 4, bars_left));
}

// Rows of 28 pixels would make a picture taller than cairo draws; it holds the
// first rows and tells how many more there are, and the command says so.
TEST_F(CountChart, APageOfManyButtonsIsChartedUpToThePicturesLimit) {
  Project page = LoadProject(project_);
  const PlacedButton first = page.buttons[0];
  page.buttons.clear();
  for (std::int32_t i = 1; i <= 1300; ++i) {
    PlacedButton button = first;
    button.id = i;
    button.element_id = "Adorio" + std::to_string(i);
    button.bounds = {20 + (i / 300) * 220, 20 + (i % 300) * 60, 220 + (i / 300) * 220, 60 + (i % 300) * 60};
    page.buttons.push_back(button);
  }
  page.next_number = 1301;
  SaveProject(page, project_);
  const std::string png = (dir_ / "chart.png").string();
  Result made =
      Run("counts " + project_ + " '" + (dir_ / "site").string() + "' --chart " + png, "timeout 60 env -u DISPLAY");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("the chart shows the first 1167 of 1300 buttons"), std::string::npos) << made.err;
  wxImage image;
  ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
  EXPECT_LE(image.GetHeight(), 32767);
  EXPECT_GE(image.GetHeight(), 16 + 1168 * 28);
  EXPECT_EQ(BarEnds(image).size(), 2u);
}

}  // namespace
}  // namespace host
