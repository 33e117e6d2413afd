// Scrolling the icon-name list of a library with a 2,000-entry glyph map from
// top to bottom, every entry drawn once: as the list draws, and with the
// work the list would do per entry if it read the library for each one (a
// fresh extension object, the family name from the font file, the glyph
// from the map with an empty cache, a new icon font).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

#include "iconfont/family_name.h"
#include "iconfont/glyph_entry.h"
#include "iconfont/glyph_lookup.h"
#include "iconfont/json_glyph_map.h"
#include "iconfont/tests/test_folder.h"
#include "settings/icon_combobox.h"
#include "settings/icon_item_layout.h"
#include "settings/tests/dialog_driver.h"
#include "settings/wx_text.h"
#include "textparse/json_result.h"
#include "textparse/xml_document.h"

namespace {

constexpr int kEntries = 2000;
constexpr const char16_t* kLibrary = u"Bench Icons";

class DrawnIconList : public settings::CIconComboBox {
 public:
  using CIconComboBox::CIconComboBox;
  using CIconComboBox::OnDrawBackground;
  using CIconComboBox::OnDrawItem;
};

struct BenchLibrary {
  iconfont::tests::TestFolder root;
  platform::Text folder = root.Text();

  BenchLibrary() {
    root.CopyFile(ADORIO_BENCH_ICON_FONT, "Bench Icons/icons.ttf");
    std::string map = "{\"icons\": {";
    for (int i = 0; i < kEntries; ++i) {
      char entry[64];
      std::snprintf(entry, sizeof entry, "%s\"%x\": {\"name\": \"glyph-%04d\"}", i ? ", " : "", 0xF100 + i, i);
      map += entry;
    }
    root.WriteFile("Bench Icons/icons.json", map + "}}");
    settings::tests::RegisterFont(root.Path() / "Bench Icons/icons.ttf");
  }
};

BenchLibrary* bench_library = nullptr;

struct Scroll {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  DrawnIconList* list = new DrawnIconList(frame, wxID_ANY, wxDefaultPosition, wxSize(200, -1));
  wxBitmap surface{200, 24};
  wxMemoryDC dc{surface};
  wxRect rect{0, 0, 200, settings::IconItemLayout::AtDpi(96).item_height};

