// The dialog template "Settings": every control of the page with its place
// in dialog units, in template order, which is also the tab order.
#pragma once

#include <span>
#include <string_view>

namespace settings {

enum class ControlKind { GroupBox, Label, Edit, UpDown, DropDownList, OwnerDrawnList, CheckBox, ColorButton };

// Control identifiers of the page; labels and group boxes have none.
enum ControlId : int {
  IDC_STATIC = -1,
  IDC_LIKES = 141,
  IDC_THANKYOU = 142,
  IDC_UNLIKED = 143,
  IDC_VOTING = 144,
  IDC_PADDING = 145,
  IDC_PADDING_SPIN = 146,
  IDC_ALIGNMENT = 147,
  IDC_BOLD = 148,
  IDC_ITALIC = 149,
  IDC_TEXT_COLOR = 151,
  IDC_FONT = 152,
  IDC_SIZE = 153,
  IDC_ICON_COLOR = 155,
  IDC_LIBRARY = 156,
  IDC_ICON_NAME = 157,
  IDC_ICON_SIZE = 158,
  IDC_HOVER_COLOR = 159,
  IDC_ICON_SIZE_SPIN = 160,
};

// Style bits beyond what the kind implies.
enum ControlStyle : unsigned {
  kNoStyle = 0,
  kSorted = 1,  // a list kept in alphabetical order
};

struct TemplateControl {
  ControlKind kind;
  int id;
  std::u16string_view text;
  int x, y, cx, cy;  // dialog units; a list's height includes its open list
  unsigned style;
};

struct TemplateListEntry {
  int id;
  std::u16string_view text;
};

struct DialogTemplate {
  std::u16string_view name;
  int cx, cy;  // dialog units
  std::u16string_view font_face;
  int font_points;
  std::span<const TemplateControl> controls;
  std::span<const TemplateListEntry> initial_list_entries;  // in the order they are added
};

extern const DialogTemplate kSettingsTemplate;

}  // namespace settings
