// Driving the settings sheet as a user does, from inside its modal loop.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class wxChoice;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

namespace settings::tests {

// Makes a font file available to fontconfig and to drawing by its family name.
void RegisterFont(const std::filesystem::path& file);
// Every font registered so far, withdrawn.
void ForgetFonts();

// While it lives, the first dialog shown that is not a message box runs
// `user` once it is on the screen. Message boxes are answered with OK and
// any later dialog with Cancel, unseen; their texts are kept.
class DialogDriver : public wxModalDialogHook {
 public:
  explicit DialogDriver(std::function<void(wxDialog&)> user);
  ~DialogDriver() override;

  const std::vector<std::string>& Messages() const { return messages_; }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

 private:
  std::function<void(wxDialog&)> user_;
  bool started_ = false;
  std::vector<std::string> messages_;
};

// Lets the toolkit and the X server catch up.
void Settle();

// What the user's actions send: a button press, a choice in a list.
void Press(wxDialog& dialog, int id);
void Choose(wxChoice& list, int index);
void Choose(wxOwnerDrawnComboBox& list, int index);

// Real key presses through the X server: selects the field's text and types over it.
void TypeInto(wxTextCtrl& field, const std::string& text);
void PressKey(wxWindow& target, int key_code);
// A key press to whichever window has the keyboard (a popup holding it, say).
void PressKey(int key_code);
// A key as the window's own key event.
void SendKey(wxWindow& target, int key_code);
// A real click at a point of the window.
void Click(wxWindow& target, const wxPoint& at);

// The palette a colour button has open (a popup window of its own), or null.
wxWindow* OpenPalette(wxWindow& colour_button);

// A PNG of the window as it is on the screen.
void SavePicture(wxWindow& window, const std::filesystem::path& path);
void SavePicture(const wxRect& screen_area, const std::filesystem::path& path);

}  // namespace settings::tests
