// Modal dialogs answered as the user would, without showing them.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/designer/publish_dialog.h"

namespace host {

// Answers every modal dialog with `answer`, and keeps what a cannot-open
// message offered to copy and the last message's style (its default button).
class Answer : public wxModalDialogHook {
 public:
  explicit Answer(int answer) : answer_(answer) { Register(); }
  ~Answer() override { Unregister(); }
  int asked = 0;
  std::string offered;
  long message_style = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    ++asked;
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) message_style = message->GetMessageDialogStyle();
    if (auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("target")))
      offered = field->GetValue().utf8_string();
    return answer_;
  }
  void Exit(wxDialog*) override {}

 private:
  int answer_;
};

// Answers the modal dialogs in turn, the last answer for any beyond.
class Answers : public wxModalDialogHook {
 public:
  explicit Answers(std::vector<int> answers) : answers_(std::move(answers)) { Register(); }
  ~Answers() override { Unregister(); }
  int asked = 0;
  std::vector<wxString> messages;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(message->GetMessage());
    const int answer = answers_[std::min<std::size_t>(static_cast<std::size_t>(asked), answers_.size() - 1)];
    ++asked;
    return answer;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<int> answers_;
};

// As the user ticks it or leaves it.
inline void Tick(wxCheckBox* box, bool ticked) {
  box->SetValue(ticked);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(ticked);
  box->ProcessWindowEvent(event);
}

inline void ChooseFolder(wxDirPickerCtrl* picker, const std::string& folder) {
  picker->SetPath(wxString::FromUTF8(folder));
  wxFileDirPickerEvent event(wxEVT_DIRPICKER_CHANGED, picker, picker->GetId(), picker->GetPath());
  picker->ProcessWindowEvent(event);
}

// File > Publish as the user answers the dialog: the folder, and the limit when `per_address` is given.
class AnswerPublishDialog : public wxModalDialogHook {
 public:
  AnswerPublishDialog(std::string folder, std::optional<int> per_address)
      : folder_(std::move(folder)), per_address_(per_address) {
    Register();
  }
  ~AnswerPublishDialog() override { Unregister(); }
  int asked = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* publish = dynamic_cast<PublishDialog*>(dialog);
    if (!publish) return wxID_CANCEL;
    ++asked;
    ChooseFolder(publish->FolderPicker(), folder_);
    if (per_address_) {
      Tick(publish->LimitBox(), true);
      publish->LimitCount()->SetValue(*per_address_);
    }
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  std::string folder_;
  std::optional<int> per_address_;
};

}  // namespace host
