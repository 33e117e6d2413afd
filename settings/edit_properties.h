// The settings sheet for callers that know no window toolkit: the host's
// window handle and the values in, the edited values out.
#pragma once

#include "platform/handles.h"
#include "settings/settings_values.h"

namespace settings {

// Shows the sheet modally over `parent` on a copy of `values`. OK: the edited
// values are copied back (all but FontLibraryFolder) and the result is true;
// Cancel or closing the sheet leaves `values` as they were.
bool EditProperties(platform::HWND parent, SettingsValues& values);

}  // namespace settings
