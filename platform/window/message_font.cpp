/*
 * Asks wx for the default GUI font afresh on each call.
 */
#include "platform/window/message_font.h"

#include <wx/settings.h>

namespace platform {

wxFont MessageFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

}  // namespace platform
