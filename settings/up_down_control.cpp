#include "settings/up_down_control.h"

#include <wx/textctrl.h>

#include <algorithm>

#include "settings/data_exchange.h"
#include "settings/wx_text.h"

namespace settings {

CUpDownControl::CUpDownControl(wxWindow* parent, int id, wxTextCtrl* buddy, const wxPoint& pos, const wxSize& size)
    : wxSpinButton(parent, id, pos, size, wxSP_VERTICAL | wxSP_ARROW_KEYS), buddy_(buddy) {
  const wxRect field = buddy_->GetRect();
  const wxSize arrows = GetSize();
  buddy_->SetSize(field.x, field.y, std::max(field.width - arrows.x, 1), field.height);
  Move(field.x + field.width - arrows.x, field.y + (field.height - arrows.y) / 2);

  Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& event) { event.Veto(); Step(+1); });
  Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& event) { event.Veto(); Step(-1); });
  buddy_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_UP) {
      Step(+1);
    } else if (event.GetKeyCode() == WXK_DOWN) {
      Step(-1);
    } else {
      event.Skip();
    }
  });
}

void CUpDownControl::Step(int delta) {
  // The arrows start from the number in the field, brought into their range.
  int current = ParseWholeNumber(FromWx(buddy_->GetValue())).value_or(GetValue());
  int next = std::clamp(std::clamp(current, GetMin(), GetMax()) + delta, GetMin(), GetMax());
  SetValue(next);
  buddy_->ChangeValue(wxString::Format("%d", next));
}

}  // namespace settings
