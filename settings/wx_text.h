// Text between our UTF-16 strings and wxWidgets' own.
#pragma once

#include <wx/string.h>

#include "platform/text.h"

namespace settings {

inline wxString ToWx(std::u16string_view text) { return wxString::FromUTF8(platform::ToUtf8(text)); }
inline platform::Text FromWx(const wxString& text) { return platform::FromUtf8(text.utf8_string()); }

}  // namespace settings
