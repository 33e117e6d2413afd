// The designer's memory and time for undo steps: a page of 10,000 buttons
// nudged 100 times, all of them and one of them, as the arrow keys do it
// (each nudge a step). Prints the resident size before and after and the
// time a step takes.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/designer/design_document.h"
#include "platform/device_context.h"

namespace {

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void Nudge(const char* what, const host::HostSession& session, std::size_t buttons, std::size_t nudged) {
  host::Project page;
  for (std::size_t i = 0; i < buttons; ++i) {
    host::PlacedButton button = session.Place(page);
    const int x = 20 + static_cast<int>(i / 300) * 220, y = 20 + static_cast<int>(i % 300) * 60;
    button.bounds = {x, y, x + 200, y + 40};
    page.buttons.push_back(button);
  }
  host::DesignDocument document(session);
  document.Open(std::move(page), "");
  const long before = ResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kNudges = 100;
  for (int step = 0; step < kNudges; ++step) {
    for (std::size_t i = 0; i < nudged; ++i) {
      platform::RECT r = document.Buttons()[i].placed.bounds;
      platform::OffsetRect(&r, 1, 0);
      document.SetBounds(i, r);
    }
    document.Commit();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu buttons, %zu nudged: %ld MiB before, %ld MiB after %d nudges, %.1f ms a step\n", what, buttons,
              nudged, before / 1024, ResidentKiB() / 1024, kNudges, ms / kNudges);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "all";
  host::ExtensionLibrary library(ADORIO_LIBRARY);
  host::HostSession session(library,
                            {std::string(ADORIO_FONTLIB) + "/libraries", std::string(ADORIO_FONTLIB) + "/fontawesome"});
  if (which == "all") Nudge("every button nudged", session, 10000, 10000);
  if (which == "one") Nudge("one button nudged", session, 10000, 1);
  return 0;
}
