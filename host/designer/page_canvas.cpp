#include "host/designer/page_canvas.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "host/designer/guarded_action.h"
#include "host/designer/page_geometry.h"
#include "host/designer/page_picture.h"
#include "platform/device_context.h"
#include "platform/window/screen_metrics.h"
#include "platform/window/window.h"

namespace host {
namespace {

// The page never shows smaller than this, so that there is room to add buttons.
constexpr int kLeastPageWidth = 640;
constexpr int kLeastPageHeight = 480;
constexpr int kShiftNudge = 10;
// A button may draw its icon above and below a low box, and a group wider
// than its box left of it; a partial repaint draws the buttons this near too.
constexpr int kPaintSlack = 64;
constexpr std::array<double, 10> kZooms = {0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// Index of 1.0 in kZooms; it has to follow when steps are added before that entry.
constexpr std::size_t kActualSize = 5;
constexpr int kPlaceHere = wxID_HIGHEST + 100;

const wxColour kDesk(0xD0, 0xD0, 0xD0);
const wxColour kSelection(0x1A, 0x73, 0xE8);
const wxColour kGridDot(0xC8, 0xC8, 0xC8);

wxRect ToWx(const platform::RECT& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The right and bottom edges are outside, so a point on the border of two adjoining boxes belongs
// to one of them only.
bool Contains(const platform::RECT& r, const wxPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int Scaled(int value, double zoom) { return platform::Saturated(std::llround(value * zoom)); }

bool MovesLeftEdge(Grip g) { return g == Grip::kLeft || g == Grip::kTopLeft || g == Grip::kBottomLeft; }
bool MovesTopEdge(Grip g) { return g == Grip::kTop || g == Grip::kTopLeft || g == Grip::kTopRight; }
bool MovesRightEdge(Grip g) { return g == Grip::kRight || g == Grip::kTopRight || g == Grip::kBottomRight; }
bool MovesBottomEdge(Grip g) { return g == Grip::kBottom || g == Grip::kBottomLeft || g == Grip::kBottomRight; }

// The shift that puts `edge` on the grid.
int ToGrid(int edge, int by) { return Snapped(platform::Saturated(std::int64_t{edge} + by)) - edge; }

}  // namespace

PageCanvas::PageCanvas(wxWindow* parent, DesignDocument& document, std::function<void()> changed)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      document_(document),
      changed_(std::move(changed)),
      zoom_step_(kActualSize) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(10, 10);
  Bind(wxEVT_PAINT, &PageCanvas::OnPaint, this);
  BindGuarded(wxEVT_LEFT_DOWN, &PageCanvas::OnLeftDown, "Cannot select");
  BindGuarded(wxEVT_MOTION, &PageCanvas::OnMotion, "Cannot move the button");
  BindGuarded(wxEVT_LEFT_UP, &PageCanvas::OnLeftUp, "Cannot move the button");
  BindGuarded(wxEVT_LEFT_DCLICK, &PageCanvas::OnLeftDoubleClick, "Cannot open the settings");
  Bind(wxEVT_MOUSEWHEEL, &PageCanvas::OnWheel, this);
  BindGuarded(wxEVT_KEY_DOWN, &PageCanvas::OnKeyDown, "Cannot change the page");
  BindGuarded(wxEVT_CONTEXT_MENU, &PageCanvas::OnContextMenu, "Cannot show the menu");
  BindGuarded(wxEVT_MOUSE_CAPTURE_LOST, &PageCanvas::OnCaptureLost, "Cannot move the button");
  BindGuarded(wxEVT_MENU, &PageCanvas::OnPlaceHere, "Cannot add a button", kPlaceHere);
  Reload();
}

template <typename Event>
void PageCanvas::BindGuarded(const wxEventTypeTag<Event>& type, void (PageCanvas::*handler)(Event&),
                             const std::string& failed, int id) {
  Bind(
      type, [this, handler, failed](Event& event) { Guarded(this, failed, [&] { (this->*handler)(event); }); }, id);
}

// RememberSelection looks each index up in the button list, so Fit gets the current count first. A
// new selection does not alter the page size, so a repaint is enough here.
void PageCanvas::Select(std::vector<std::size_t> indices) {
  selection_.Set(std::move(indices));
  selection_.Fit(document_.Buttons().size());
  RememberSelection();
  Refresh();
  changed_();
}

void PageCanvas::SelectAll() {
  selection_.All(document_.Buttons().size());
  Changed();
}

void PageCanvas::RememberSelection() {
  selected_ids_.clear();
  for (std::size_t index : selection_.Indices()) selected_ids_.push_back(document_.Buttons()[index].placed.element_id);
}

void PageCanvas::Reload() {
  std::vector<std::size_t> still_there;
  for (const std::string& id : selected_ids_) {
    if (std::optional<std::size_t> index = document_.IndexOf(id)) still_there.push_back(*index);
  }
  selection_.Set(std::move(still_there));
  RememberSelection();
  std::vector<platform::RECT> bounds;
  for (const auto& button : document_.Buttons()) bounds.push_back(button.placed.bounds);
  const platform::RECT page = PageExtent(bounds);
  page_size_ = wxSize(Scaled(std::max<int>(page.right, kLeastPageWidth), Zoom()),
                      Scaled(std::max<int>(page.bottom, kLeastPageHeight), Zoom()));
  SetVirtualSize(page_size_);
  Refresh();
}

double PageCanvas::Zoom() const { return kZooms[zoom_step_]; }

// Takes the nearest step in the table, so 0.6 becomes 0.67 and 9 becomes 4.0. On a tie the smaller
// step wins, as min_element keeps the first: 1.25 becomes 1.0.
void PageCanvas::SetZoom(double zoom) {
  auto nearest = std::min_element(kZooms.begin(), kZooms.end(),
                                  [zoom](double a, double b) { return std::abs(a - zoom) < std::abs(b - zoom); });
  zoom_step_ = static_cast<std::size_t>(nearest - kZooms.begin());
  Reload();
  changed_();
}

void PageCanvas::ZoomIn() { SetZoom(kZooms[std::min(zoom_step_ + 1, kZooms.size() - 1)]); }

void PageCanvas::ZoomOut() { SetZoom(kZooms[zoom_step_ == 0 ? 0 : zoom_step_ - 1]); }

void PageCanvas::SetGrid(bool shown) {
  grid_ = shown;
  Refresh();
}

// GetBottomRight names the last pixel inside the box, hence the added one. At zoom 2, unscrolled
// pixels 100 to 199 give 100 / 2 - 64 = -14 and 200 / 2 + 64 = 164. Rounding goes outwards so that
// partly covered page pixels are included.
platform::RECT PageCanvas::AreaToPaint() const {
  const wxRect box = GetUpdateRegion().GetBox();
  const wxPoint top_left = CalcUnscrolledPosition(box.GetTopLeft());
  const wxPoint bottom_right = CalcUnscrolledPosition(box.GetBottomRight());
  return {platform::Saturated(std::floor(top_left.x / Zoom()) - kPaintSlack),
          platform::Saturated(std::floor(top_left.y / Zoom()) - kPaintSlack),
          platform::Saturated(std::ceil((bottom_right.x + 1) / Zoom()) + kPaintSlack),
          platform::Saturated(std::ceil((bottom_right.y + 1) / Zoom()) + kPaintSlack)};
}

void PageCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DoPrepareDC(dc);
  dc.SetBackground(wxBrush(kDesk));
  dc.Clear();
  // The page's own size: the virtual size grows to the window's, hiding where the page ends.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, page_size_.x, page_size_.y);

  const platform::RECT area = AreaToPaint();
  // The buttons draw in page pixels; the context scales them to the zoom.
  dc.SetUserScale(Zoom(), Zoom());
  if (grid_) DrawGrid(dc, area);
  std::vector<std::pair<platform::RECT, CPagewrightExtension*>> buttons;
  for (const auto& button : document_.Buttons()) {
    if (Overlap(button.placed.bounds, area)) buttons.emplace_back(button.placed.bounds, button.object.get());
  }
  DrawButtons(dc, platform::ScreenDpiY(), buttons);
  buttons_drawn_ = buttons.size();
  dc.SetUserScale(1, 1);
  DrawSelection(dc);
}

void PageCanvas::DrawGrid(wxDC& dc, const platform::RECT& area) const {
  const int right = std::min(area.right, Scaled(page_size_.x, 1 / Zoom()));
  const int bottom = std::min(area.bottom, Scaled(page_size_.y, 1 / Zoom()));
  // Every other point when zoomed out, so that the grid does not grey the page.
  const int step = Zoom() < 0.5 ? 4 * kGridStep : Zoom() < 1 ? 2 * kGridStep : kGridStep;
  dc.SetPen(wxPen(kGridDot));
  for (int y = std::max(0, Snapped(area.top)); y < bottom; y += step) {
    for (int x = std::max(0, Snapped(area.left)); x < right; x += step) dc.DrawPoint(x, y);
  }
}

// Scales the edges rather than the width, so boxes that share an edge on the page share it on
// screen. At zoom 1.5, edges 11 and 22 become 17 and 33.
platform::RECT PageCanvas::OnScreen(const platform::RECT& r) const {
  return {Scaled(r.left, Zoom()), Scaled(r.top, Zoom()), Scaled(r.right, Zoom()), Scaled(r.bottom, Zoom())};
}

void PageCanvas::DrawSelection(wxDC& dc) const {
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(kSelection, 1, wxPENSTYLE_SHORT_DASH));
  for (std::size_t index : selection_.Indices())
    dc.DrawRectangle(ToWx(OnScreen(document_.Buttons()[index].placed.bounds)));
  if (std::optional<std::size_t> single = selection_.Single()) {
    dc.SetPen(wxPen(kSelection));
    dc.SetBrush(*wxWHITE_BRUSH);
    for (const Handle& handle : Handles(OnScreen(document_.Buttons()[*single].placed.bounds))) {
      dc.DrawRectangle(ToWx(handle.rect));
    }
  }
  if (band_) {
    dc.SetBrush(wxBrush(wxColour(kSelection.Red(), kSelection.Green(), kSelection.Blue(), 0x30)));
    dc.SetPen(wxPen(kSelection));
    const platform::RECT band = Spanned(band_->from.x, band_->from.y, band_->to.x, band_->to.y);
    dc.DrawRectangle(ToWx(OnScreen(band)));
  }
}

std::optional<std::size_t> PageCanvas::ButtonAt(const wxPoint& point) const {
  const auto& buttons = document_.Buttons();
  for (std::size_t i = buttons.size(); i-- > 0;) {  // the last drawn lies on top
    if (Contains(buttons[i].placed.bounds, point)) return i;
  }
  return std::nullopt;
}

wxPoint PageCanvas::PagePoint(const wxPoint& window_point) const {
  const wxPoint unscrolled = CalcUnscrolledPosition(window_point);
  return wxPoint(static_cast<int>(std::floor(unscrolled.x / Zoom())),
                 static_cast<int>(std::floor(unscrolled.y / Zoom())));
}

std::optional<wxPoint> PageCanvas::PointerOnPage() const {
  const wxPoint at = ScreenToClient(wxGetMousePosition());
  if (!GetClientRect().Contains(at)) return std::nullopt;
  return PagePoint(at);
}

void PageCanvas::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const wxPoint point = PagePoint(event.GetPosition());
  const bool toggling = event.ShiftDown() || event.ControlDown();
  if (std::optional<std::size_t> single = selection_.Single(); single && !toggling) {
    const wxPoint on_screen = CalcUnscrolledPosition(event.GetPosition());
    const Grip grip = host::HitTest(OnScreen(document_.Buttons()[*single].placed.bounds), on_screen.x, on_screen.y);
    if (grip != Grip::kNone && grip != Grip::kBody) {
      drag_ = Drag{grip, point, *single, {{*single, document_.Buttons()[*single].placed.bounds}}};
      if (!HasCapture()) CaptureMouse();
      return;
    }
  }
  const std::optional<std::size_t> hit = ButtonAt(point);
  if (!hit) {
    if (!toggling) selection_.Clear();
    band_ = Band{point, point, toggling};
    if (!HasCapture()) CaptureMouse();
    return Changed();
  }
  if (toggling) {
    selection_.Toggle(*hit);
    return Changed();
  }
  if (!selection_.Contains(*hit)) selection_.Set({*hit});
  drag_ = Drag{Grip::kBody, point, *hit, {}};
  for (std::size_t index : selection_.Indices())
    drag_->start.emplace_back(index, document_.Buttons()[index].placed.bounds);
  if (!HasCapture()) CaptureMouse();
  Changed();
}

