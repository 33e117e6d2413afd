#include "platform/window/screen_metrics.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>

namespace platform {
namespace {

std::optional<ScreenMetrics>& Override() {
  static std::optional<ScreenMetrics> metrics;
  return metrics;
}

// GTK answers -1 for metrics it has no notion of; the classic desktop's
// values stand in for those.
int MetricOr(wxSystemMetric metric, int fallback) {
  const int value = wxSystemSettings::GetMetric(metric);
  // Zero counts as unanswered too, so with positive fallbacks the result is above zero.
  return value > 0 ? value : fallback;
}

ScreenMetrics DisplayMetrics() {
  const wxSize ppi = wxGetDisplayPPI();
  // Display 0 is measured, whichever one a window stands on.
  const wxRect screen = wxDisplay(0u).GetGeometry();
  // The values go in by position and must follow the field order of ScreenMetrics.
  return ScreenMetrics{
      ppi.x > 0 ? ppi.x : 96,
      ppi.y > 0 ? ppi.y : 96,
      MetricOr(wxSYS_EDGE_X, 2),
      MetricOr(wxSYS_EDGE_Y, 2),
      MetricOr(wxSYS_HTHUMB_X, 17),
      MetricOr(wxSYS_VTHUMB_Y, 17),
      screen.width,
      screen.height,
  };
}

}  // namespace

ScreenMetrics CurrentScreenMetrics() { return Override() ? *Override() : DisplayMetrics(); }

int GetSystemMetrics(SystemMetric which) {
  const ScreenMetrics metrics = CurrentScreenMetrics();
  switch (which) {
    case SystemMetric::CxEdge:
      return metrics.cx_edge;
    case SystemMetric::CyEdge:
      return metrics.cy_edge;
    case SystemMetric::CxHThumb:
      return metrics.cx_hthumb;
    case SystemMetric::CyVThumb:
      return metrics.cy_vthumb;
    case SystemMetric::CxScreen:
      return metrics.cx_screen;
    case SystemMetric::CyScreen:
      return metrics.cy_screen;
  }
  return 0;
}

int ScreenDpiX() { return CurrentScreenMetrics().dpi_x; }
int ScreenDpiY() { return CurrentScreenMetrics().dpi_y; }

void SetScreenMetrics(std::optional<ScreenMetrics> metrics) { Override() = metrics; }

}  // namespace platform
