// Access to the desktop's themed drawing for one picker: whether the
// application is themed, and a theme handle opened once per window and class
// list and kept for every later draw.
#pragma once

#include <wx/window.h>

// Not self-contained: needs the type traits wx/window.h brings first.
#include <wx/weakref.h>

#include <string>

#include "platform/window/visual_styles.h"

namespace colorpicker {

class CThemeLibrary {
 public:
  CThemeLibrary() = default;
  CThemeLibrary(const CThemeLibrary&) = delete;
  CThemeLibrary& operator=(const CThemeLibrary&) = delete;
  ~CThemeLibrary() { Close(); }

  bool IsThemed() const { return platform::IsAppThemed(); }
  // The theme handle for window and class list (the window's class name when
  // empty), reused while window, list and window's life stay the same.
  platform::HTHEME Open(wxWindow* window, std::u16string class_list);
  void Close();
  bool DrawBackground(wxDC& dc, int part, int state, const wxRect& rect, const wxRect& clip);

 private:
  platform::HTHEME theme_ = nullptr;
  std::u16string class_list_;
  wxWindow* window_ = nullptr;
  wxWeakRef<wxWindow> window_alive_;
};

}  // namespace colorpicker
