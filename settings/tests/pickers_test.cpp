// The font list and the icon-name list on their own.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>

#include "iconfont/catalogue.h"
#include "iconfont/family_name.h"
#include "iconfont/glyph_lookup.h"
#include "platform/window/screen_metrics.h"
#include "platform/window/wx_colour.h"
#include "settings/font_combobox.h"
#include "settings/icon_combobox.h"
#include "settings/icon_item_layout.h"
#include "settings/library_glyphs.h"
#include "settings/tests/font_library_fixture.h"
#include "settings/wx_text.h"

namespace settings::tests {
namespace {

TEST(IconItemLayout, ScalesWithTheScreenButNeverBelow96) {
  struct Case {
    int dpi, height, glyph_left, glyph_width, name_left;
  };
  for (Case c :
       {Case{96, 24, 2, 18, 24}, Case{72, 24, 2, 18, 24}, Case{100, 24, 2, 18, 24}, Case{105, 24, 2, 18, 24},
        Case{106, 27, 2, 20, 27}, Case{120, 30, 3, 23, 30}, Case{144, 36, 3, 27, 36}, Case{192, 48, 4, 36, 48}}) {
    IconItemLayout layout = IconItemLayout::AtDpi(c.dpi);
    EXPECT_EQ(layout.item_height, c.height) << c.dpi;
    EXPECT_EQ(layout.glyph_left, c.glyph_left) << c.dpi;
    EXPECT_EQ(layout.glyph_width, c.glyph_width) << c.dpi;
    EXPECT_EQ(layout.name_left, c.name_left) << c.dpi;
  }
}

// The list's drawing callbacks, called as the list calls them.
class DrawnIconList : public CIconComboBox {
 public:
  using CIconComboBox::CIconComboBox;
  using CIconComboBox::OnDrawBackground;
  using CIconComboBox::OnDrawItem;
  using CIconComboBox::OnMeasureItem;
};

// Columns of a drawn entry that hold anything but the background.
struct Drawn {
  wxImage image;
  // The colour the entry should have where nothing is drawn. A pixel that differs from it in the
  // least counts as ink.
  wxColour background;

