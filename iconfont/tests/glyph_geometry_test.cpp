// The path data of every glyph of the real Font Awesome and Material Icons
// fonts, rasterised, against FreeType's own rendering of the same glyph.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "iconfont/builtin_tables.h"
#include "iconfont/icon_svg.h"
#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::TestFolder;

constexpr double kBox = 1024;
constexpr double kLayoutBox = 1000;
// The canvas shows path units -512 to 1536 on both axes, a pixel to four
// units: room for glyphs that are not centred or stick out of the box.
constexpr double kMargin = 512;
constexpr double kPixelsPerUnit = 0.25;
constexpr unsigned kCanvasSize = 512;

const std::filesystem::path kPackages = ADORIO_ICON_FONT_PACKAGES;

// Whole units as the conversion writes them: halves upward.
double Whole(double value) { return std::floor(value + 0.5); }

// Path units (Y down) to 26.6 canvas units (Y up, as FreeType's outlines).
FT_Vector ToCanvas(double x, double y) {
  return {static_cast<FT_Pos>((x + kMargin) * kPixelsPerUnit * 64),
          static_cast<FT_Pos>((kBox + kMargin - y) * kPixelsPerUnit * 64)};
}

using Raster = std::vector<unsigned char>;

Raster Render(FT_Library library, FT_Outline& outline) {
  Raster coverage(kCanvasSize * kCanvasSize);
  FT_Bitmap bitmap{};
  bitmap.rows = bitmap.width = kCanvasSize;
  bitmap.pitch = static_cast<int>(kCanvasSize);
  bitmap.buffer = coverage.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Raster_Params params{};
  params.target = &bitmap;
  params.flags = FT_RASTER_FLAG_AA;
  EXPECT_EQ(FT_Outline_Render(library, &outline, &params), 0);
  return coverage;
}

// Sum of the smaller coverage over sum of the larger one.
double Overlap(const Raster& a, const Raster& b) {
  double both = 0, either = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    both += std::min(a[i], b[i]);
    either += std::max(a[i], b[i]);
  }
  return either == 0 ? 1 : both / either;
}

// An outline built from path data: every "M" starts a contour, which
// FreeType closes by itself; "C" gives two cubic control points.
class PathOutline {
 public:
  explicit PathOutline(const std::u16string& data) {
    std::istringstream in(std::string(data.begin(), data.end()));
    char command = 0;
    while (in >> command) {
      if (command == 'Z') continue;
      if (command == 'M' && !points_.empty()) ends_.push_back(static_cast<short>(points_.size() - 1));
      int count = command == 'C' ? 3 : 1;
      for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        in >> x >> y;
        in.ignore(1, ',');
        points_.push_back(ToCanvas(x, y));
        tags_.push_back(i + 1 < count ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON);
      }
    }
    if (!points_.empty()) ends_.push_back(static_cast<short>(points_.size() - 1));
    outline_.n_points = static_cast<short>(points_.size());
    outline_.n_contours = static_cast<short>(ends_.size());
    outline_.points = points_.data();
    outline_.tags = tags_.data();
    outline_.contours = ends_.data();
  }

  FT_Outline& Get() { return outline_; }

 private:
  std::vector<FT_Vector> points_;
  std::vector<char> tags_;
  std::vector<short> ends_;
  FT_Outline outline_{};
};

// Bounds, Y down, of an outline's points once each quadratic segment is the
// cubic with control points two thirds of the way to the quadratic's one.
struct Bounds {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;

  void Add(double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, -y), bottom = std::max(bottom, -y);
  }
};

struct BoundsWalk {
  Bounds bounds;
  FT_Vector current{};

