#include "colorpicker/color_popup.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/toplevel.h>

#include "colorpicker/named_colors.h"
#include "platform/window/app_focus.h"
#include "platform/window/input_capture.h"
#include "platform/window/message_font.h"
#include "platform/window/screen_metrics.h"
#include "platform/window/wx_colour.h"

namespace colorpicker {
namespace {

using platform::SysColor;
using platform::SysColour;

// The hot and the chosen position: a pale yellow field in an orange frame.
constexpr COLORREF kMarkFill = platform::RGB(252, 241, 194);
constexpr COLORREF kMarkFrame = platform::RGB(242, 149, 54);

struct KeyMove {
  int key_code;
  ArrowKey key;
};
constexpr KeyMove kArrowKeys[] = {
    {WXK_LEFT, ArrowKey::Left},          {WXK_UP, ArrowKey::Up},
    {WXK_RIGHT, ArrowKey::Right},        {WXK_DOWN, ArrowKey::Down},
    {WXK_NUMPAD_LEFT, ArrowKey::Left},   {WXK_NUMPAD_UP, ArrowKey::Up},
    {WXK_NUMPAD_RIGHT, ArrowKey::Right}, {WXK_NUMPAD_DOWN, ArrowKey::Down},
};

PopupMetrics ScreenPopupMetrics() {
  const platform::ScreenMetrics screen = platform::CurrentScreenMetrics();
  return ComputePopupMetrics(screen.dpi_x, screen.cx_edge);
}

}  // namespace

CColorPopup* CColorPopup::Open(const wxPoint& top_left, COLORREF initial, wxWindow* owner,
                               const wxString& custom_text) {
  auto* popup = new CColorPopup(initial, owner, custom_text);
  if (!popup->Create(owner, wxBORDER_NONE)) {
    delete popup;
    return nullptr;
  }
  popup->SetBackgroundStyle(wxBG_STYLE_PAINT);
  popup->SetFont(platform::MessageFont());
  popup->LayOut(top_left);
  popup->Show();
  popup->chosen_ = ChosenPosition(initial);
  platform::SetCapture(popup);
  return popup;
}

CColorPopup::CColorPopup(COLORREF initial, wxWindow* owner, const wxString& custom_text)
    : metrics_(ScreenPopupMetrics()), custom_text_(custom_text), initial_(initial), result_(initial), owner_(owner) {
  Bind(wxEVT_PAINT, &CColorPopup::OnPaint, this);
  Bind(wxEVT_MOTION, &CColorPopup::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CColorPopup::OnLeftUp, this);
  // Keys arrive as a hook first, which would travel on to the dialog below
  // (Escape or Enter would end it); the popup takes them there.
  Bind(wxEVT_CHAR_HOOK, &CColorPopup::OnKeyDown, this);
  Bind(wxEVT_KEY_DOWN, &CColorPopup::OnKeyDown, this);
  Bind(wxEVT_KILL_FOCUS, &CColorPopup::OnKillFocus, this);
  wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CColorPopup::OnActivateApp, this);
}

CColorPopup::~CColorPopup() {
  wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CColorPopup::OnActivateApp, this);
  platform::ReleaseCaptureOf(this);
}

void CColorPopup::LayOut(const wxPoint& top_left) {
  const wxSize text_extent = custom_text_.empty() ? wxSize(0, 0) : GetTextExtent(custom_text_);
  const platform::ScreenMetrics screen = platform::CurrentScreenMetrics();
  const PopupLayout layout =
      LayOutPopup(top_left, metrics_, text_extent, wxSize(screen.cx_screen, screen.cy_screen), owner_->GetSize().y);
  custom_box_ = layout.custom_box;
  SetSize(layout.window);
}

bool CColorPopup::TryBefore(wxEvent& event) {
  if (!closed_ && !dialog_open_ && IsShown() && platform::GetCapture() != this) platform::SetCapture(this);
  return wxPopupWindow::TryBefore(event);
}

