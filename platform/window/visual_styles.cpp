#include "platform/window/visual_styles.h"

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/text.h"

namespace platform {
namespace {

std::optional<bool>& ThemedOverride() {
  static std::optional<bool> themed;
  return themed;
}

bool NativeRendererDraws() { return &wxRendererNative::Get() != &wxRendererNative::GetGeneric(); }

}  // namespace

struct ThemeData {
  // Turns null when the window is destroyed, so the handle may outlive it.
  wxWeakRef<wxWindow> window;
};

// Tests whether an override is set, not its value: an override of false still wins.
bool IsAppThemed() { return ThemedOverride() ? *ThemedOverride() : NativeRendererDraws(); }

void SetAppThemed(std::optional<bool> themed) { ThemedOverride() = themed; }

HTHEME OpenThemeData(wxWindow* window, const std::u16string& class_list) {
  if (!EqualsNoCase(class_list, u"COMBOBOX")) return nullptr;
  return new ThemeData{window};
}

void CloseThemeData(HTHEME theme) { delete theme; }

bool DrawThemeBackground(HTHEME theme, wxDC& dc, int part, int state, const wxRect& rect, const wxRect* clip) {
  if (!theme || part != CP_DROPDOWNBUTTON) return false;
  wxWindow* window = theme->window ? theme->window.get() : dc.GetWindow();
  if (!window) return false;
  int flags = 0;
  if (state == CBXS_PRESSED) flags |= wxCONTROL_PRESSED;
  if (state == CBXS_HOT) flags |= wxCONTROL_CURRENT;
  if (state == CBXS_DISABLED) flags |= wxCONTROL_DISABLED;
  std::optional<wxDCClipper> clipper;
  if (clip) clipper.emplace(dc, *clip);
  wxRendererNative::Get().DrawComboBoxDropButton(window, dc, rect, flags);
  return true;
}

}  // namespace platform