  wxColour At(int x, int y) const { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); }
  bool ColumnInked(int x) const {
    for (int y = 0; y < image.GetHeight(); ++y) {
      if (At(x, y) != background) return true;
    }
    return false;
  }
  // The first inked column from `from` on, or -1.
  int FirstInked(int from, int to) const {
    // The column `to` is not looked at, so neighbouring ranges can share a bound without
    // overlapping.
    for (int x = from; x < to; ++x) {
      if (ColumnInked(x)) return x;
    }
    return -1;
  }
  // Looks for an exact match, so shades blended at the edges of a letter or glyph do not count.
  bool Holds(const wxColour& colour) const {
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }
};

// Each test makes a list at a chosen resolution, draws one entry into a bitmap and examines its
// pixels. The library folder is made once for the suite, while every test has its own frame, which
// owns the lists created in it.
class IconListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = new FontLibraryFixture(); }
  static void TearDownTestSuite() { delete library_; }
  // The metrics set by ListAt are not tied to the list or the frame, so they are reset here to
  // keep one test's resolution out of the next.
  void TearDown() override {
    platform::SetScreenMetrics(std::nullopt);
    frame_->Destroy();
  }

  // Sets the resolution before creating the list, so that the list is built under it. The tests
  // pick entries by index: 0 is "(none)", 1 is "square", which the library's map names, and 2 is
  // "unknown", which it does not.
  DrawnIconList& ListAt(int dpi) {
    platform::ScreenMetrics metrics = platform::CurrentScreenMetrics();
    metrics.dpi_x = metrics.dpi_y = dpi;
    platform::SetScreenMetrics(metrics);
    auto* list = new DrawnIconList(frame_, wxID_ANY, wxDefaultPosition, wxSize(200, -1));
    list->SetLibrary(u"Adorio Glyphs", library_->Folder());
    // The temporary array lives until the end of the statement, long enough for wxArrayString to
    // copy the three strings.
    list->Append(wxArrayString{3, std::array<wxString, 3>{"(none)", "square", "unknown"}.data()});
    return *list;
  }

  // Paints the background before the item, since the other order would cover the glyph and name.
  // The result carries the background colour that the flags call for, so that ink is judged
  // correctly for selected entries too.
  static Drawn Draw(const DrawnIconList& list, int item, int flags, int height) {
    wxBitmap bitmap(200, height);
    wxMemoryDC dc(bitmap);
    dc.SetFont(list.GetFont());
    const wxRect rect(0, 0, 200, height);
    list.OnDrawBackground(dc, rect, item, flags);
    list.OnDrawItem(dc, rect, item, flags);
    // The bitmap has to be released from the drawing context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    bool selected = flags & wxODCB_PAINTING_SELECTED;
    return {bitmap.ConvertToImage(),
            platform::SysColour(selected ? platform::SysColor::Highlight : platform::SysColor::Window)};
  }

  // A glyph whose ink starts within two pixels of `glyph_left`, nothing from
  // `gap` up to the name, and the name from `name_left` on, where its ink starts.
  static int ExpectGlyphThenName(const Drawn& entry, int glyph_left, int gap, int name_left) {
    // The search stops at `name_left`, so an entry without a glyph gives -1 here and fails the
    // first check instead of taking the name for a glyph.
    int glyph = entry.FirstInked(0, name_left);
    EXPECT_GE(glyph, glyph_left);
    EXPECT_LE(glyph, glyph_left + 2);
    EXPECT_EQ(entry.FirstInked(gap, name_left), -1);
    int name = entry.FirstInked(name_left, 200);
    EXPECT_GE(name, name_left);
    // Handed back so that a caller can also set an upper limit for where the name starts.
    return name;
  }

  static FontLibraryFixture* library_;
  wxFrame* frame_ = new wxFrame(nullptr, wxID_ANY, "Lists");
};

FontLibraryFixture* IconListTest::library_ = nullptr;

TEST_F(IconListTest, At96DotsPerInchTheGlyphAndNameSitAtTheirPlaces) {
  DrawnIconList& list = ListAt(96);
  EXPECT_EQ(list.OnMeasureItem(1), 24);
  Drawn entry = Draw(list, 1, 0, 24);
  // The square glyph fills most of its 18-pixel box from 2 on; the name starts at 24.
  EXPECT_LE(ExpectGlyphThenName(entry, 2, 20, 24), 26);
  // Ink this far right shows that the glyph fills its box and is not just a thin mark at the left
  // edge.
  EXPECT_TRUE(entry.ColumnInked(14));
  EXPECT_TRUE(entry.Holds(platform::SysColour(platform::SysColor::WindowText)));
}

TEST_F(IconListTest, At120DotsPerInchTheLengthsGrow) {
  DrawnIconList& list = ListAt(120);
  EXPECT_EQ(list.OnMeasureItem(1), 30);
  Drawn entry = Draw(list, 1, 0, 30);
  // The glyph box runs from 3 to 3 + 23 = 26, and the name starts at 30, so columns 26 to 29 must
  // stay empty.
  ExpectGlyphThenName(entry, 3, 26, 30);
}

TEST_F(IconListTest, NoneShowsItsNameAndNoGlyph) {
  // The name keeps its place at column 24 even with no glyph before it, so names line up down the
  // list.
  Drawn entry = Draw(ListAt(96), 0, 0, 24);
  EXPECT_EQ(entry.FirstInked(0, 24), -1);
  EXPECT_GE(entry.FirstInked(24, 200), 24);
}

TEST_F(IconListTest, ANameWithoutAGlyphShowsOnlyTheName) {
  Drawn entry = Draw(ListAt(96), 2, 0, 24);
  EXPECT_EQ(entry.FirstInked(0, 24), -1);
  EXPECT_GE(entry.FirstInked(24, 200), 24);
}

