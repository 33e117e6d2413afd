#include "platform/window/input_capture.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {
namespace {

wxWindow*& Holder() {
  static wxWindow* holder = nullptr;
  return holder;
}

GdkSeat* DefaultSeat() { return gdk_display_get_default_seat(gdk_display_get_default()); }

// wx sees the grab as its own focus and mouse events only when both land on
// the window's drawing area and GTK's own grab stack names the window: the
// latter lets events through while a modal dialog holds the application.
bool Grab(wxWindow* window) {
  GdkWindow* drawing = window->GTKGetDrawingWindow();
  // Until the desktop has mapped the window there is nothing to grab with.
  if (!drawing || !gdk_window_is_viewable(drawing)) return false;
  gtk_widget_set_can_focus(window->m_wxwindow, TRUE);
  gtk_widget_grab_focus(window->m_wxwindow);
  gtk_grab_add(window->m_widget);
  const GdkGrabStatus status =
      gdk_seat_grab(DefaultSeat(), drawing, GDK_SEAT_CAPABILITY_ALL, FALSE, nullptr, nullptr, nullptr, nullptr);
  if (status == GDK_GRAB_SUCCESS) return true;
  gtk_grab_remove(window->m_widget);
  return false;
}

}  // namespace

bool SetCapture(wxWindow* window) {
  ReleaseCapture();
  if (!window || !Grab(window)) return false;
  Holder() = window;
  return true;
}

void ReleaseCapture() {
  wxWindow* holder = Holder();
  if (!holder) return;
  Holder() = nullptr;
  gdk_seat_ungrab(DefaultSeat());
  gtk_grab_remove(holder->m_widget);
}

void ReleaseCaptureOf(wxWindow* window) {
  if (window && Holder() == window) ReleaseCapture();
}

wxWindow* GetCapture() {
  wxWindow* holder = Holder();
  if (!holder) return nullptr;
  GdkDevice* pointer = gdk_seat_get_pointer(DefaultSeat());
  if (!pointer || !gdk_display_device_is_grabbed(gdk_display_get_default(), pointer)) return nullptr;
  return holder;
}

}  // namespace platform
