// Modal dialogs answered as the user would, without showing them.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace host
