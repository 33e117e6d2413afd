// Colour references and the desktop theme's colours as wx draws with them.
#pragma once

#include <wx/colour.h>

#include "platform/color_ref.h"
#include "platform/window/system_colors.h"

namespace platform {

inline wxColour ToWxColour(COLORREF color) { return wxColour(GetRValue(color), GetGValue(color), GetBValue(color)); }
// An unset wx colour (a DC that was given none) is black, as a fresh context's text is.
inline COLORREF FromWxColour(const wxColour& colour) {
  return colour.IsOk() ? RGB(colour.Red(), colour.Green(), colour.Blue()) : RGB(0, 0, 0);
}
inline wxColour SysColour(SysColor which) { return ToWxColour(GetSysColor(which)); }

}  // namespace platform
