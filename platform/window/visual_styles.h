// Themed drawing of standard control parts, by the desktop's native renderer.
// A theme handle names the control class it draws and the window it serves.
#pragma once

#include <optional>
#include <string>

class wxDC;
class wxRect;
class wxWindow;

namespace platform {

struct ThemeData;
using HTHEME = ThemeData*;

constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int CBXS_NORMAL = 1;
constexpr int CBXS_HOT = 2;
constexpr int CBXS_PRESSED = 3;
constexpr int CBXS_DISABLED = 4;

// True when controls are drawn by the desktop theme rather than classically.
bool IsAppThemed();
// Replaces the desktop's answer until called again with nullopt (tests).
void SetAppThemed(std::optional<bool> themed);

// Theme data for a class list such as u"COMBOBOX" (case does not matter);
// null for a class the renderer does not draw.
HTHEME OpenThemeData(wxWindow* window, const std::u16string& class_list);
void CloseThemeData(HTHEME theme);
// Draws part in state into rect, clipped to clip when given; false when the
// handle does not draw that part.
bool DrawThemeBackground(HTHEME theme, wxDC& dc, int part, int state, const wxRect& rect, const wxRect* clip);

}  // namespace platform
