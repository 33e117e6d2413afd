// Makes a dialog template's controls on a page: in template order, so that
// the tab order follows, each placed by converting its dialog units with the
// page's font.
#pragma once

#include <wx/font.h>

#include <functional>

#include "settings/settings_template.h"

class wxWindow;

namespace settings {

// The page's stand-in for the template's font: a sans font of its size.
wxFont TemplateFont(const DialogTemplate& dialog);

// The template's size in pixels with the page's font.
wxSize TemplateSize(wxWindow* page, const DialogTemplate& dialog);

// Builds a control of the page's own classes, or returns null for the
// standard control of the row's kind. `previous` is the control made just
// before (an up-down control's field).
using ControlMaker = std::function<wxWindow*(const TemplateControl& row, const wxRect& place, wxWindow* previous)>;

// Creates every control, then adds the template's initial list entries.
void CreateTemplateControls(wxWindow* page, const DialogTemplate& dialog, const ControlMaker& make);

}  // namespace settings
