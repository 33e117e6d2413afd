/*
 * Bridges callers holding only a window handle to Properties, passing its result through.
 */
#include "settings/edit_properties.h"

#include "platform/window/window.h"
#include "settings/properties.h"

namespace settings {

bool EditProperties(platform::HWND parent, SettingsValues& values) {
  return Properties(platform::WindowOf(parent), values);
}

}  // namespace settings
