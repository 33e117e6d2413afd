// The arrows beside a number field. They step the whole number in the field
// (its "buddy") within their range and write it back without thousands
// separators; the Up and Down keys in the field do the same. The range bounds
// only the arrows: any whole number may be typed.
#pragma once

#include <wx/control.h>

class wxTextCtrl;

namespace settings {

class CUpDownControl : public wxControl {
 public:
  // Sits at the buddy's right edge, taking its width from the buddy's, as
  // high as the buddy.
  CUpDownControl(wxWindow* parent, int id, wxTextCtrl* buddy, const wxPoint& pos, const wxSize& size);

  void SetRange(int lower, int upper);
  int GetMin() const { return lower_; }
  int GetMax() const { return upper_; }

  bool AcceptsFocus() const override { return false; }

 private:
  void Step(int delta);
  wxRect ArrowRect(int direction) const;  // +1 the upper arrow, -1 the lower
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);

  wxTextCtrl* buddy_;
  int lower_ = 0;
  int upper_ = 100;
  int pressed_ = 0;  // the arrow held down, 0 for none
};

}  // namespace settings
