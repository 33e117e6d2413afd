/*
 * Checks that an override is answered and then lifted, that the live display gives plausible
 * sizes, and that text colours differ from their backgrounds. The override is shared by the whole
 * process, so a test that sets it has to clear it for the others.
 */
#include "platform/window/screen_metrics.h"
#include "platform/window/system_colors.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScreenMetrics, TestsSetTheMetricsAndRestoreTheDisplays) {
  const ScreenMetrics display = CurrentScreenMetrics();
  // Eight different numbers, so an accessor that returns the wrong field fails.
  SetScreenMetrics(ScreenMetrics{144, 120, 3, 4, 25, 26, 800, 600});
  EXPECT_EQ(ScreenDpiX(), 144);
  EXPECT_EQ(ScreenDpiY(), 120);
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CxEdge), 3);
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CyVThumb), 26);
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CyScreen), 600);
  SetScreenMetrics(std::nullopt);
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CxScreen), display.cx_screen);
}

TEST(ScreenMetrics, TheVirtualDisplayIsMeasured) {
  // scripts/with-xvfb.sh makes a 1280 by 1024 screen.
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CxScreen), 1280);
  EXPECT_EQ(GetSystemMetrics(SystemMetric::CyScreen), 1024);
  EXPECT_GT(ScreenDpiX(), 0);
  EXPECT_GT(GetSystemMetrics(SystemMetric::CxEdge), 0);
}

TEST(SystemColors, TextStandsOutFromItsBackground) {
  // Whatever the theme, text and its face must differ, or nothing is readable.
  EXPECT_NE(GetSysColor(SysColor::ButtonFace), GetSysColor(SysColor::ButtonText));
  EXPECT_NE(GetSysColor(SysColor::Window), GetSysColor(SysColor::WindowText));
  // A COLORREF holds its three colours in the low 24 bits.
  EXPECT_EQ(GetSysColor(SysColor::Window) >> 24, 0u);
}

}  // namespace
}  // namespace platform
