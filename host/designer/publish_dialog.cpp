#include "host/designer/publish_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "host/publish/address_limit.h"

namespace host {

PublishDialog::PublishDialog(wxWindow* parent, const std::string& folder)
    : wxDialog(parent, wxID_ANY, "Publish to a folder") {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, "&Folder:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  folder_ = new wxDirPickerCtrl(this, wxID_ANY, wxString::FromUTF8(folder), "Publish to a folder", wxDefaultPosition,
                                wxSize(460, -1), wxDIRP_USE_TEXTCTRL | wxDIRP_SMALL, wxDefaultValidator, "folder");
  column->Add(folder_, 0, wxEXPAND | wxALL, 10);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  limit_ = new wxCheckBox(this, wxID_ANY, "&Limit each button to", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "limit");
  row->Add(limit_, 0, wxALIGN_CENTER_VERTICAL);
  count_ = new wxSpinCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                          kMostLikesPerAddress, kDefaultPerAddress, "likes");
  row->Add(count_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
  row->Add(new wxStaticText(this, wxID_ANY, "likes from one network address an hour"), 0, wxALIGN_CENTER_VERTICAL);
  column->Add(row, 0, wxLEFT | wxRIGHT, 10);
  auto* hint = new wxStaticText(this, wxID_ANY,
                                "Against scripts that drop the cookie and like again. Visitors behind one address "
                                "(an office, a school, a mobile network) share the number.");
  hint->Wrap(460);
  column->Add(hint, 0, wxALL, 10);
  column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(column);
  FindWindow(wxID_OK)->SetLabel("&Publish");

  limit_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Update(); });
  folder_->Bind(wxEVT_DIRPICKER_CHANGED, [this](wxFileDirPickerEvent&) { Update(); });
  Update();
}

std::string PublishDialog::Folder() const { return folder_->GetPath().utf8_string(); }

std::optional<int> PublishDialog::PerAddress() const {
  if (!limit_->GetValue()) return std::nullopt;
  return count_->GetValue();
}

void PublishDialog::Update() {
  count_->Enable(limit_->GetValue());
  FindWindow(wxID_OK)->Enable(!folder_->GetPath().empty());
}

}  // namespace host
