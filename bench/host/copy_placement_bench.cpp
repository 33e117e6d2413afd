// Placing pasted copies among the buttons of a page: the shift that puts
// every copy beside what it copies, for pages and clipboards of growing size.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/designer/copy_placement.h"

namespace {

// A page as the designer fills it: columns of buttons 60 pixels apart.
std::vector<platform::RECT> Page(int buttons, int left) {
  std::vector<platform::RECT> page;
  for (int i = 0; i < buttons; ++i) {
    const int x = left + (i / 300) * 220, y = 20 + (i % 300) * 60;
    page.push_back({x, y, x + 200, y + 40});
  }
  return page;
}

// The page's own buttons copied: every copy lies on a button, and the
// copies made before lie one step further, as repeated pastes leave them.
void BM_PasteThePageOntoItself(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<platform::RECT> buttons = Page(n, 20);
  for (int pasted = 1; pasted <= 3; ++pasted) {
    for (platform::RECT r : Page(n, 20)) {
      r.left += 10 * pasted, r.right += 10 * pasted, r.top += 10 * pasted, r.bottom += 10 * pasted;
      buttons.push_back(r);
    }
  }
  const std::vector<platform::RECT> copies = Page(n, 20);
  for (auto _ : state) benchmark::DoNotOptimize(host::CopyShift(buttons, copies));
  state.SetComplexityN(n);
}
BENCHMARK(BM_PasteThePageOntoItself)->RangeMultiplier(2)->Range(1 << 10, 1 << 14)->Complexity();

// A clipboard of many copies of one button on a page of other buttons (the
// review's 5,000 copies on 1,900 buttons, which took 114 s before).
void BM_ManyCopiesOfOneButton(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<platform::RECT> buttons = Page(n * 2 / 5, 20);
  const std::vector<platform::RECT> copies(n, buttons.front());
  for (auto _ : state) benchmark::DoNotOptimize(host::CopyShift(buttons, copies));
  state.SetComplexityN(n);
}
BENCHMARK(BM_ManyCopiesOfOneButton)->RangeMultiplier(2)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace

BENCHMARK_MAIN();
