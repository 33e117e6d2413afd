/*
 * Writes "#", six hex digits and a terminator, exactly filling the 8-byte buffer.
 */
#include "platform/color_ref.h"

#include <cstdio>

namespace platform {

Text ColorText(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return FromUtf8(text);
}

}  // namespace platform
