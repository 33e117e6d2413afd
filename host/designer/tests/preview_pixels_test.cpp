// `adorio-host preview` draws what the recording context says the preview
// draws: icon pixels in IconColor inside the icon square, text pixels in
// TextColor inside the label's box (IconSize right of the button's box), and
// nothing anywhere else on the white page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "host/project/host_session.h"
#include "host/project/property_assignment.h"
#include "host/system/tests/host_fixture.h"
#include "platform/application_fonts.h"
#include "platform/testing/recording_device_context.h"

namespace host {
namespace {

struct Zone {
  platform::RECT label;  // where the label may paint
  platform::RECT icon;   // where the icon may paint; empty when no icon is drawn
  int slack;             // pixels the real text measure may place the group off the recorded one
};

bool Inside(const platform::RECT& r, int x, int y, int slack = 0) {
  return x >= r.left - slack && x < r.right + slack && y >= r.top && y < r.bottom;
}

// Red icons, blue text: blends with the white page keep their hue.
bool IconTinted(const unsigned char* p) { return p[0] > p[2]; }
bool TextTinted(const unsigned char* p) { return p[2] > p[0]; }
bool Strong(const unsigned char* p) { return std::abs(p[0] - p[2]) > 128; }
bool White(const unsigned char* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

struct PlacedCase {
  std::vector<std::string> assignments;
  // Where a left-aligned group goes, worked out from the box: the label starts
  // IconSize right of the padded box, the icon square is centred on its height.
  std::optional<int> label_left;
  std::optional<std::vector<int>> icon;
};

const std::vector<PlacedCase> kButtons = {
    {{"Bounds=20,20,260,60"}, 44, {{20, 28, 44, 52}}},
    {{"Bounds=20,90,300,140", "IconLibrary=Material Icons", "IconName=favorite", "IconSize=32", "Alignment=1",
      "FontSize=12", "Bold=1"},
     {},
     {}},
    {{"Bounds=20,170,320,210", "IconLibrary=Ionicons", "IconName=thumbsup", "Alignment=2", "Padding=4", "Italic=1"},
     {},
     {}},
    // Centred, wider than its box: shifted left, cut with an ellipsis.
    {{"Bounds=60,240,160,280", "Alignment=1", "LikesText=Likes and many more likes"}, {}, {}},
    // Shorter than the icon: the icon reaches out above and below.
    {{"Bounds=20,320,260,330", "LikesText=Short"}, 44, {{20, 313, 44, 337}}},
    // Padding of half the box: no label, the icon still drawn.
    {{"Bounds=20,370,120,410", "Padding=20"}, 64, {{40, 378, 64, 402}}},
    {{"Bounds=20,440,260,480", "IconName=", "LikesText=No icon"}, 44, {{0, 0, 0, 0}}},
};

class PreviewPixels : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    wxImage::AddHandler(new wxPNGHandler);
    platform::AddApplicationFonts(ADORIO_FONTLIB);
  }

  // The buttons, one band each, in a new project.
  void Place(const std::vector<std::vector<std::string>>& buttons) {
    ASSERT_EQ(Run("new " + project_).status, 0);
    for (const std::vector<std::string>& assignments : buttons) {
      std::string line = "add " + project_ + " IconColor=#FF0000 TextColor=#0000FF";
      for (const std::string& a : assignments) line += " '" + a + "'";
      Result added = Run(line);
      ASSERT_EQ(added.status, 0) << added.err;
    }
  }

  // What the recording context says each button draws.
  std::vector<Zone> Recorded(int dpi) const {
    ExtensionLibrary library(ADORIO_LIBRARY);
    HostSession session(library,
                        {std::string(ADORIO_FONTLIB) + "/libraries", std::string(ADORIO_FONTLIB) + "/fontawesome"});
    std::vector<Zone> zones;
    platform::CStringArray no_folders;
    for (const PlacedButton& button : LoadProject(project_).buttons) {
      auto object = session.Open(button, no_folders);
      platform::RecordingDeviceContext dc(dpi);
      object->Draw(&dc, &button.bounds);
      Zone zone{dc.Drawn().at(0).rect, {}, object->Alignment == 0 ? 0 : 4};
      if (dc.Drawn().size() > 1) zone.icon = dc.Drawn()[1].rect;
      zones.push_back(zone);
    }
    return zones;
  }