void PageCanvas::OnMotion(wxMouseEvent& event) {
  const wxPoint point = PagePoint(event.GetPosition());
  if (band_) {
    band_->to = point;
    Refresh();
    return;
  }
  if (drag_) DragTo(point, grid_ && !event.AltDown());
}

void PageCanvas::DragTo(const wxPoint& point, bool snap) {
  // A click is no drag: the button stays off the grid where it was.
  if (!drag_->moved && point == drag_->from) return;
  drag_->moved = true;
  int dx = point.x - drag_->from.x, dy = point.y - drag_->from.y;
  platform::RECT grabbed{};
  std::vector<platform::RECT> starts;
  for (const auto& [index, start] : drag_->start) {
    starts.push_back(start);
    if (index == drag_->grabbed) grabbed = start;
  }
  if (drag_->grip == Grip::kBody) {
    if (snap) {
      dx = ToGrid(grabbed.left, dx);
      dy = ToGrid(grabbed.top, dy);
    }
    KeepOnPage(starts, dx, dy);
    for (const auto& [index, start] : drag_->start) {
      platform::RECT moved = start;
      platform::OffsetRect(&moved, dx, dy);
      document_.SetBounds(index, moved);
    }
  } else {
    if (snap) {
      if (MovesLeftEdge(drag_->grip)) dx = ToGrid(grabbed.left, dx);
      if (MovesRightEdge(drag_->grip)) dx = ToGrid(grabbed.right, dx);
      if (MovesTopEdge(drag_->grip)) dy = ToGrid(grabbed.top, dy);
      if (MovesBottomEdge(drag_->grip)) dy = ToGrid(grabbed.bottom, dy);
    }
    int min_width = 0, min_height = 0;
    document_.MinimumSize(drag_->grabbed, min_width, min_height);
    platform::RECT resized = Dragged(grabbed, drag_->grip, dx, dy, min_width, min_height);
    // An edge dragged off the page stops at its edge; the other edges stay.
    resized.left = std::max(resized.left, 0);
    resized.top = std::max(resized.top, 0);
    document_.SetBounds(drag_->grabbed, resized);
  }
  Changed();
}

