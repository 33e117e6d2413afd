// GetIconSVG for the glyphs of a published page, and for a whole library.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "iconfont/icon_fonts.h"

namespace {

constexpr int kButtonsOnAPage = 100;

iconfont::Folders BenchFolders() {
  platform::Text root = platform::FromUtf8(ADORIO_BENCH_FONTLIB);
  return {root + u"/libraries/", root + u"/fontawesome/"};
}

std::vector<platform::Text> GlyphNames(const platform::Text& library, std::size_t count) {
  platform::CStringArray entries;
  iconfont::GetIconFontMap(BenchFolders(), library, entries);
  std::vector<platform::Text> names;
  for (const platform::Text& entry : entries) {
    if (names.size() == count) break;
    names.push_back(entry.substr(0, entry.find(u'|')));
  }
  return names;
}

void ConvertAll(benchmark::State& state, const platform::Text& library, std::size_t count) {
  iconfont::Folders folders = BenchFolders();
  std::vector<platform::Text> names = GlyphNames(library, count);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const platform::Text& name : names) {
      platform::Text data = iconfont::GetIconSVG(folders, library, name);
      bytes += data.size();
      benchmark::DoNotOptimize(data);
    }
  }
  state.counters["glyphs"] = static_cast<double>(names.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_PageOfButtons(benchmark::State& state, const char16_t* library) { ConvertAll(state, library, kButtonsOnAPage); }

void BM_WholeLibrary(benchmark::State& state, const char16_t* library) {
  ConvertAll(state, library, std::string::npos);
}

BENCHMARK_CAPTURE(BM_PageOfButtons, FontAwesome, u"Font Awesome")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageOfButtons, MaterialIcons, u"Material Icons")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageOfButtons, Ionicons, u"Ionicons")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLibrary, FontAwesome, u"Font Awesome")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
