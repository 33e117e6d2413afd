#include "colorpicker/color_picker.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/sizer.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "colorpicker/color_popup.h"
#include "colorpicker/theme_library.h"
#include "platform/window/frame_control.h"
#include "platform/window/screen_metrics.h"
#include "platform/window/wx_colour.h"

namespace colorpicker {
namespace {

using platform::SysColor;
using platform::SysColour;

// Owner-draw item states.
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_FOCUS = 0x0010;

// A colour that stands for "no colour": shown as the button face.
constexpr COLORREF kNoColor = 0xFF000000;

struct ButtonMetrics {
  int cx;  // edge width and height
  int cy;
  int s;  // side of the arrow square
  int MinWidth() const { return 2 * (s + cx); }
  int Height() const { return s + 2 * cy; }
};

ButtonMetrics CurrentButtonMetrics() {
  // One reading of the desktop for all four metrics.
  const platform::ScreenMetrics screen = platform::CurrentScreenMetrics();
  const int w = std::max(5 * screen.cx_edge, screen.cx_hthumb);
  const int h = std::max(5 * screen.cy_edge, screen.cy_vthumb);
  return ButtonMetrics{screen.cx_edge, screen.cy_edge, std::max(w, h)};
}

// A rectangle given by its edges, right and bottom outside it.
wxRect FromEdges(int left, int top, int right, int bottom) { return wxRect(left, top, right - left, bottom - top); }

}  // namespace

CColorPicker::CColorPicker(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           const wxString& name)
    : color_(platform::GetSysColor(SysColor::ButtonFace)),
      custom_text_(wxS("More Colors...")),
      theme_(std::make_unique<CThemeLibrary>()) {
  if (!Create(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, name)) return;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CColorPicker::OnPaint, this);
  Bind(wxEVT_SIZE, &CColorPicker::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CColorPicker::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CColorPicker::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CColorPicker::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorPicker::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &CColorPicker::OnKeyDown, this);
  Bind(wxEVT_SET_FOCUS, &CColorPicker::OnFocusChange, this);
  Bind(wxEVT_KILL_FOCUS, &CColorPicker::OnFocusChange, this);
  Bind(EVT_WMU_COLOR_TRACK, &CColorPicker::OnPopupTrack, this);
  Bind(EVT_WMU_COLOR_SELECT, &CColorPicker::OnPopupOutcome, this);
  Bind(EVT_WMU_COLOR_CANCEL, &CColorPicker::OnPopupOutcome, this);
  SizeToMetrics();
}

CColorPicker::~CColorPicker() = default;

CColorPicker* CColorPicker::Attach(wxWindow* button) {
  auto* picker = new CColorPicker(button->GetParent(), button->GetId(), button->GetPosition(), button->GetSize(),
                                  button->GetName());
  picker->SetLabel(button->GetLabel());
  picker->Enable(button->IsThisEnabled());
  picker->Show(button->IsShown());
  picker->MoveAfterInTabOrder(button);
  if (wxSizer* sizer = button->GetContainingSizer()) sizer->Replace(button, picker);
  button->Destroy();
  return picker;
}

wxSize CColorPicker::DoGetBestSize() const {
  const ButtonMetrics metrics = CurrentButtonMetrics();
  return wxSize(metrics.MinWidth(), metrics.Height());
}

void CColorPicker::SizeToMetrics() {
  const ButtonMetrics metrics = CurrentButtonMetrics();
  const wxRect rect = GetRect();
  SetSize(rect.x, rect.y, std::max(rect.width, metrics.MinWidth()), metrics.Height());
  SetMinSize(wxSize(metrics.MinWidth(), metrics.Height()));
  Refresh();
  PlaceArrow();
}

void CColorPicker::PlaceArrow() {
  const ButtonMetrics metrics = CurrentButtonMetrics();
  const wxSize size = GetSize();
  arrow_ = FromEdges(size.x - metrics.s - metrics.cx, metrics.cy, size.x - metrics.cx, size.y - metrics.cy);
}

void CColorPicker::SetColor(COLORREF color) {
  color_ = color;
  if (!GetHandle()) return;
  Refresh();
  Update();
}

void CColorPicker::DropDown() {
  open_ = true;
  Refresh();
  const wxRect screen = GetScreenRect();
  CColorPopup::Open(wxPoint(screen.x, screen.GetBottom() + 1), color_, this, custom_text_);
  if (GetParent()) Notify(WMU_COLOR_DROPDOWN, color_);
}

