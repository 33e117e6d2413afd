// The arrows beside a number field. They step the whole number in the field
// (its "buddy") within their range and write it back without thousands
// separators; the Up and Down keys in the field do the same. The range bounds
// only the arrows: any whole number may be typed.
#pragma once

#include <wx/spinbutt.h>

class wxTextCtrl;

namespace settings {

class CUpDownControl : public wxSpinButton {
 public:
  // Sits at the buddy's right edge, which it takes from the buddy's width.
  CUpDownControl(wxWindow* parent, int id, wxTextCtrl* buddy, const wxPoint& pos, const wxSize& size);

  wxTextCtrl* GetBuddy() const { return buddy_; }

 private:
  void Step(int delta);

  wxTextCtrl* buddy_;
};

}  // namespace settings
