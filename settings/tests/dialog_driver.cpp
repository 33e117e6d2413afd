#include "settings/tests/dialog_driver.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "colorpicker/color_popup.h"

namespace settings::tests {
namespace {

// Selects the entry and sends the event the list's kind sends for a user's choice.
template <typename List>
void ChooseSending(List& list, int index, wxEventType user_choice) {
  // Setting the selection sends no event, so the bound handlers would not run without the one sent
  // below.
  list.SetSelection(index);
  wxCommandEvent event(user_choice, list.GetId());
  event.SetEventObject(&list);
  event.SetInt(index);
  list.ProcessWindowEvent(event);
}

}  // namespace

void RegisterFont(const std::filesystem::path& file) {
  if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file.c_str()))) {
    throw std::runtime_error("fontconfig refused " + file.string());
  }
  // Drawing keeps its own list of the fonts it has seen.
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
}

void ForgetFonts() {
  FcConfigAppFontClear(FcConfigGetCurrent());
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
}

DialogDriver::DialogDriver(std::function<void(wxDialog&)> user) : user_(std::move(user)) { Register(); }

// Ends the hook before the object it points to is gone.
DialogDriver::~DialogDriver() { Unregister(); }

// wxID_NONE lets the dialog open; any other result becomes ShowModal's answer at once. Message
// boxes are tested first, so that one of them is never taken for the dialog to drive.
int DialogDriver::Enter(wxDialog* dialog) {
  if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
    messages_.push_back(message->GetMessage().utf8_string());
    return wxID_OK;
  }
  if (started_) {
    messages_.push_back(dialog->GetTitle().utf8_string());
    return wxID_CANCEL;
  }
  started_ = true;
  // Enter runs before the dialog is shown, so the user's part is queued for its event loop. The
  // driver has to outlive that call.
  dialog->CallAfter([this, dialog] {
    Settle();
    user_(*dialog);
  });
  return wxID_NONE;
}

// Ten rounds of event handling with 10 ms pauses, at least 100 ms in all, give input and redraws
// time to arrive.
void Settle() {
  for (int i = 0; i < 10; ++i) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Press(wxDialog& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  if (!button) throw std::logic_error("no button " + std::to_string(id));
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

void Choose(wxChoice& list, int index) { ChooseSending(list, index, wxEVT_CHOICE); }

void Choose(wxOwnerDrawnComboBox& list, int index) { ChooseSending(list, index, wxEVT_COMBOBOX); }

void TypeInto(wxTextCtrl& field, const std::string& text) {
  field.SetFocus();
  // With the old text selected, the typed text replaces it.
  field.SelectAll();
  Settle();
  wxUIActionSimulator user;
  user.Text(text.c_str());
  Settle();
}

void PressKey(wxWindow& target, int key_code) {
  target.SetFocus();
  PressKey(key_code);
}

void PressKey(int key_code) {
  Settle();
  wxUIActionSimulator user;
  user.Char(key_code);
  Settle();
}

// Runs the key-down handlers directly, so the target needs no focus.
void SendKey(wxWindow& target, int key_code) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.m_keyCode = key_code;
  event.SetEventObject(&target);
  target.ProcessWindowEvent(event);
  Settle();
}

void Click(wxWindow& target, const wxPoint& at) {
  wxUIActionSimulator user;
  user.MouseMove(target.ClientToScreen(at));
  // The pointer's move is handled before the button goes down.
  Settle();
  user.MouseClick();
  Settle();
}

// Looks at direct children only; null means no palette is open.
wxWindow* OpenPalette(wxWindow& colour_button) {
  for (wxWindow* child : colour_button.GetChildren()) {
    if (dynamic_cast<colorpicker::CColorPopup*>(child) && child->IsShown()) return child;
  }
  return nullptr;
}

void SavePicture(wxWindow& window, const std::filesystem::path& path) { SavePicture(window.GetScreenRect(), path); }

void SavePicture(const wxRect& area, const std::filesystem::path& path) {
  Settle();
  std::filesystem::create_directories(path.parent_path());
  // From the X server itself, which has the popup windows too.
  const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s", area.width, area.height,
                                            area.x, area.y, path.string());
  if (wxExecute(command, wxEXEC_SYNC) != 0) throw std::runtime_error("no picture: " + command.utf8_string());
}

}  // namespace settings::tests