void PageCanvas::OnLeftUp(wxMouseEvent& event) {
  if (band_) {
    const platform::RECT band = Spanned(band_->from.x, band_->from.y, band_->to.x, band_->to.y);
    std::vector<std::size_t> touched;
    for (std::size_t i = 0; i < document_.Buttons().size(); ++i) {
      // Touching the band is enough; a button need not lie wholly inside it.
      if (Overlap(document_.Buttons()[i].placed.bounds, band)) touched.push_back(i);
    }
    if (band_->adding) {
      selection_.Add(touched);
    } else {
      selection_.Set(touched);
    }
    band_.reset();
  } else if (drag_) {
    // Applies the release position too, which may differ from the last motion, before the drag
    // ends and is committed.
    OnMotion(event);
    drag_.reset();
    document_.Commit();
  }
  if (HasCapture()) ReleaseMouse();
  Changed();
}

// The capture is already gone, so it is not released here. A drag keeps the bounds it reached,
// since they are already in the document, and a band is dropped without touching the selection.
void PageCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
  band_.reset();
  if (drag_) document_.Commit();
  drag_.reset();
  Refresh();
}

void PageCanvas::OnLeftDoubleClick(wxMouseEvent& event) {
  std::optional<std::size_t> index = ButtonAt(PagePoint(event.GetPosition()));
  if (!index) return;
  Select({*index});
  EditSelection();
}

