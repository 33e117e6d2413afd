#include "settings/template_controls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ctrlsub.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <stdexcept>

#include "colorpicker/color_picker.h"
#include "settings/icon_combobox.h"
#include "settings/up_down_control.h"
#include "settings/wx_text.h"

namespace settings {
namespace {

// Conversion scales with the font's average character size: x is in quarters of its width, y in
// eighths of its height. At 6 pixels wide, x = 80 gives 120.
wxRect PixelPlace(wxWindow* page, const TemplateControl& row) {
  return wxRect(page->ConvertDialogToPixels(wxPoint(row.x, row.y)),
                page->ConvertDialogToPixels(wxSize(row.cx, row.cy)));
}

// Labels are vertically centred in their box, which a static text is not.
wxWindow* MakeLabel(wxWindow* page, const TemplateControl& row, const wxRect& place) {
  auto* label = new wxStaticText(page, row.id, ToWx(row.text), place.GetPosition(), wxDefaultSize,
                                 wxALIGN_LEFT | wxST_NO_AUTORESIZE);
  const int height = label->GetBestSize().y;
  // In a box 20 high, a label 14 high moves down (20 - 14) / 2 = 3. A label taller than its box
  // sticks out above and below alike.
  label->SetSize(place.x, place.y + (place.height - height) / 2, place.width, height);
  return label;
}

// A closed drop-down list is as high as the platform makes it; the template's
// height is that of the open list.
wxWindow* MakeDropDownList(wxWindow* page, const TemplateControl& row, const wxRect& place) {
  return new wxChoice(page, row.id, place.GetPosition(), wxSize(place.width, -1), 0, nullptr,
                      (row.style & kSorted) ? wxCB_SORT : 0);
}

wxWindow* MakeStandardControl(wxWindow* page, const TemplateControl& row, const wxRect& place, wxWindow* previous) {
  switch (row.kind) {
    case ControlKind::GroupBox:
      return new wxStaticBox(page, row.id, ToWx(row.text), place.GetPosition(), place.GetSize());
    case ControlKind::Label:
      return MakeLabel(page, row, place);
    case ControlKind::Edit:
      return new wxTextCtrl(page, row.id, wxString(), place.GetPosition(), place.GetSize(), wxBORDER_SUNKEN);
    case ControlKind::UpDown:
      // The cast also gives null when there is no previous control, so an up-down in the first row
      // throws as well.
      if (auto* field = dynamic_cast<wxTextCtrl*>(previous)) {
        return new CUpDownControl(page, row.id, field, place.GetPosition(), place.GetSize());
      }
      throw std::logic_error("an up-down control must follow its field");
    case ControlKind::DropDownList:
      return MakeDropDownList(page, row, place);
    case ControlKind::OwnerDrawnList: {
      auto* list = new CIconComboBox(page, row.id, place.GetPosition(), wxSize(place.width, -1));
      // Here the template's height limits the open list, while the closed one takes its default
      // height.
      list->SetPopupMaxHeight(place.height);
      return list;
    }
    case ControlKind::CheckBox:
      return new wxCheckBox(page, row.id, ToWx(row.text), place.GetPosition(), place.GetSize());
    case ControlKind::ColorButton:
      return new colorpicker::CColorPicker(page, row.id, place.GetPosition(), place.GetSize(), ToWx(row.text));
  }
  throw std::logic_error("unknown control kind");
}

}  // namespace

// Only the point size is taken from the template; its face name is not used.
wxFont TemplateFont(const DialogTemplate& dialog) {
  return wxFont(wxFontInfo(dialog.font_points).Family(wxFONTFAMILY_SWISS));
}

wxSize TemplateSize(wxWindow* page, const DialogTemplate& dialog) {
  return page->ConvertDialogToPixels(wxSize(dialog.cx, dialog.cy));
}

void CreateTemplateControls(wxWindow* page, const DialogTemplate& dialog, const ControlMaker& make) {
  wxWindow* previous = nullptr;
  for (const TemplateControl& row : dialog.controls) {
    const wxRect place = PixelPlace(page, row);
    wxWindow* control = make(row, place, previous);
    // Updated for every row, labels included, so nothing may stand between a field and its up-down
    // control.
    previous = control ? control : MakeStandardControl(page, row, place, previous);
  }
  for (const TemplateListEntry& entry : dialog.initial_list_entries) {
    // The cast reaches the item interface shared by the different list classes. An entry whose
    // identifier belongs to no list is passed over.
    if (auto* list = dynamic_cast<wxItemContainer*>(page->FindWindow(entry.id))) list->Append(ToWx(entry.text));
  }
}

}  // namespace settings
