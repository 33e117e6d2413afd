// A page's control by its id, as the kind of control the code expects: a
// missing or different control is a fault of the program, not of the user.
#pragma once

#include <wx/window.h>

#include <stdexcept>
#include <string>

namespace settings {

// `window` as the control with this id.
template <typename Control>
Control& AsControl(wxWindow* window, int id) {
  auto* control = dynamic_cast<Control*>(window);
  if (!control) throw std::logic_error("no control " + std::to_string(id) + " of the expected kind");
  return *control;
}

// The control with this id among `parent`'s descendants.
template <typename Control>
Control& FindControl(const wxWindow& parent, int id) {
  return AsControl<Control>(parent.FindWindow(id), id);
}

}  // namespace settings
