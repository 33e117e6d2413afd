// A button that shows a colour as a swatch with a drop-down arrow and lets
// the user choose another from the palette popup. It tells its parent what
// happened through the five colour messages below.
#pragma once

#include <wx/control.h>
#include <wx/event.h>

#include <memory>

#include "platform/window/color_ref.h"

namespace colorpicker {

using platform::COLORREF;

class CThemeLibrary;

// The private window messages of the picker (WM_USER + 1001 to 1005). Each
// travels as a wxCommandEvent of its own type (below): wParam, the colour, in
// GetExtraLong(); lParam, the picker's control id towards the parent and 0
// from the popup, in GetInt(). All are delivered synchronously.
enum ColorMessage : int {
  WMU_COLOR_TRACK = 2025,     // the browsed colour changed
  WMU_COLOR_DROPDOWN = 2026,  // the popup was opened (picker's colour)
  WMU_COLOR_CLOSEUP = 2027,   // the popup closed, before SELECT or CANCEL
  WMU_COLOR_SELECT = 2028,    // a colour was chosen
  WMU_COLOR_CANCEL = 2029,    // the choice was cancelled (starting colour)
};

wxDECLARE_EVENT(EVT_WMU_COLOR_TRACK, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_DROPDOWN, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_CLOSEUP, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_SELECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_CANCEL, wxCommandEvent);

// The event type that carries a message, and back; 0 / wxEVT_NULL for others.
wxEventType ColorMessageEventType(ColorMessage message);
int ColorMessageOf(wxEventType type);

inline COLORREF ColorMessageWParam(const wxCommandEvent& event) {
  return static_cast<COLORREF>(event.GetExtraLong());
}
inline int ColorMessageLParam(const wxCommandEvent& event) { return event.GetInt(); }

// Sends message (wParam, lParam) to target and returns once it is handled.
void SendColorMessage(wxWindow* target, ColorMessage message, COLORREF wparam, int lparam);

class CColorPicker : public wxControl {
 public:
  // Creates the picker as a child of parent with the given control id; the
  // height is always that of the sizing step, the width at least its minimum.
  CColorPicker(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxString& name = wxS("colorpicker"));
  ~CColorPicker() override;

  // Puts a picker in the place of a dialog's button: same parent, id, position,
  // size, label, tab position, sizer slot and enabled state; the button goes.
  static CColorPicker* Attach(wxWindow* button);

  COLORREF GetColor() const { return color_; }
  // Stores the colour and repaints at once.
  void SetColor(COLORREF color);

  bool IsOpen() const { return open_; }
  const wxRect& ArrowRect() const { return arrow_; }

  // Opens the popup below the button, as a click, Space or Enter does.
  void DropDown();

  bool AcceptsFocus() const override { return true; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void SizeToMetrics();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnFocusChange(wxFocusEvent& event);
  void OnPopupTrack(wxCommandEvent& event);
  void OnPopupOutcome(wxCommandEvent& event);
  void Notify(ColorMessage message, COLORREF color);

  COLORREF color_;
  bool open_ = false;
  bool pressed_ = false;
  wxRect arrow_;
  wxString custom_text_;
  std::unique_ptr<CThemeLibrary> theme_;
};

// Moves a colour between a variable and the picker with the given control id
// inside dialog (searched among its descendants): saving stores GetColor() in
// value, loading calls SetColor(value). Throws std::invalid_argument when no
// picker has that id.
void DDX_ColorPicker(wxWindow* dialog, bool saving, int control_id, COLORREF& value);

}  // namespace colorpicker
