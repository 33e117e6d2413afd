// The design view: the page at 100 %, every button drawn by its object, the
// selection frame with its handles, and the mouse and keys that move,
// resize, remove and edit buttons.
#pragma once

#include <wx/scrolwin.h>

#include <functional>
#include <optional>

#include "host/designer/design_document.h"
#include "host/designer/selection_handles.h"

namespace host {

class PageCanvas : public wxScrolledCanvas {
 public:
  // `changed` runs after every change the canvas makes to the document.
  PageCanvas(wxWindow* parent, DesignDocument& document, std::function<void()> changed);

  std::optional<std::size_t> Selection() const { return selected_; }
  void Select(std::optional<std::size_t> index);
  // After the document was replaced, or changed from outside the canvas.
  void Reload();

 private:
  struct Drag {
    Grip grip;
    wxPoint from;
    platform::RECT start;
  };

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnLeftDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  void DrawSelection(wxDC& dc) const;
  std::optional<std::size_t> ButtonAt(const wxPoint& point) const;
  wxPoint PagePoint(const wxMouseEvent& event) const;
  void Nudge(int dx, int dy);
  void Changed();

  DesignDocument& document_;
  std::function<void()> changed_;
  std::optional<std::size_t> selected_;
  std::optional<Drag> drag_;
};

}  // namespace host
