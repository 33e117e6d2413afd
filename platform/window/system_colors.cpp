#include "platform/window/system_colors.h"

#include <wx/settings.h>

#include "platform/window/wx_colour.h"

namespace platform {
namespace {

wxSystemColour ThemeColour(SysColor which) {
  switch (which) {
    case SysColor::ButtonFace:
      return wxSYS_COLOUR_BTNFACE;
    case SysColor::ButtonShadow:
      return wxSYS_COLOUR_BTNSHADOW;
    case SysColor::ButtonHighlight:
      return wxSYS_COLOUR_BTNHIGHLIGHT;
    case SysColor::ButtonText:
      return wxSYS_COLOUR_BTNTEXT;
    case SysColor::Highlight:
      return wxSYS_COLOUR_HIGHLIGHT;
    case SysColor::HighlightText:
      return wxSYS_COLOUR_HIGHLIGHTTEXT;
    case SysColor::Window:
      return wxSYS_COLOUR_WINDOW;
    case SysColor::WindowText:
      return wxSYS_COLOUR_WINDOWTEXT;
    case SysColor::GrayText:
      return wxSYS_COLOUR_GRAYTEXT;
  }
  return wxSYS_COLOUR_BTNFACE;
}

}  // namespace

COLORREF GetSysColor(SysColor which) { return FromWxColour(wxSystemSettings::GetColour(ThemeColour(which))); }

}  // namespace platform
