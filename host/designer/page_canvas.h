// The design view: the page at its zoom, every button drawn by its object,
// the selection frames, and the mouse and keys that select, move, resize,
// remove and edit buttons.
#pragma once

#include <wx/scrolwin.h>

#include <functional>
#include <optional>

#include "host/designer/design_document.h"
#include "host/designer/selection.h"
#include "host/designer/selection_handles.h"

namespace host {

class PageCanvas : public wxScrolledCanvas {
 public:
  // `changed` runs after every change the canvas makes to the document or the selection.
  PageCanvas(wxWindow* parent, DesignDocument& document, std::function<void()> changed);

  const Selection& Selected() const { return selection_; }
  std::optional<std::size_t> SingleSelection() const { return selection_.Single(); }
  void Select(std::vector<std::size_t> indices);
  void SelectAll();
  // After the document was replaced, or changed from outside the canvas;
  // the buttons selected before stay selected when they are still there.
  void Reload();

  // From 25 % to 400 %; In and Out go to the next step.
  double Zoom() const;
  void SetZoom(double zoom);
  void ZoomIn();
  void ZoomOut();
  bool Grid() const { return grid_; }
  void SetGrid(bool shown);

  // Opens the settings of the selected button (the first of several).
  void EditSelection();
  // The pointer's place on the page, when it is over the page.
  std::optional<wxPoint> PointerOnPage() const;
  // How many buttons the last paint drew.
  std::size_t ButtonsDrawn() const { return buttons_drawn_; }

 private:
  struct Drag {
    Grip grip;  // the body moves every selected button
    wxPoint from;
    std::size_t grabbed;
    std::vector<std::pair<std::size_t, platform::RECT>> start;
    bool moved = false;  // the pointer left the point it went down at
  };
  struct Band {
    wxPoint from, to;
    bool adding;
  };

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnPlaceHere(wxCommandEvent& event);
  // Binds a handler whose failure is told in a message headed `failed`.
  template <typename Event>
  void BindGuarded(const wxEventTypeTag<Event>& type, void (PageCanvas::*handler)(Event&), const std::string& failed,
                   int id = wxID_ANY);

  void DrawGrid(wxDC& dc, const platform::RECT& area) const;
  void DrawSelection(wxDC& dc) const;
  // The part of the page the update region covers, with room for what a button draws beyond its box.
  platform::RECT AreaToPaint() const;
  std::optional<std::size_t> ButtonAt(const wxPoint& point) const;
  wxPoint PagePoint(const wxPoint& window_point) const;
  platform::RECT OnScreen(const platform::RECT& r) const;
  void DragTo(const wxPoint& point, bool snap);
  void Nudge(int dx, int dy);
  void Changed();
  void RememberSelection();

  DesignDocument& document_;
  std::function<void()> changed_;
  Selection selection_;
  std::vector<std::string> selected_ids_;  // what Reload selects again
  std::optional<Drag> drag_;
  std::optional<Band> band_;
  std::optional<wxPoint> place_here_;  // where the context menu was opened, on the page
  std::size_t zoom_step_;
  wxSize page_size_;  // at the zoom
  bool grid_ = false;
  std::size_t buttons_drawn_ = 0;
};

}  // namespace host
