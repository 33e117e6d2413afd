// Modal dialogs answered as the user would, without showing them.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <string>

namespace host {

// Answers every modal dialog with `answer`, and keeps what a cannot-open
// message offered to copy.
class Answer : public wxModalDialogHook {
 public:
  explicit Answer(int answer) : answer_(answer) { Register(); }
  ~Answer() override { Unregister(); }
  int asked = 0;
  std::string offered;

 protected:
  int Enter(wxDialog* dialog) override {
    ++asked;
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("target"))) offered = field->GetValue().utf8_string();
    return answer_;
  }
  void Exit(wxDialog*) override {}

 private:
  int answer_;
};

}  // namespace host