  Scroll() {
    dc.SetFont(list->GetFont());
    list->SetLibrary(kLibrary, bench_library->folder);
    wxArrayString names;
    names.push_back("(none)");
    for (const platform::Text& name : list->Glyphs().Names()) names.push_back(settings::ToWx(name));
    list->Append(names);
  }
  ~Scroll() {
    dc.SelectObject(wxNullBitmap);
    frame->Destroy();
  }
};

// The glyph as a look-up through a fresh object finds it when the map file
// is read on every look-up: search the folder, parse the file, walk the
// entries to the first name that matches.
platform::Text GlyphFromMapReadAnew(const iconfont::Folders& folders, const platform::Text& name) {
  using textparse::CXmlDocument;
  using textparse::CXmlElement;
  CXmlDocument document;
  if (document.LoadJsonFile(iconfont::GlyphMapFilePath(folders, kLibrary)) != textparse::kJsonOk) return {};
  CXmlElement& root = document.GetRoot();
  for (CXmlElement* icons = CXmlDocument::GetFirstChild(root); icons; icons = CXmlDocument::GetNextChild(root)) {
    if (!platform::EqualsNoCase(icons->GetName(), u"icons")) continue;
    for (CXmlElement* glyph = CXmlDocument::GetFirstChild(*icons); glyph; glyph = CXmlDocument::GetNextChild(*icons)) {
      for (CXmlElement* m = CXmlDocument::GetFirstChild(*glyph); m; m = CXmlDocument::GetNextChild(*glyph)) {
        if (platform::EqualsNoCase(m->GetValue(), name)) {
          return iconfont::GlyphText(iconfont::GlyphPartCode(glyph->GetName()));
        }
      }
    }
  }
  return {};
}

using GlyphLookUp = platform::Text (*)(const iconfont::Folders&, const platform::Text&);

platform::Text GlyphThroughAFreshCache(const iconfont::Folders& folders, const platform::Text& name) {
  platform::CMapStringToString fresh_cache;
  return iconfont::GetIconFontGlyph(folders, fresh_cache, kLibrary, name);
}

// One entry as the list would draw it reading everything anew.
void DrawReadingEverything(wxDC& dc, const wxRect& rect, const DrawnIconList& list, int item, GlyphLookUp glyph_of) {
  list.OnDrawBackground(dc, rect, item, 0);
  const settings::IconItemLayout layout = settings::IconItemLayout::AtDpi(list.ScreenDpi);
  const wxString name = list.GetString(static_cast<unsigned>(item));
  if (item > 0) {
    const iconfont::Folders folders{bench_library->folder, {}};
    const platform::Text family = iconfont::GetFamilyName(folders, kLibrary);
    const wxFont icon_font(wxFontInfo(12.0).FaceName(settings::ToWx(family)));
    const wxFont list_font = dc.GetFont();
    dc.SetFont(icon_font);
    const platform::Text glyph = glyph_of(folders, settings::FromWx(name));
    settings::DrawLineInBox(dc, settings::ToWx(glyph),
                            wxRect(rect.x + layout.glyph_left, rect.y, layout.glyph_width, rect.height),
                            dc.GetTextExtent(settings::ToWx(glyph)).y);
    dc.SetFont(list_font);
  }
  settings::DrawLineInBox(dc, name, wxRect(rect.x + layout.name_left, rect.y, rect.width, rect.height),
                          dc.GetTextExtent(name).y);
}

void PerEntry(benchmark::State& state) {
  state.counters["per_entry"] =
      benchmark::Counter(kEntries + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ScrollAsTheListDraws(benchmark::State& state) {
  Scroll scroll;
  for (auto _ : state) {
    for (int item = 0; item <= kEntries; ++item) {
      scroll.list->OnDrawBackground(scroll.dc, scroll.rect, item, 0);
      scroll.list->OnDrawItem(scroll.dc, scroll.rect, item, 0);
    }
  }
  PerEntry(state);
}
BENCHMARK(BM_ScrollAsTheListDraws)->Unit(benchmark::kMillisecond);

// The map file read and parsed for every entry.
void BM_ScrollReadingEveryEntryAnew(benchmark::State& state) {
  Scroll scroll;
  for (auto _ : state) {
    for (int item = 0; item <= kEntries; ++item) {
      DrawReadingEverything(scroll.dc, scroll.rect, *scroll.list, item, GlyphFromMapReadAnew);
    }
  }
  PerEntry(state);
}
BENCHMARK(BM_ScrollReadingEveryEntryAnew)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same through the icon font look-up, which keeps each map file's parse
// until the file changes: the folder searches, the family name from the font
// file and the walk over the map remain per entry.
void BM_ScrollLookingEveryEntryUp(benchmark::State& state) {
  Scroll scroll;
  for (auto _ : state) {
    for (int item = 0; item <= kEntries; ++item) {
      DrawReadingEverything(scroll.dc, scroll.rect, *scroll.list, item, GlyphThroughAFreshCache);
    }
  }
  PerEntry(state);
}
BENCHMARK(BM_ScrollLookingEveryEntryUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// What is left of an entry without its drawing: the family name and the glyph.
void BM_LookUpAsTheListDoes(benchmark::State& state) {
  Scroll scroll;
  for (auto _ : state) {
    for (int item = 1; item <= kEntries; ++item) {
      benchmark::DoNotOptimize(scroll.list->Glyphs().FamilyName());
      benchmark::DoNotOptimize(scroll.list->Glyphs().Glyph(settings::FromWx(scroll.list->GetString(item))));
    }
  }
  PerEntry(state);
}
BENCHMARK(BM_LookUpAsTheListDoes)->Unit(benchmark::kMillisecond);

void BM_LookUpReadingEveryEntryAnew(benchmark::State& state) {
  Scroll scroll;
  const iconfont::Folders folders{bench_library->folder, {}};
  for (auto _ : state) {
    for (int item = 1; item <= kEntries; ++item) {
      benchmark::DoNotOptimize(iconfont::GetFamilyName(folders, kLibrary));
      benchmark::DoNotOptimize(GlyphFromMapReadAnew(folders, settings::FromWx(scroll.list->GetString(item))));
    }
  }
  PerEntry(state);
}
BENCHMARK(BM_LookUpReadingEveryEntryAnew)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  {
    BenchLibrary library;
    bench_library = &library;
    benchmark::RunSpecifiedBenchmarks();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