void CColorPicker::Notify(ColorMessage message, COLORREF color) {
  if (wxWindow* parent = GetParent()) SendColorMessage(parent, message, color, GetId());
}

void CColorPicker::OnPopupTrack(wxCommandEvent& event) { Notify(WMU_COLOR_TRACK, ColorMessageWParam(event)); }

void CColorPicker::OnPopupOutcome(wxCommandEvent& event) {
  const COLORREF color = ColorMessageWParam(event);
  const auto outcome = static_cast<ColorMessage>(ColorMessageOf(event.GetEventType()));
  open_ = false;
  SetColor(color);
  Notify(WMU_COLOR_CLOSEUP, color);
  Notify(outcome, color);
}

void CColorPicker::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  unsigned state = 0;
  if (open_ || pressed_) state |= ODS_SELECTED;
  if (!IsEnabled()) state |= ODS_DISABLED;
  if (HasFocus()) state |= ODS_FOCUS;
  DrawItem(dc, state);
}

void CColorPicker::DrawItem(wxDC& dc, unsigned state) {
  const wxRect item(GetClientSize());
  const bool selected = state & ODS_SELECTED;
  const bool disabled = state & ODS_DISABLED;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(SysColour(SysColor::ButtonFace)));
  dc.DrawRectangle(item);

  if (theme_->IsThemed()) {
    // The themed arrow shows only normal or pressed, as a combo box's does.
    if (theme_->Open(wxTheApp->GetTopWindow(), u"COMBOBOX"))
      theme_->DrawBackground(dc, platform::CP_DROPDOWNBUTTON, selected ? platform::CBXS_PRESSED : platform::CBXS_NORMAL,
                             arrow_, arrow_);
  } else {
    unsigned arrow_state = platform::DFCS_SCROLLDOWN;
    if (selected) arrow_state |= platform::DFCS_PUSHED;
    if (disabled) arrow_state |= platform::DFCS_INACTIVE;
    platform::DrawFrameControl(dc, arrow_, platform::DFC_SCROLL, arrow_state);
  }

  dc.SetPen(wxPen(SysColour(SysColor::ButtonShadow)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(item);

  // The swatch's edges as a pen-less rectangle fills them: right and bottom
  // edge outside, the bottom one pixel lower to keep the swatch centred.
  const int left = item.x + 3;
  const int top = item.y + 3;
  const int right = item.GetRight() + 1 - 3 - arrow_.width;
  const int bottom = item.GetBottom() + 1 - 3 + 1;
  const bool face = disabled || color_ == kNoColor;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(face ? SysColour(SysColor::ButtonFace) : platform::ToWxColour(color_)));
  dc.DrawRectangle(FromEdges(left, top, right - 1, bottom - 1));

  if (state & ODS_FOCUS) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRendererNative::Get().DrawFocusRect(this, dc, FromEdges(left + 1, top + 1, right - 1, bottom - 1));
  }
}

void CColorPicker::OnSize(wxSizeEvent& event) {
  PlaceArrow();
  Refresh();
  event.Skip();
}

void CColorPicker::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return event.Skip();
  SetFocus();
  pressed_ = true;
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void CColorPicker::OnLeftUp(wxMouseEvent& event) {
  if (!HasCapture()) return event.Skip();
  ReleaseMouse();
  pressed_ = false;
  Refresh();
  // A button clicks when the release is over it, as a push button does.
  if (wxRect(GetClientSize()).Contains(event.GetPosition())) DropDown();
}

void CColorPicker::OnCaptureLost(wxMouseCaptureLostEvent&) {
  pressed_ = false;
  Refresh();
}

void CColorPicker::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      if (IsEnabled()) return DropDown();
  }
  event.Skip();
}

void CColorPicker::OnFocusChange(wxFocusEvent& event) {
  Refresh();
  event.Skip();
}

void DDX_ColorPicker(wxWindow* dialog, bool saving, int control_id, COLORREF& value) {
  auto* picker = dynamic_cast<CColorPicker*>(dialog->FindWindow(control_id));
  if (!picker) throw std::invalid_argument("no colour picker with control id " + std::to_string(control_id));
  if (saving)
    value = picker->GetColor();
  else
    picker->SetColor(value);
}

}  // namespace colorpicker
