// The property sheet "Adorio" on one button: its one page "Settings", OK,
// Cancel and Help.
#pragma once

#include <wx/propdlg.h>

#include "settings/settings_values.h"

namespace settings {

class CSettingsPage;

class CSettingsSheet : public wxPropertySheetDialog {
 public:
  explicit CSettingsSheet(wxWindow* parent);

  CSettingsPage& Page() const { return *page_; }

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnHelp(wxCommandEvent& event);

  CSettingsPage* page_;
  // The window the host opened the sheet over, kept: a hidden one (as a command line host's) is not GetParent().
  wxWindow* host_;
};

// Shows the sheet modally on a copy of `values`. OK: the edited values are
// copied back (all but FontLibraryFolder) and the result is true; Cancel or
// closing the sheet leaves `values` as they were.
bool Properties(wxWindow* parent, SettingsValues& values);

}  // namespace settings