TEST_F(IconListTest, ASelectedEntryIsDrawnInTheHighlightColoursGlyphIncluded) {
  Drawn entry = Draw(ListAt(96), 1, wxODCB_PAINTING_SELECTED, 24);
  EXPECT_EQ(entry.At(0, 0), platform::SysColour(platform::SysColor::Highlight));
  // The square's inside, well within the glyph box.
  EXPECT_EQ(entry.At(9, 12), platform::SysColour(platform::SysColor::HighlightText));
}

TEST_F(IconListTest, TheClosedFieldWithNoSelectionShowsOnlyAFocusRectangle) {
  Drawn field = Draw(ListAt(96), wxNOT_FOUND, wxODCB_PAINTING_CONTROL, 24);
  EXPECT_TRUE(field.ColumnInked(0));
  // Cutting two pixels off each side of the 200 by 24 picture removes the focus rectangle, and
  // whatever ink is left would be a glyph or a name.
  field.image = field.image.GetSubImage(wxRect(2, 2, 196, 20));
  EXPECT_EQ(field.FirstInked(0, 196), -1) << "nothing inside the frame";
}

TEST(LibraryGlyphs, AnswerAsTheLookUpsThroughAFreshObject) {
  FontLibraryFixture library;
  const iconfont::Folders folders{library.Folder(), {}};
  for (const platform::Text name : {u"Adorio Glyphs", u"Linea", u"Material Icons", u"Font Awesome", u"Missing"}) {
    LibraryGlyphs glyphs(folders, name);
    EXPECT_EQ(glyphs.FamilyName(), iconfont::GetFamilyName(folders, name));
    std::vector<platform::Text> names = glyphs.Names();
    names.insert(names.end(), {u"SQUARE", u"no such glyph", u"", u"A", u"|"});
    for (const platform::Text& glyph_name : names) {
      platform::CMapStringToString fresh_cache;
      platform::Text expected = iconfont::IsFontAwesome(name) ? iconfont::GetFontAwesomeGlyph(glyph_name)
                                : iconfont::IsMaterialIcons(name)
                                    ? iconfont::GetMaterialIconsGlyph(glyph_name)
                                    : iconfont::GetIconFontGlyph(folders, fresh_cache, name, glyph_name);
      EXPECT_EQ(glyphs.Glyph(glyph_name), expected) << platform::ToUtf8(name) << " " << platform::ToUtf8(glyph_name);
    }
  }
  EXPECT_EQ(LibraryGlyphs(folders, u"Font Awesome").Names().size(), 636u);
  EXPECT_EQ(LibraryGlyphs(folders, u"Material Icons").Names().size(), 932u);
  EXPECT_EQ(LibraryGlyphs(folders, u"Linea").Names().size(), 94u);
}

TEST(FontList, OffersEachScalableTrueTypeFamilyOnceInAlphabeticalOrder) {
  RegisterTestFonts();
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Fonts");
  auto* list = new CFontCombobox(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, true);
  std::vector<std::string> names;
  for (unsigned i = 0; i < list->GetCount(); ++i) {
    names.push_back(list->GetString(i).utf8_string());
    // The index of an entry in the list must also lead to its font, so both are compared at each
    // position.
    EXPECT_EQ(list->GetFont(i).face_name, FromWx(list->GetString(i)));
    EXPECT_FALSE(list->GetFont(i).file.empty());
  }
  auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  EXPECT_TRUE(has("Arial"));
  EXPECT_TRUE(has("Adorio Glyphs"));
  EXPECT_FALSE(has("Adorio Symbol")) << "a font of the symbol character set";
  EXPECT_FALSE(has("Adorio Bitmap")) << "a bitmap font";
  EXPECT_EQ(std::count(names.begin(), names.end(), "Arial"), 1);
  // Names are compared without regard to case. Equal neighbours would pass as sorted, which is why
  // the single "Arial" is counted separately.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return platform::ToLower(platform::FromUtf8(a)) < platform::ToLower(platform::FromUtf8(b));
  }));
  frame->Destroy();
}

}  // namespace
}  // namespace settings::tests
