// Documents and addresses handed to the desktop's opener, with a message
// that shows the path or address to copy when nothing could open it.
#pragma once

#include <wx/string.h>

#include <string>

class wxWindow;

namespace host {

// `what` names the target in the message ("the user guide"). A file that is
// not there, an opener that is missing or that fails within a few seconds is
// told in a message over `parent`.
void OpenOnDesktop(wxWindow* parent, const std::string& target, const wxString& what, bool is_file);

// The message itself: why, and the target in a field it can be copied from.
void ShowCannotOpen(wxWindow* parent, const wxString& what, const wxString& why, const std::string& target);

}  // namespace host
