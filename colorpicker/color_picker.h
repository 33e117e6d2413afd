// A button that shows a colour as a swatch with a drop-down arrow and lets
// the user choose another from the palette popup. It tells its parent what
// happened through the five colour messages (colorpicker/color_messages.h).
#pragma once

#include <wx/control.h>

#include <memory>

#include "colorpicker/color_messages.h"

namespace colorpicker {

class CThemeLibrary;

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
  void PlaceArrow();
  // Draws the button in state, a set of the ODS_ flags of color_picker.cpp.
  void DrawItem(wxDC& dc, unsigned state);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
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
