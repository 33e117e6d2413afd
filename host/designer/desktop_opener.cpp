#include "host/designer/desktop_opener.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/process.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <filesystem>

namespace host {
namespace {

// An opener that fails later than this has shown something: a viewer it ran and that closed.
constexpr std::chrono::seconds kFailureWindow{10};

class OpenerProcess : public wxProcess {
 public:
  OpenerProcess(wxWindow* parent, std::string target, wxString what)
      : parent_(parent),
        target_(std::move(target)),
        what_(std::move(what)),
        started_(std::chrono::steady_clock::now()) {}

  void OnTerminate(int, int status) override {
    // A status of 3 after one second is reported, the same status after thirty seconds is not. The
    // weak reference is empty when the window closed in the meantime, and then nothing is shown.
    if (status != 0 && std::chrono::steady_clock::now() - started_ < kFailureWindow && parent_) {
      wxWindow* parent = parent_.get();
      // The message waits for the event loop, by which time this object is gone, so the lambda
      // holds copies of the members.
      parent->CallAfter([parent, target = target_, what = what_, status] {
        ShowCannotOpen(parent, what,
                       status == 127 || status == 255 ? "The desktop has no opener (xdg-open) set up."
                                                      : "The desktop has no program set up to open it.",
                       target);
      });
    }
    delete this;
  }

 private:
  wxWeakRef<wxWindow> parent_;
  std::string target_;
  wxString what_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace

void OpenOnDesktop(wxWindow* parent, const std::string& target, const wxString& what, bool is_file) {
  std::error_code error;
  if (is_file && !std::filesystem::is_regular_file(target, error)) {
    return ShowCannotOpen(parent, what, "The file is not there.", target);
  }
  const wxString command = wxString::FromUTF8(target);
  // The array points into the text of command, which has to outlive the wxExecute call.
  const wchar_t* argv[] = {L"xdg-open", command.wc_str(), nullptr};
  auto* process = new OpenerProcess(parent, target, what);
  if (wxExecute(argv, wxEXEC_ASYNC, process) <= 0) {
    delete process;
    ShowCannotOpen(parent, what, "The desktop has no opener (xdg-open) set up.", target);
  }
}

void ShowCannotOpen(wxWindow* parent, const wxString& what, const wxString& why, const std::string& target) {
  wxDialog dialog(parent, wxID_ANY, "Cannot open " + what);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(&dialog, wxID_ANY, why + "\nOpen it yourself; copy it from here:"), 0, wxALL, 12);
  auto* field = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(target), wxDefaultPosition, wxSize(480, -1),
                               wxTE_READONLY, wxDefaultValidator, "target");
  column->Add(field, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
  column->Add(dialog.CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 12);
  dialog.SetSizerAndFit(column);
  field->SetFocus();
  field->SelectAll();
  dialog.ShowModal();
}

}  // namespace host
