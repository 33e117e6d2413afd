// The desktop's font for message texts, as dialogs and popups write them.
#pragma once

#include <wx/font.h>

namespace platform {

wxFont MessageFont();

}  // namespace platform
