/*
 * Draws a pair of arrows beside a text field and steps the field's number by one. The room for
 * them is taken from the field itself. Clicks on the arrows and the Up and Down keys in the field
 * all end in Step, which reads the field afresh each time, so no number is stored here. The mouse
 * handlers set pressed_ and the painting reads it.
 */
#include "settings/up_down_control.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "settings/data_exchange.h"
#include "settings/wx_text.h"

namespace settings {

CUpDownControl::CUpDownControl(wxWindow* parent, int id, wxTextCtrl* buddy, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), buddy_(buddy) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const wxRect field = buddy_->GetRect();
  // The arrows get at most half of the field: one 30 pixels wide gives up no more than 15.
  const int width = std::min(size.x, field.width / 2);
  buddy_->SetSize(field.x, field.y, field.width - width, field.height);
  SetSize(field.x + field.width - width, field.y, width, field.height);

  Bind(wxEVT_PAINT, &CUpDownControl::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CUpDownControl::OnLeftDown, this);
  // The second of two quick clicks arrives as a double click and would otherwise not step.
  Bind(wxEVT_LEFT_DCLICK, &CUpDownControl::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CUpDownControl::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
    pressed_ = 0;
    Refresh();
  });
  buddy_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_UP) {
      Step(+1);
    } else if (event.GetKeyCode() == WXK_DOWN) {
      Step(-1);
    } else {
      // Other keys must be passed on, or nothing could be typed into the field.
      event.Skip();
    }
  });
}

void CUpDownControl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
}

void CUpDownControl::Step(int delta) {
  // The arrows start from the number in the field, brought into their range.
  int current = ParseFieldNumber(FromWx(buddy_->GetValue())).value_or(lower_);
  // With a range of 0 to 99, a typed 150 becomes 99 first, so Down gives 98.
  int next = std::clamp(std::clamp(current, lower_, upper_) + delta, lower_, upper_);
  buddy_->ChangeValue(wxString::Format("%d", next));
}

wxRect CUpDownControl::ArrowRect(int direction) const {
  const wxSize size = GetClientSize();
  const int half = size.y / 2;
  return direction > 0 ? wxRect(0, 0, size.x, half) : wxRect(0, half, size.x, size.y - half);
}

void CUpDownControl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  const wxColour arrow = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
  for (int direction : {+1, -1}) {
    const wxRect box = ArrowRect(direction);
    wxRendererNative::Get().DrawPushButton(this, dc, box, pressed_ == direction ? int{wxCONTROL_PRESSED} : 0);
    const int cx = box.x + box.width / 2, cy = box.y + box.height / 2, w = std::max(2, box.width / 5);
    const wxPoint tip(cx, cy - direction * w / 2);
    const wxPoint points[] = {{cx - w, cy + direction * w / 2}, {cx + w, cy + direction * w / 2}, tip};
    dc.SetPen(wxPen(arrow));
    dc.SetBrush(wxBrush(arrow));
    dc.DrawPolygon(3, points);
  }
}

void CUpDownControl::OnLeftDown(wxMouseEvent& event) {
  pressed_ = ArrowRect(+1).Contains(event.GetPosition()) ? +1 : -1;
  Step(pressed_);
  // Capturing the mouse brings the release here even when it happens outside the control.
  CaptureMouse();
  Refresh();
}

void CUpDownControl::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  pressed_ = 0;
  Refresh();
}

}  // namespace settings