  void Check(const std::string& environment, int dpi) {
    const std::string png = (dir_ / "page.png").string();
    Result preview = Run("preview " + project_ + " " + png + " --dpi " + std::to_string(dpi), environment);
    ASSERT_EQ(preview.status, 0) << preview.err;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    // The recording is in page pixels; the picture shows them dpi / 96 times as large.
    std::vector<Zone> zones = Recorded(dpi);
    const double scale = dpi / 96.0;
    auto scaled = [scale](const platform::RECT& r) {
      return platform::RECT{static_cast<int>(std::floor(r.left * scale)), static_cast<int>(std::floor(r.top * scale)),
                            static_cast<int>(std::ceil(r.right * scale)),
                            static_cast<int>(std::ceil(r.bottom * scale))};
    };
    for (std::size_t i = 0; i < zones.size() && i < kButtons.size(); ++i) {
      const platform::RECT& icon = zones[i].icon;
      if (kButtons[i].label_left) {
        EXPECT_EQ(zones[i].label.left, *kButtons[i].label_left) << "button " << i + 1;
      }
      if (kButtons[i].icon) {
        EXPECT_EQ((std::vector<int>{icon.left, icon.top, icon.right, icon.bottom}), *kButtons[i].icon)
            << "button " << i + 1;
      }
    }

    for (Zone& zone : zones) {
      zone.label = scaled(zone.label);
      zone.icon = scaled(zone.icon);
      zone.slack = static_cast<int>(std::ceil(zone.slack * scale));
    }
    std::vector<int> icon_pixels(zones.size()), text_pixels(zones.size());
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        const unsigned char* p = image.GetData() + 3 * (y * image.GetWidth() + x);
        if (White(p)) continue;
        bool placed = false;
        for (std::size_t i = 0; i < zones.size(); ++i) {
          if (IconTinted(p) && Inside(zones[i].icon, x, y, zones[i].slack)) {
            icon_pixels[i] += Strong(p);
            placed = true;
          } else if (TextTinted(p) && Inside(zones[i].label, x, y, zones[i].slack)) {
            text_pixels[i] += Strong(p);
            placed = true;
          }
        }
        EXPECT_TRUE(placed) << "stray pixel at " << x << "," << y << " (" << int(p[0]) << "," << int(p[1]) << ","
                            << int(p[2]) << ")";
        if (!placed) return;
      }
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const bool has_icon = zones[i].icon.right > zones[i].icon.left;
      const bool label_shows = zones[i].label.right > zones[i].label.left && zones[i].label.bottom > zones[i].label.top;
      EXPECT_EQ(icon_pixels[i] > 20, has_icon) << "button " << i + 1 << ": " << icon_pixels[i] << " icon pixels";
      EXPECT_EQ(text_pixels[i] > 20, label_shows) << "button " << i + 1 << ": " << text_pixels[i] << " text pixels";
    }
  }
};

std::vector<std::vector<std::string>> Assignments() {
  std::vector<std::vector<std::string>> all;
  for (const PlacedCase& c : kButtons) all.push_back(c.assignments);
  return all;
}

TEST_F(PreviewPixels, MatchTheRecordingAt96DpiOnItsOwnDisplay) {
  Place(Assignments());
  Check("env -u DISPLAY", 96);  // starts a virtual display of its own
}

TEST_F(PreviewPixels, MatchTheRecordingAt144Dpi) {
  Place(Assignments());
  Check("", 144);
}