void CColorPopup::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  const wxRect client(GetClientSize());
  // Browsing invalidates two cells; only what the update region touches
  // reaches the screen, so nothing else is drawn.
  const wxRegion& damaged = GetUpdateRegion();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(SysColour(SysColor::Window)));
  dc.DrawRectangle(client);
  for (int index = 0; index < kCellCount; ++index)
    if (damaged.Contains(CellRect(index, metrics_)) != wxOutRegion) DrawCell(dc, index);
  if (!custom_text_.empty() && damaged.Contains(custom_box_) != wxOutRegion) DrawCustomBox(dc);
  dc.SetPen(wxPen(SysColour(SysColor::ButtonShadow)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(client);
}

void CColorPopup::DrawCell(wxDC& dc, int index) const {
  const wxDCPenChanger keep_pen(dc, *wxTRANSPARENT_PEN);
  const wxDCBrushChanger keep_brush(dc, *wxTRANSPARENT_BRUSH);
  const wxRect cell = CellRect(index, metrics_);
  const bool marked = IsMarked(index);
  dc.SetPen(marked ? wxPen(platform::ToWxColour(kMarkFrame)) : *wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(marked ? platform::ToWxColour(kMarkFill) : SysColour(SysColor::Window)));
  dc.DrawRectangle(cell);
  dc.SetPen(wxPen(SysColour(SysColor::ButtonShadow)));
  dc.SetBrush(wxBrush(platform::ToWxColour(NamedColors[index].color)));
  dc.DrawRectangle(wxRect(cell).Deflate(metrics_.margin + 1));
}

void CColorPopup::DrawCustomBox(wxDC& dc) const {
  const wxDCPenChanger keep_pen(dc, *wxTRANSPARENT_PEN);
  const wxDCBrushChanger keep_brush(dc, *wxTRANSPARENT_BRUSH);
  const wxDCTextColourChanger keep_text(dc, SysColour(SysColor::WindowText));
  const int m = metrics_.margin;
  wxRect r = custom_box_;
  r.y += 2 * m;
  r.height -= 2 * m;
  dc.SetBrush(wxBrush(SysColour(SysColor::Window)));
  dc.DrawRectangle(r);

  const int line_left = custom_box_.x + 2 * m;
  const int line_right = line_left + custom_box_.width - 4 * m;
  dc.SetPen(wxPen(SysColour(SysColor::ButtonShadow)));
  dc.DrawLine(line_left, custom_box_.y, line_right, custom_box_.y);
  dc.SetPen(wxPen(SysColour(SysColor::ButtonHighlight)));
  dc.DrawLine(line_left, custom_box_.y + 1, line_right, custom_box_.y + 1);

  r.Deflate(1);
  const bool marked = IsMarked(kCustomBox);
  dc.SetPen(marked ? wxPen(platform::ToWxColour(kMarkFrame)) : *wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(marked ? platform::ToWxColour(kMarkFill) : SysColour(SysColor::Window)));
  dc.DrawRectangle(r);
  dc.SetFont(GetFont());
  dc.DrawLabel(custom_text_, r, wxALIGN_CENTER);
}

void CColorPopup::InvalidatePosition(int position) {
  if (position == kNothing) return;
  RefreshRect(position == kCustomBox ? custom_box_ : CellRect(position, metrics_), false);
}

void CColorPopup::ChangeHot(int position) {
  // Both cells repaint in one pass, the old one without the hot mark.
  InvalidatePosition(hot_);
  hot_ = position;
  InvalidatePosition(position);
  Update();
  COLORREF color = initial_;
  if (position >= 0) color = result_ = NamedColors[position].color;
  SendColorMessage(owner_, WMU_COLOR_TRACK, color, 0);
}

void CColorPopup::UpdateToolTip(const wxPoint& client) {
  const int cell = CellUnder(client, metrics_);
  if (cell == tool_cell_) return;
  tool_cell_ = cell;
  if (cell == kNothing)
    UnsetToolTip();
  else
    SetToolTip(wxString::FromUTF8(NamedColors[cell].name));
}

void CColorPopup::OnMotion(wxMouseEvent& event) {
  event.Skip();
  if (closed_) return;
  UpdateToolTip(event.GetPosition());
  const std::optional<int> target = PositionAt(event.GetPosition(), metrics_, custom_box_);
  if (target && *target != hot_) ChangeHot(*target);
}

void CColorPopup::OnLeftUp(wxMouseEvent& event) {
  event.Skip();
  if (closed_) return;
  if (GetScreenRect().Contains(ClientToScreen(event.GetPosition())))
    EndWithChoice();
  else
    Cancel();
}

void CColorPopup::OnKeyDown(wxKeyEvent& event) {
  if (event.GetEventType() == wxEVT_KEY_DOWN) event.Skip();
  if (closed_) return;
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
      return EndWithChoice();
    case WXK_ESCAPE:
      return Cancel();
  }
  for (const KeyMove& move : kArrowKeys)
    if (move.key_code == event.GetKeyCode()) ChangeHot(NextPosition(hot_, move.key));
}

void CColorPopup::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  platform::ReleaseCaptureOf(this);
}

void CColorPopup::OnActivateApp(wxActivateEvent& event) {
  event.Skip();
  // wx does not count the desktop's colour dialog among our windows and
  // reports its taking the focus as a switch to another application.
  const bool dialog_has_focus = dialog_open_ && platform::ApplicationHasFocus();
  if (!event.GetActive() && !closed_ && !dialog_has_focus) Cancel();
}

void CColorPopup::EndWithChoice() {
  platform::ReleaseCapture();
  bool cancelled = false;
  if (hot_ == kCustomBox) {
    dialog_open_ = true;
    // The popup floats above every window; hidden, it leaves the dialog free.
    Hide();
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(platform::ToWxColour(initial_));
    wxColourDialog dialog(wxGetTopLevelParent(owner_), &data);
    // wx has no word of the desktop's dialog losing the focus to another
    // program; the switch cancels at once all the same.
    const platform::FocusLossWatch switching(&dialog, [this] { Cancel(); });
    if (dialog.ShowModal() == wxID_OK)
      result_ = platform::FromWxColour(dialog.GetColourData().GetColour());
    else
      cancelled = true;
    dialog_open_ = false;
  }
  if (cancelled) result_ = initial_;
  SendColorMessage(owner_, cancelled ? WMU_COLOR_CANCEL : WMU_COLOR_SELECT, result_, 0);
  CloseWindow();
}

void CColorPopup::Cancel() {
  platform::ReleaseCapture();
  result_ = initial_;
  SendColorMessage(owner_, WMU_COLOR_CANCEL, initial_, 0);
  if (!dialog_open_) CloseWindow();
}

void CColorPopup::CloseWindow() {
  closed_ = true;
  platform::ReleaseCaptureOf(this);
  Hide();
  wxTheApp->ScheduleForDestruction(this);
}

}  // namespace colorpicker
