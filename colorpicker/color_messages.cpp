#include "colorpicker/color_messages.h"

#include <wx/window.h>

#include <array>
#include <utility>

namespace colorpicker {

wxDEFINE_EVENT(EVT_WMU_COLOR_TRACK, wxCommandEvent);
wxDEFINE_EVENT(EVT_WMU_COLOR_DROPDOWN, wxCommandEvent);
wxDEFINE_EVENT(EVT_WMU_COLOR_CLOSEUP, wxCommandEvent);
wxDEFINE_EVENT(EVT_WMU_COLOR_SELECT, wxCommandEvent);
wxDEFINE_EVENT(EVT_WMU_COLOR_CANCEL, wxCommandEvent);

namespace {

std::array<std::pair<ColorMessage, wxEventTypeTag<wxCommandEvent>>, 5> MessageTypes() {
  return {{
      {WMU_COLOR_TRACK, EVT_WMU_COLOR_TRACK},
      {WMU_COLOR_DROPDOWN, EVT_WMU_COLOR_DROPDOWN},
      {WMU_COLOR_CLOSEUP, EVT_WMU_COLOR_CLOSEUP},
      {WMU_COLOR_SELECT, EVT_WMU_COLOR_SELECT},
      {WMU_COLOR_CANCEL, EVT_WMU_COLOR_CANCEL},
  }};
}

}  // namespace

wxEventTypeTag<wxCommandEvent> ColorMessageEventType(ColorMessage message) {
  for (const auto& [known, type] : MessageTypes())
    if (known == message) return type;
  return wxEventTypeTag<wxCommandEvent>(wxEVT_NULL);
}

int ColorMessageOf(wxEventType type) {
  for (const auto& [message, known] : MessageTypes())
    if (known == type) return message;
  return 0;
}

void SendColorMessage(wxWindow* target, ColorMessage message, COLORREF wparam, int lparam) {
  wxCommandEvent event(ColorMessageEventType(message), lparam);
  event.SetExtraLong(static_cast<long>(wparam));
  event.SetInt(lparam);
  event.SetEventObject(target);
  target->GetEventHandler()->ProcessEvent(event);
}

}  // namespace colorpicker
