// The private window messages of the colour picker (WM_USER + 1001 to 1005).
// Each travels as a wxCommandEvent of its own type: wParam, the colour, in
// GetExtraLong(); lParam in GetInt() and as the event id, the picker's control
// id towards the parent and 0 from the popup. All are delivered synchronously.
#pragma once

#include <wx/event.h>

#include "platform/color_ref.h"

namespace colorpicker {

using platform::COLORREF;

enum ColorMessage : int {
  WMU_COLOR_TRACK = 2025,     // the browsed colour changed
  WMU_COLOR_DROPDOWN = 2026,  // the popup was opened (picker's colour)
  WMU_COLOR_CLOSEUP = 2027,   // the popup closed, before SELECT or CANCEL
  WMU_COLOR_SELECT = 2028,    // a colour was chosen
  WMU_COLOR_CANCEL = 2029,    // the choice was cancelled (starting colour)
};

wxDECLARE_EVENT(EVT_WMU_COLOR_TRACK, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_DROPDOWN, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_CLOSEUP, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_SELECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_WMU_COLOR_CANCEL, wxCommandEvent);

// The event type that carries a message (ready for Bind), and back; 0 for
// other event types.
wxEventTypeTag<wxCommandEvent> ColorMessageEventType(ColorMessage message);
int ColorMessageOf(wxEventType type);

inline COLORREF ColorMessageWParam(const wxCommandEvent& event) { return static_cast<COLORREF>(event.GetExtraLong()); }
inline int ColorMessageLParam(const wxCommandEvent& event) { return event.GetInt(); }

// Sends message (wParam, lParam) to target and returns once it is handled.
void SendColorMessage(wxWindow* target, ColorMessage message, COLORREF wparam, int lparam);

}  // namespace colorpicker
