/*
 * Builds the sheet around one page and runs it on a copy of the caller's values, which change only
 * on OK.
 */
#include "settings/properties.h"

#include <wx/bookctrl.h>

#include "settings/settings_page.h"

namespace settings {

CSettingsSheet::CSettingsSheet(wxWindow* parent) : host_(parent) {
  Create(parent, wxID_ANY, "Adorio");
  CreateButtons(wxOK | wxCANCEL | wxHELP);
  page_ = new CSettingsPage(GetBookCtrl());
  GetBookCtrl()->AddPage(page_, "Settings", true);
  LayoutDialog();
  Bind(wxEVT_INIT_DIALOG, &CSettingsSheet::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CSettingsSheet::OnHelp, this, wxID_HELP);
}

void CSettingsSheet::OnInitDialog(wxInitDialogEvent&) {
  if (page_->OnInitDialog()) page_->FirstControl()->SetFocus();
}

void CSettingsSheet::OnHelp(wxCommandEvent& event) {
  page_->OnHelp(host_);
  event.Skip();
}

bool Properties(wxWindow* parent, SettingsValues& values) {
  CSettingsSheet sheet(parent);
  // Has to come before ShowModal, whose init event fills the controls from these values.
  static_cast<SettingsValues&>(sheet.Page()) = values;
  if (sheet.ShowModal() != wxID_OK) return false;
  // The assignment below replaces the whole struct, so the caller's folder is set aside and put
  // back.
  const platform::Text folder = values.FontLibraryFolder;
  values = sheet.Page();
  values.FontLibraryFolder = folder;
  return true;
}

}  // namespace settings
