/*
 * Holds the settings page as constant data: its controls, the entries its lists start with, and
 * its size and font. CreateTemplateControls walks the control rows in order and then adds the list
 * entries, and the page finds its controls again by their identifiers. Order therefore carries
 * meaning in both arrays.
 */
#include "settings/settings_template.h"

#include <array>

namespace settings {
namespace {

using enum ControlKind;

// An up-down row has to come right after its Edit row, since the builder attaches it to the
// control made just before and throws otherwise. Moving a row also moves it in the tab order. Text
// rows of the upper group are 17 units apart (16, 33, 50 and so on to 118), inside a box that ends
// at 4 + 134 = 138.
constexpr std::array kControls{
    TemplateControl{GroupBox, IDC_STATIC, u"General", 6, 4, 388, 134, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Likes:", 12, 16, 49, 12, kNoStyle},
    TemplateControl{Edit, IDC_LIKES, u"", 80, 16, 306, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Thank you:", 12, 33, 49, 12, kNoStyle},
    TemplateControl{Edit, IDC_THANKYOU, u"", 80, 33, 306, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Unliked:", 12, 50, 49, 12, kNoStyle},
    TemplateControl{Edit, IDC_UNLIKED, u"", 80, 50, 306, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Voting:", 12, 67, 49, 12, kNoStyle},
    TemplateControl{Edit, IDC_VOTING, u"", 80, 67, 306, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Text:", 12, 84, 64, 12, kNoStyle},
    TemplateControl{ColorButton, IDC_TEXT_COLOR, u"Text", 80, 84, 100, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Font:", 12, 101, 53, 12, kNoStyle},
    TemplateControl{DropDownList, IDC_FONT, u"", 80, 101, 100, 70, kSorted},
    TemplateControl{Label, IDC_STATIC, u"Size:", 12, 118, 43, 12, kNoStyle},
    TemplateControl{DropDownList, IDC_SIZE, u"", 80, 118, 50, 70, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Padding:", 200, 84, 53, 12, kNoStyle},
    TemplateControl{Edit, IDC_PADDING, u"", 286, 84, 50, 12, kNoStyle},
    TemplateControl{UpDown, IDC_PADDING_SPIN, u"", 328, 84, 11, 14, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Alignment:", 200, 101, 43, 12, kNoStyle},
    TemplateControl{DropDownList, IDC_ALIGNMENT, u"", 286, 101, 50, 70, kNoStyle},
    TemplateControl{CheckBox, IDC_BOLD, u"Bold", 200, 118, 30, 10, kNoStyle},
    TemplateControl{CheckBox, IDC_ITALIC, u"Italic", 286, 118, 31, 10, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Icon:", 12, 187, 64, 12, kNoStyle},
    TemplateControl{ColorButton, IDC_ICON_COLOR, u"Icon", 80, 187, 100, 12, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Icon - hover:", 200, 187, 44, 12, kNoStyle},
    TemplateControl{ColorButton, IDC_HOVER_COLOR, u"Icon - hover", 286, 187, 100, 12, kNoStyle},
    TemplateControl{GroupBox, IDC_STATIC, u"Icon", 6, 142, 388, 68, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Icon libary:", 12, 153, 37, 12, kNoStyle},
    TemplateControl{DropDownList, IDC_LIBRARY, u"", 80, 153, 100, 49, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Icon name:", 12, 170, 37, 12, kNoStyle},
    TemplateControl{OwnerDrawnList, IDC_ICON_NAME, u"", 80, 170, 100, 100, kNoStyle},
    TemplateControl{Label, IDC_STATIC, u"Icon size:", 200, 153, 53, 12, kNoStyle},
    TemplateControl{Edit, IDC_ICON_SIZE, u"", 286, 153, 50, 12, kNoStyle},
    TemplateControl{UpDown, IDC_ICON_SIZE_SPIN, u"", 327, 152, 11, 14, kNoStyle},
};

// The position of an alignment entry is the value exchanged with Alignment: left is 0, center 1,
// right 2. Reordering them would change what stored values mean.
constexpr std::array kInitialListEntries{
    TemplateListEntry{IDC_ALIGNMENT, u"left"},
    TemplateListEntry{IDC_ALIGNMENT, u"center"},
    TemplateListEntry{IDC_ALIGNMENT, u"right"},
    TemplateListEntry{IDC_LIBRARY, u"Font Awesome"},
};

}  // namespace

// The spans point into the arrays above, which live as long as the program. The size encloses both
// group boxes, which reach 6 + 388 = 394 across and 142 + 68 = 210 down. Changing the 8 points
// rescales the whole page, because dialog units follow the font.
const DialogTemplate kSettingsTemplate{u"Settings", 400, 217, u"MS Sans Serif", 8, kControls, kInitialListEntries};

}  // namespace settings