TEST_F(PreviewPixels, At144DpiThePageIsOneAndAHalfTimesAsLarge) {
  Place({{"Bounds=10,10,200,50"}, {"Bounds=30,70,150,110"}});
  const std::string at96 = (dir_ / "96.png").string(), at144 = (dir_ / "144.png").string();
  ASSERT_EQ(Run("preview " + project_ + " " + at96).status, 0);
  ASSERT_EQ(Run("preview " + project_ + " " + at144 + " --dpi 144").status, 0);
  wxImage small, large;
  ASSERT_TRUE(small.LoadFile(at96, wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(large.LoadFile(at144, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(small.GetWidth(), 220);
  EXPECT_EQ(large.GetWidth(), 330);
  EXPECT_EQ(large.GetHeight(), 195);
  // The icons cover 2.25 times the pixels.
  auto icon_pixels = [](const wxImage& image) {
    int count = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
      const unsigned char* p = image.GetData() + 3 * i;
      count += IconTinted(p) && Strong(p);
    }
    return count;
  };
  const double ratio = static_cast<double>(icon_pixels(large)) / icon_pixels(small);
  EXPECT_GT(ratio, 2.0);
  EXPECT_LT(ratio, 2.5);
}

TEST_F(PreviewPixels, IconsComeFromTheFontLibrarysOwnFonts) {
  Place({{"Bounds=20,20,260,60"}});
  std::filesystem::create_directories(dir_ / "empty" / "libraries");
  const std::string with = (dir_ / "with.png").string(), without = (dir_ / "without.png").string();
  ASSERT_EQ(Run("preview " + project_ + " " + with).status, 0);
  // Without the font library, and without the machine's own fonts: an icon font installed on the system
  // would otherwise be found by its family name.
  const std::filesystem::path fonts_conf = dir_ / "fonts.conf";
  std::ofstream(fonts_conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir_ / "empty").string()
                            << "</dir><cachedir>" << (dir_ / "fc-cache").string() << "</cachedir></fontconfig>\n";
  ASSERT_EQ(Run("--fontlib '" + (dir_ / "empty").string() + "' preview " + project_ + " " + without,
                "FONTCONFIG_FILE='" + fonts_conf.string() + "'")
                .status,
            0);
  wxImage a, b;
  ASSERT_TRUE(a.LoadFile(with, wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(b.LoadFile(without, wxBITMAP_TYPE_PNG));
  // The heart fills most of its 24 by 24 square; whatever stands in for it without the font does not.
  auto strong_in_square = [](const wxImage& image) {
    int count = 0;
    for (int y = 28; y < 52; ++y) {
      for (int x = 20; x < 44; ++x) count += Strong(image.GetData() + 3 * (y * image.GetWidth() + x));
    }
    return count;
  };
  EXPECT_GT(strong_in_square(a), 24 * 24 / 3);
  EXPECT_LT(strong_in_square(b), 24 * 24 / 3);
}

// A named pipe is never opened for reading: nothing would ever write to it.
// A font file cut short draws no icon: the preview says so, naming the file.
TEST_F(PreviewPixels, ADamagedIconFontIsWarnedAbout) {
  const std::filesystem::path fonts = dir_ / "fontlib";
  std::filesystem::copy(ADORIO_FONTLIB, fonts, std::filesystem::copy_options::recursive);
  const std::filesystem::path font = fonts / "libraries" / "Ionicons" / "ionicons.ttf";
  std::filesystem::resize_file(font, 20000);
  Place({{"IconLibrary=Ionicons", "IconName=heart"}});
  Result preview =
      Run("--fontlib '" + fonts.string() + "' preview " + project_ + " '" + (dir_ / "page.png").string() + "'");
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(preview.err, "adorio-host: warning: Adorio1: the icon font " + font.string() +
                             " holds no outline of \"heart\" (damaged?): the button shows no icon\n");
}

TEST_F(PreviewPixels, APipeNamedLikeAFontOrAProjectHangsNothing) {
  const std::filesystem::path fonts = dir_ / "fontlib";
  std::filesystem::create_directories(fonts / "libraries" / "Piped Icons");
  std::filesystem::create_directories(fonts / "fontawesome");
  ASSERT_EQ(mkfifo((fonts / "libraries" / "Piped Icons" / "icons.ttf").c_str(), 0644), 0);
  Place({{"IconLibrary=Piped Icons", "IconName=A"}});
  const std::string png = (dir_ / "page.png").string();
  Result preview = Run("--fontlib '" + fonts.string() + "' preview " + project_ + " " + png, "timeout 60");
  EXPECT_EQ(preview.status, 0) << preview.err;

  const std::string pipe = (dir_ / "pipe.prj").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  for (std::string command : {"show " + pipe, "add " + pipe, "design " + pipe}) {
    Result result = Run(command, "timeout 60");
    EXPECT_EQ(result.status, 1) << command;
    EXPECT_NE(result.err.find("is not a regular file"), std::string::npos) << command << ": " << result.err;
  }
}

TEST_F(PreviewPixels, ThePageReachesTwentyPixelsBeyondTheButtons) {
  Place({{"Bounds=10,10,200,50"}, {"Bounds=30,70,150,110"}});
  const std::string png = (dir_ / "page.png").string();
  ASSERT_EQ(Run("preview " + project_ + " " + png).status, 0);
  wxImage image;
  ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(image.GetWidth(), 220);
  EXPECT_EQ(image.GetHeight(), 130);
  Result bad = Run("preview " + project_ + " " + png + " --dpi none");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--dpi needs a number"), std::string::npos) << bad.err;

  // A rectangle no page has: a clear error, and the picture already there stays.
  Result set = Run("set " + project_ + " Adorio2 Bounds=30,70,1000000,110");
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("Bounds"), std::string::npos) << set.err;
  std::string project = Slurp(project_);
  project.replace(project.find("button Adorio2 2 30 70 150 110"), 30, "button Adorio2 2 30 70 1000000 110");
  std::ofstream(project_, std::ios::binary) << project;
  Result huge = Run("preview " + project_ + " " + png);
  EXPECT_EQ(huge.status, 1);
  EXPECT_NE(huge.err.find("Adorio2 lies outside the page"), std::string::npos) << huge.err;
  ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(image.GetWidth(), 220);
}

}  // namespace
}  // namespace host