  static BoundsWalk& Of(void* user) { return *static_cast<BoundsWalk*>(user); }
  void To(const FT_Vector& v) {
    bounds.Add(v.x / 64.0, v.y / 64.0);
    current = v;
  }
  static int Move(const FT_Vector* to, void* user) { return Of(user).To(*to), 0; }
  static int Conic(const FT_Vector* c, const FT_Vector* to, void* user) {
    BoundsWalk& walk = Of(user);
    for (const FT_Vector* end : {static_cast<const FT_Vector*>(&walk.current), to}) {
      walk.bounds.Add((end->x + 2.0 * (c->x - end->x) / 3) / 64.0, (end->y + 2.0 * (c->y - end->y) / 3) / 64.0);
    }
    return walk.To(*to), 0;
  }
  static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    BoundsWalk& walk = Of(user);
    walk.To(*c1), walk.To(*c2);
    return walk.To(*to), 0;
  }
};

Bounds CubicBounds(FT_Outline& outline) {
  static constexpr FT_Outline_Funcs kWalk = {
      &BoundsWalk::Move, &BoundsWalk::Move, &BoundsWalk::Conic, &BoundsWalk::Cubic, 0, 0};
  BoundsWalk walk;
  FT_Outline_Decompose(&outline, &kWalk, &walk);
  return walk.bounds;
}

class GlyphGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
  void TearDown() override { FT_Done_FreeType(library_); }

  // FreeType's unhinted glyph at an em of 1024, turned Y down and moved as
  // the conversion describes: set as a line centred in the layout box, the
  // bounds of its points as cubic segments, in whole units, moved to the
  // origin, then centred when narrower than the box.
  Raster Reference(FT_Face face, char16_t code) {
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    double units = kBox / face->units_per_EM;
    double pen_x = (kLayoutBox - face->glyph->linearHoriAdvance / 65536.0) / 2;
    double baseline = (kLayoutBox - units * (face->ascender - face->descender)) / 2 + units * face->ascender;
    FT_Outline& outline = face->glyph->outline;
    Bounds bounds = CubicBounds(outline);
    double left = Whole(pen_x + bounds.left), top = Whole(baseline + bounds.top);
    double width = Whole(pen_x + bounds.right) - left;
    double height = Whole(baseline + bounds.bottom) - top;
    double dx = width < kBox ? Whole((kBox - width) / 2) : 0;
    double dy = width < kBox ? Whole((kBox - height) / 2) : 0;
    for (FT_Vector& point : std::span(outline.points, outline.n_points)) {
      point = ToCanvas(pen_x + point.x / 64.0 - left + dx, baseline - point.y / 64.0 - top + dy);
    }
    // Turning Y down reverses every contour; the non-zero fill does not mind.
    return Render(library_, outline);
  }

  void CompareAll(const std::filesystem::path& font_file, const platform::Text& library,
                  std::span<const NamedCodePoint> table, const Folders& folders) {
    ASSERT_TRUE(std::filesystem::exists(font_file)) << font_file << " is missing: run npm ci";
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library_, font_file.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kBox)), 0);
    for (const NamedCodePoint& row : table) {
      std::u16string data = GetIconSVG(folders, library, platform::Text(row.name));
      ASSERT_FALSE(data.empty()) << platform::ToUtf8(row.name);
      PathOutline ours(data);
      EXPECT_GE(Overlap(Render(library_, ours.Get()), Reference(face, row.code)), 0.98) << platform::ToUtf8(row.name);
    }
    FT_Done_Face(face);
  }

  FT_Library library_ = nullptr;
};

TEST_F(GlyphGeometryTest, FontAwesome) {
  std::filesystem::path fonts = kPackages / "font-awesome/fonts";
  CompareAll(fonts / "fontawesome-webfont.ttf", u"Font Awesome", kFontAwesomeTable,
             {{}, platform::FromUtf8(fonts.string()) + u"/"});
}

TEST_F(GlyphGeometryTest, MaterialIcons) {
  std::filesystem::path font = kPackages / "material-design-icons-iconfont/dist/fonts/MaterialIcons-Regular.ttf";
  TestFolder folder;
  if (std::filesystem::exists(font)) folder.CopyFile(font, "Material Icons/MaterialIcons-Regular.ttf");
  CompareAll(font, u"Material Icons", kMaterialIconsTable, {folder.Text(), {}});
}

}  // namespace
}  // namespace iconfont