void PageCanvas::EditSelection() {
  if (selection_.Empty()) return;
  platform::Window parent{wxGetTopLevelParent(this)};
  if (document_.EditProperties(selection_.Indices().front(), &parent)) Changed();
}

void PageCanvas::OnWheel(wxMouseEvent& event) {
  // Without Ctrl the event is passed on, so the wheel still scrolls.
  if (!event.ControlDown()) return event.Skip();
  if (event.GetWheelRotation() > 0) {
    ZoomIn();
  } else if (event.GetWheelRotation() < 0) {
    ZoomOut();
  }
}

void PageCanvas::OnKeyDown(wxKeyEvent& event) {
  const int step = event.ShiftDown() ? kShiftNudge : 1;
  switch (event.GetKeyCode()) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      if (selection_.Empty()) return;
      document_.Remove(selection_.Indices());
      selection_.Clear();
      return Changed();
    case WXK_LEFT:
      return Nudge(-step, 0);
    case WXK_RIGHT:
      return Nudge(step, 0);
    case WXK_UP:
      return Nudge(0, -step);
    case WXK_DOWN:
      return Nudge(0, step);
    case WXK_TAB:
      if (event.ControlDown() || event.AltDown()) return event.Skip();
      selection_.Step(document_.Buttons().size(), event.ShiftDown());
      return Changed();
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return EditSelection();
    case WXK_ESCAPE:
      selection_.Clear();
      return Changed();
    default:
      event.Skip();
  }
}

