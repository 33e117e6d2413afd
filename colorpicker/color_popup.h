// The palette that a colour picker opens below itself: 140 named colours and
// a "More Colors..." box for the desktop's colour dialog. It holds pointer
// and keyboard while open, reports every browsed colour and one outcome to
// its owner (WMU_COLOR_TRACK, then WMU_COLOR_SELECT or WMU_COLOR_CANCEL) and
// frees itself once it has closed.
#pragma once

#include <wx/popupwin.h>

#include "colorpicker/color_messages.h"
#include "colorpicker/popup_geometry.h"

namespace colorpicker {

class CColorPopup : public wxPopupWindow {
 public:
  // Opens the popup with its top-left corner at top_left (screen); owner,
  // whose window is the popup's parent, receives the messages. Null when the
  // window cannot be created: then nothing is shown and nothing reported.
  static CColorPopup* Open(const wxPoint& top_left, COLORREF initial, wxWindow* owner, const wxString& custom_text);
  ~CColorPopup() override;

  int HotIndex() const { return hot_; }
  int ChosenIndex() const { return chosen_; }
  COLORREF ResultColor() const { return result_; }
  const PopupMetrics& Metrics() const { return metrics_; }
  const wxRect& CustomBox() const { return custom_box_; }
  // True from the outcome on, while the window waits to be freed.
  bool IsClosed() const { return closed_; }

 protected:
  // Every event the popup handles passes here first: the grab is retaken
  // whenever another window or program took it.
  bool TryBefore(wxEvent& event) override;

 private:
  CColorPopup(COLORREF initial, wxWindow* owner, const wxString& custom_text);
  void LayOut(const wxPoint& top_left);

  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnActivateApp(wxActivateEvent& event);

  void DrawCell(wxDC& dc, int index) const;
  void DrawCustomBox(wxDC& dc) const;
  bool IsMarked(int position) const { return position == hot_ || position == chosen_; }
  void InvalidatePosition(int position);
  void ChangeHot(int position);
  void UpdateToolTip(const wxPoint& client);

  void EndWithChoice();
  void Cancel();
  void CloseWindow();

  PopupMetrics metrics_;
  wxString custom_text_;
  wxRect custom_box_;
  int hot_ = kNothing;
  int chosen_ = kNothing;
  int tool_cell_ = kNothing;
  COLORREF initial_;
  COLORREF result_;
  wxWindow* owner_;
  bool dialog_open_ = false;
  bool closed_ = false;
};

}  // namespace colorpicker
