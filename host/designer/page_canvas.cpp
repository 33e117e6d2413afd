#include "host/designer/page_canvas.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "host/designer/page_picture.h"
#include "platform/window/screen_metrics.h"
#include "platform/window/window.h"

namespace host {
namespace {

// The page never shows smaller than this, so that there is room to add buttons.
constexpr int kLeastPageWidth = 640;
constexpr int kLeastPageHeight = 480;
constexpr int kShiftNudge = 10;

const wxColour kDesk(0xD0, 0xD0, 0xD0);
const wxColour kSelection(0x1A, 0x73, 0xE8);

wxRect ToWx(const platform::RECT& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

bool Contains(const platform::RECT& r, const wxPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

PageCanvas::PageCanvas(wxWindow* parent, DesignDocument& document, std::function<void()> changed)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      document_(document),
      changed_(std::move(changed)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(10, 10);
  Bind(wxEVT_PAINT, &PageCanvas::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &PageCanvas::OnLeftDown, this);
  Bind(wxEVT_MOTION, &PageCanvas::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &PageCanvas::OnLeftUp, this);
  Bind(wxEVT_LEFT_DCLICK, &PageCanvas::OnLeftDoubleClick, this);
  Bind(wxEVT_KEY_DOWN, &PageCanvas::OnKeyDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &PageCanvas::OnCaptureLost, this);
  Reload();
}

void PageCanvas::Select(std::optional<std::size_t> index) {
  selected_ = index && *index < document_.Buttons().size() ? index : std::nullopt;
  Refresh();
}

void PageCanvas::Reload() {
  if (selected_ && *selected_ >= document_.Buttons().size()) selected_.reset();
  std::vector<platform::RECT> bounds;
  for (const auto& button : document_.Buttons()) bounds.push_back(button.placed.bounds);
  const platform::RECT page = PageExtent(bounds);
  SetVirtualSize(std::max<int>(page.right, kLeastPageWidth), std::max<int>(page.bottom, kLeastPageHeight));
  Refresh();
}

void PageCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DoPrepareDC(dc);
  dc.SetBackground(wxBrush(kDesk));
  dc.Clear();
  const wxSize page = GetVirtualSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, page.x, page.y);

  std::vector<std::pair<platform::RECT, CPagewrightExtension*>> buttons;
  for (const auto& button : document_.Buttons()) buttons.emplace_back(button.placed.bounds, button.object.get());
  DrawButtons(dc, platform::ScreenDpiY(), buttons);
  DrawSelection(dc);
}

void PageCanvas::DrawSelection(wxDC& dc) const {
  if (!selected_) return;
  const platform::RECT& bounds = document_.Buttons()[*selected_].placed.bounds;
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(kSelection, 1, wxPENSTYLE_SHORT_DASH));
  dc.DrawRectangle(ToWx(bounds));
  dc.SetPen(wxPen(kSelection));
  dc.SetBrush(*wxWHITE_BRUSH);
  for (const Handle& handle : Handles(bounds)) dc.DrawRectangle(ToWx(handle.rect));
}

std::optional<std::size_t> PageCanvas::ButtonAt(const wxPoint& point) const {
  const auto& buttons = document_.Buttons();
  for (std::size_t i = buttons.size(); i-- > 0;) {  // the last drawn lies on top
    if (Contains(buttons[i].placed.bounds, point)) return i;
  }
  return std::nullopt;
}

wxPoint PageCanvas::PagePoint(const wxMouseEvent& event) const { return CalcUnscrolledPosition(event.GetPosition()); }

void PageCanvas::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const wxPoint point = PagePoint(event);
  Grip grip = selected_ ? host::HitTest(document_.Buttons()[*selected_].placed.bounds, point.x, point.y) : Grip::kNone;
  if (grip == Grip::kNone) {
    selected_ = ButtonAt(point);
    grip = selected_ ? Grip::kBody : Grip::kNone;
  }
  Refresh();
  if (grip == Grip::kNone) return;
  drag_ = Drag{grip, point, document_.Buttons()[*selected_].placed.bounds};
  if (!HasCapture()) CaptureMouse();
}

void PageCanvas::OnMotion(wxMouseEvent& event) {
  if (!drag_ || !selected_) return;
  const wxPoint point = PagePoint(event);
  int min_width = 0, min_height = 0;
  document_.MinimumSize(*selected_, min_width, min_height);
  document_.SetBounds(*selected_, Dragged(drag_->start, drag_->grip, point.x - drag_->from.x,
                                          point.y - drag_->from.y, min_width, min_height));
  Changed();
}

void PageCanvas::OnLeftUp(wxMouseEvent& event) {
  if (drag_) OnMotion(event);
  drag_.reset();
  if (HasCapture()) ReleaseMouse();
}

void PageCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) { drag_.reset(); }

void PageCanvas::OnLeftDoubleClick(wxMouseEvent& event) {
  std::optional<std::size_t> index = ButtonAt(PagePoint(event));
  if (!index) return;
  Select(index);
  platform::Window parent{wxGetTopLevelParent(this)};
  if (document_.EditProperties(*index, &parent)) Changed();
}

void PageCanvas::OnKeyDown(wxKeyEvent& event) {
  const int step = event.ShiftDown() ? kShiftNudge : 1;
  switch (event.GetKeyCode()) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      if (!selected_) return;
      document_.Remove(*selected_);
      selected_.reset();
      Changed();
      return;
    case WXK_LEFT: return Nudge(-step, 0);
    case WXK_RIGHT: return Nudge(step, 0);
    case WXK_UP: return Nudge(0, -step);
    case WXK_DOWN: return Nudge(0, step);
    default: event.Skip();
  }
}

void PageCanvas::Nudge(int dx, int dy) {
  if (!selected_) return;
  document_.SetBounds(*selected_, Dragged(document_.Buttons()[*selected_].placed.bounds, Grip::kBody, dx, dy, 0, 0));
  Changed();
}

void PageCanvas::Changed() {
  Reload();
  changed_();
}

}  // namespace host
