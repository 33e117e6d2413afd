// Test windows for the picker and the popup: a parent that records every
// colour message it receives, and input sent through the controls' events.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <ostream>
#include <vector>

#include "colorpicker/color_messages.h"
#include "platform/window/screen_metrics.h"

namespace colorpicker {

struct Message {
  int message;
  COLORREF wparam;
  int lparam;
  bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "{" << m.message << ", 0x" << std::hex << m.wparam << std::dec << ", " << m.lparam << "}";
}

// A top-level window that records the colour messages and button clicks
// that reach it.
class RecordingWindow : public wxFrame {
 public:
  RecordingWindow() : wxFrame(nullptr, wxID_ANY, "recorder", wxPoint(0, 0), wxSize(600, 400)) {
    for (ColorMessage message :
         {WMU_COLOR_TRACK, WMU_COLOR_DROPDOWN, WMU_COLOR_CLOSEUP, WMU_COLOR_SELECT, WMU_COLOR_CANCEL})
      Bind(ColorMessageEventType(message), [this](wxCommandEvent& event) {
        messages.push_back({ColorMessageOf(event.GetEventType()), ColorMessageWParam(event), ColorMessageLParam(event)});
      });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++button_clicks; });
  }
  std::vector<Message> messages;
  int button_clicks = 0;
};

// Desktop metrics of the classic 96 dpi desktop on a 1280 by 1024 screen.
constexpr platform::ScreenMetrics kClassicMetrics{96, 96, 2, 2, 17, 17, 1280, 1024};

// Runs the event loop until nothing is pending, idle work included.
inline void Pump() {
  for (int round = 0; round < 20; ++round) {
    while (wxEventLoopBase::GetActive()->Pending()) wxEventLoopBase::GetActive()->Dispatch();
    wxTheApp->ProcessPendingEvents();
    if (!wxTheApp->ProcessIdle()) break;
  }
}

// The fixture's own event loop makes deferred work (the popup freeing itself)
// happen in Pump(), as in a running application.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetScreenMetrics(kClassicMetrics);
    window = new RecordingWindow;
    window->Show();
    Pump();
  }
  void TearDown() override {
    window->Destroy();
    Pump();
    platform::SetScreenMetrics(std::nullopt);
  }

  wxGUIEventLoop loop;
  wxEventLoopActivator activate{&loop};
  RecordingWindow* window = nullptr;
};

inline void SendKey(wxWindow* target, int key_code) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = key_code;
  event.SetEventObject(target);
  target->ProcessWindowEvent(event);
}

inline void SendMouse(wxWindow* target, wxEventType type, const wxPoint& client) {
  wxMouseEvent event(type);
  event.SetPosition(client);
  event.SetEventObject(target);
  target->ProcessWindowEvent(event);
}

// The colour on the screen at a window's client point.
inline wxColour ScreenPixel(wxWindow* window, const wxPoint& client) {
  const wxPoint at = window->ClientToScreen(client);
  wxBitmap pixel(1, 1);
  wxMemoryDC memory(pixel);
  wxScreenDC screen;
  memory.Blit(0, 0, 1, 1, &screen, at.x, at.y);
  memory.SelectObject(wxNullBitmap);
  const wxImage image = pixel.ConvertToImage();
  return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

}  // namespace colorpicker
