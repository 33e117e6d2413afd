// Colours of the desktop theme, so that our controls fit a dark theme too.
#pragma once

#include "platform/color_ref.h"

namespace platform {

enum class SysColor {
  ButtonFace,
  ButtonShadow,
  ButtonHighlight,
  ButtonText,
  Highlight,
  HighlightText,
  Window,
  WindowText,
  GrayText,
};

COLORREF GetSysColor(SysColor which);

}  // namespace platform
