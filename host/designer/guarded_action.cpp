#include "host/designer/guarded_action.h"

#include <wx/msgdlg.h>

#include <stdexcept>

namespace host {

void ShowFailure(wxWindow* parent, const std::string& what, const std::exception& error) {
  wxMessageBox(wxString::FromUTF8(what + ":\n" + error.what()), "Adorio designer", wxOK | wxICON_ERROR, parent);
}

void Guarded(wxWindow* parent, const std::string& what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    ShowFailure(parent, what, error);
  } catch (...) {
    ShowFailure(parent, what, std::runtime_error("the extension failed in an unexpected way"));
  }
}

}  // namespace host
