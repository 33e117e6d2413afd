// Test windows for the picker and the popup: a parent that records every
// colour message it receives, and input sent through the controls' events.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status
#undef None
#undef Bool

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
        messages.push_back(
            {ColorMessageOf(event.GetEventType()), ColorMessageWParam(event), ColorMessageLParam(event)});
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

// Another program's window takes the focus, as when the user switches to it.
class OtherApplication {
 public:
  OtherApplication() : display_(XOpenDisplay(nullptr)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 700, 600, 200, 100, 0, 0, 0);
    XMapRaised(display_, window_);
    XSync(display_, False);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~OtherApplication() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

 private:
  Display* display_;
  Window window_;
};

// Pumps events until done() holds or a second has passed.
template <typename Done>
bool PumpUntil(Done done) {
  const wxLongLong deadline = wxGetLocalTimeMillis() + 1000;
  while (!done() && wxGetLocalTimeMillis() < deadline) {
    Pump();
    wxMilliSleep(10);
  }
  return done();
}

// What the X server shows in a screen area now. (wx's screen context on
// GTK 3 hands back an older picture.)
inline wxImage CaptureScreen(const wxRect& area) {
  Display* display = XOpenDisplay(nullptr);
  XImage* shot =
      XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
  wxImage image(area.width, area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
  XDestroyImage(shot);
  XCloseDisplay(display);
  return image;
}

// The colour on the screen at a window's client point.
inline wxColour ScreenPixel(wxWindow* window, const wxPoint& client) {
  const wxImage pixel = CaptureScreen(wxRect(window->ClientToScreen(client), wxSize(1, 1)));
  return wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0));
}

}  // namespace colorpicker
