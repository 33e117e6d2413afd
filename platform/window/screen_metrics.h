// Screen resolution and the system metrics our controls are sized by. Tests
// set them, so that layouts can be checked at any resolution on any display.
#pragma once

#include <optional>

namespace platform {

struct ScreenMetrics {
  int dpi_x;
  int dpi_y;
  int cx_edge;
  int cy_edge;
  int cx_hthumb;
  int cy_vthumb;
  int cx_screen;
  int cy_screen;
};

enum class SystemMetric { CxEdge, CyEdge, CxHThumb, CyVThumb, CxScreen, CyScreen };

// The metrics in force: those set for a test, else the display's.
ScreenMetrics CurrentScreenMetrics();
int GetSystemMetrics(SystemMetric which);
int ScreenDpiX();
int ScreenDpiY();

// Replaces the display's metrics until called again with nullopt.
void SetScreenMetrics(std::optional<ScreenMetrics> metrics);

}  // namespace platform
