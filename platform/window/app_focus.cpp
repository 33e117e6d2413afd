#include "platform/window/app_focus.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace platform {
namespace {

// The X server knows at once where the focus went; GTK learns it only when
// the focus events arrive, after wx has already reported the change. With no
// window given the focus (no window manager) no other program has it either.
bool XFocusIsOurs(GdkDisplay* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(GDK_DISPLAY_XDISPLAY(display), &focus, &revert);
  return focus == None || focus == PointerRoot || gdk_x11_window_lookup_for_display(display, focus);
}

bool SomeWindowActive() {
  GList* windows = gtk_window_list_toplevels();
  bool active = false;
  for (GList* item = windows; item && !active; item = item->next) active = gtk_window_is_active(GTK_WINDOW(item->data));
  g_list_free(windows);
  return active;
}

}  // namespace

bool ApplicationHasFocus() {
  GdkDisplay* display = gdk_display_get_default();
  if (GDK_IS_X11_DISPLAY(display)) return XFocusIsOurs(display);
  return SomeWindowActive();
}

FocusLossWatch::FocusLossWatch(wxWindow* top_level, std::function<void()> lost)
    : widget_(top_level->GetHandle()), lost_(std::move(lost)) {
  handler_ = g_signal_connect(widget_, "focus-out-event", G_CALLBACK(&FocusLossWatch::OnFocusOut), this);
}

FocusLossWatch::~FocusLossWatch() { g_signal_handler_disconnect(widget_, handler_); }

int FocusLossWatch::OnFocusOut(void*, void*, FocusLossWatch* watch) {
  if (!ApplicationHasFocus()) watch->lost_();
  return FALSE;
}

}  // namespace platform
