// Whether this program still has the desktop's focus. wx counts only its own
// top-level windows, so a dialog the desktop shows for us (the colour dialog)
// looks to it like another application.
#pragma once

#include <functional>

class wxWindow;

namespace platform {

// True while one of the program's windows, those of desktop dialogs included,
// has the focus, or no window has it.
bool ApplicationHasFocus();

// Calls lost each time the top-level window (a desktop dialog's too) loses
// the focus to another program, for as long as the watch lives.
class FocusLossWatch {
 public:
  FocusLossWatch(wxWindow* top_level, std::function<void()> lost);
  ~FocusLossWatch();
  FocusLossWatch(const FocusLossWatch&) = delete;
  FocusLossWatch& operator=(const FocusLossWatch&) = delete;

 private:
  static int OnFocusOut(void* widget, void* event, FocusLossWatch* watch);
  void* widget_;
  unsigned long handler_;
  std::function<void()> lost_;
};

}  // namespace platform