void PageCanvas::OnContextMenu(wxContextMenuEvent& event) {
  const bool from_keyboard = event.GetPosition() == wxDefaultPosition;
  wxPoint at = from_keyboard ? wxPoint(0, 0) : ScreenToClient(event.GetPosition());
  // The pointer moves to the menu's item before it is clicked; the button goes where the menu was asked for.
  if (from_keyboard) {
    place_here_ = PointerOnPage();
  } else {
    place_here_ = PagePoint(at);
  }
  if (std::optional<std::size_t> hit = ButtonAt(PagePoint(at)); hit && !selection_.Contains(*hit)) {
    selection_.Set({*hit});
    Changed();
  }
  wxMenu menu;
  menu.Append(wxID_CUT, "Cu&t\tCtrl+X");
  menu.Append(wxID_COPY, "&Copy\tCtrl+C");
  menu.Append(wxID_PASTE, "&Paste\tCtrl+V");
  menu.Append(wxID_DUPLICATE, "D&uplicate\tCtrl+D");
  menu.Append(wxID_DELETE, "&Delete\tDelete");
  menu.AppendSeparator();
  menu.Append(kPlaceHere, "Place a &button here");
  menu.Append(wxID_PROPERTIES, "P&roperties...\tAlt+Enter");
  const bool any = !selection_.Empty();
  for (int id : {wxID_CUT, wxID_COPY, wxID_DUPLICATE, wxID_DELETE, wxID_PROPERTIES}) menu.Enable(id, any);
  PopupMenu(&menu, at);
}

void PageCanvas::OnPlaceHere(wxCommandEvent&) {
  if (place_here_) Select({document_.AddAt(place_here_->x, place_here_->y)});
  Changed();
}

// Moves the selection by one shift, limited as in a drag: Shift and Left with an edge at 4 moves
// by -4, not -10. Each key press is committed on its own.
void PageCanvas::Nudge(int dx, int dy) {
  if (selection_.Empty()) return;
  std::vector<platform::RECT> starts;
  for (std::size_t index : selection_.Indices()) starts.push_back(document_.Buttons()[index].placed.bounds);
  KeepOnPage(starts, dx, dy);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    platform::OffsetRect(&starts[i], dx, dy);
    document_.SetBounds(selection_.Indices()[i], starts[i]);
  }
  document_.Commit();
  Changed();
}

// The order matters. Reload selects again from the stored ids, so without RememberSelection before
// it a new selection would be replaced by the old one. The callback comes last and sees the
// finished state.
void PageCanvas::Changed() {
  selection_.Fit(document_.Buttons().size());
  RememberSelection();
  Reload();
  changed_();
}

}  // namespace host
