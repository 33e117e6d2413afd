// File > Publish: the folder to publish into, and whether the site counts at
// most a number of likes of each button from one network address an hour.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxCheckBox;
class wxDirPickerCtrl;
class wxSpinCtrl;

namespace host {

class PublishDialog : public wxDialog {
 public:
  static constexpr int kDefaultPerAddress = 3;

  PublishDialog(wxWindow* parent, const std::string& folder);

  std::string Folder() const;
  // None: every like counts, as without the choice.
  std::optional<int> PerAddress() const;

  // The controls, for tests that drive them as a user does.
  wxDirPickerCtrl* FolderPicker() const { return folder_; }
  wxCheckBox* LimitBox() const { return limit_; }
  wxSpinCtrl* LimitCount() const { return count_; }

 private:
  void Update();

  wxDirPickerCtrl* folder_;
  wxCheckBox* limit_;
  wxSpinCtrl* count_;
};

}  // namespace host
