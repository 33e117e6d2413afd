#include "settings/settings_page.h"

#include <wx/choice.h>
#include <wx/event.h>

#include <array>

#include "colorpicker/color_picker.h"
#include "platform/files.h"
#include "settings/data_exchange.h"
#include "settings/find_control.h"
#include "settings/font_combobox.h"
#include "settings/help_document.h"
#include "settings/icon_combobox.h"
#include "settings/settings_template.h"
#include "settings/template_controls.h"
#include "settings/up_down_control.h"
#include "settings/wx_text.h"

namespace settings {
namespace {

constexpr std::array kFontSizes{6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  18,  20,  22,  24,  26,  28, 32,
                                36, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160};
constexpr int kPaddingArrowsMax = 99;
constexpr int kIconSizeArrowsMax = 999;
constexpr const char16_t* kNoIcon = u"(none)";

// A folder's name without its extension: the part after its last dot, and
// the dot, dropped.
platform::Text WithoutExtension(const platform::Text& name) {
  // Only the last dot counts: "icons.v1.old" becomes "icons.v1".
  std::size_t dot = name.rfind(u'.');
  return dot == platform::Text::npos ? name : name.substr(0, dot);
}

// Compares whole entries, ignoring case, and returns the first match or -1.
int FindExactNoCase(const wxItemContainerImmutable& list, const platform::Text& text) {
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    if (platform::EqualsNoCase(FromWx(list.GetString(i)), text)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

CSettingsPage::CSettingsPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  // The font comes first, because the size and every control's place are converted from dialog
  // units with it.
  SetFont(TemplateFont(kSettingsTemplate));
  SetMinSize(TemplateSize(this, kSettingsTemplate));
  CreateTemplateControls(this, kSettingsTemplate, [this](const TemplateControl& row, const wxRect& place, wxWindow*) {
    return MakeControl(row, place);
  });
  // The page's child windows own themselves through their parent; these pointers only refer to
  // them and are valid once the template's controls exist.
  m_sizeList = &FindControl<wxChoice>(*this, IDC_SIZE);
  m_fontList = &FindControl<CFontCombobox>(*this, IDC_FONT);
  m_libraryList = &FindControl<wxChoice>(*this, IDC_LIBRARY);
  m_iconNames = &FindControl<CIconComboBox>(*this, IDC_ICON_NAME);
  m_paddingSpin = &FindControl<CUpDownControl>(*this, IDC_PADDING_SPIN);
  m_iconSizeSpin = &FindControl<CUpDownControl>(*this, IDC_ICON_SIZE_SPIN);
  m_iconColor = &FindControl<colorpicker::CColorPicker>(*this, IDC_ICON_COLOR);
  m_hoverColor = &FindControl<colorpicker::CColorPicker>(*this, IDC_HOVER_COLOR);
  m_textColor = &FindControl<colorpicker::CColorPicker>(*this, IDC_TEXT_COLOR);

  // Only the user's choices arrive here: a selection the page makes itself sends no event.
  m_libraryList->Bind(wxEVT_CHOICE, &CSettingsPage::OnSelchangeLibrary, this);
  m_iconNames->Bind(wxEVT_COMBOBOX, &CSettingsPage::OnSelchangeIconName, this);
  m_fontList->Bind(wxEVT_CHOICE, &CSettingsPage::OnSelchangeFont, this);
  m_sizeList->Bind(wxEVT_CHOICE, &CSettingsPage::OnSelchangeSize, this);
}

// Makes the font list, which the standard builder would make as a plain wxChoice. Null leaves the
// other rows to that builder.
wxWindow* CSettingsPage::MakeControl(const TemplateControl& row, const wxRect& place) {
  if (row.id != IDC_FONT) return nullptr;
  return new CFontCombobox(this, row.id, place.GetPosition(), wxSize(place.width, -1), (row.style & kSorted) != 0);
}

wxWindow* CSettingsPage::FirstControl() const { return FindWindow(IDC_LIKES); }

bool CSettingsPage::OnInitDialog() {
  TransferDataToWindow();
  m_paddingSpin->SetRange(0, kPaddingArrowsMax);
  m_iconSizeSpin->SetRange(0, kIconSizeArrowsMax);

  int font = FindPrefixEntry(*m_fontList, FontName);
  if (font < 0) font = FindPrefixEntry(*m_fontList, u"Arial");
  // Without Arial too, the field names the button's font rather than show nothing.
  if (font < 0) font = m_fontList->AddNotInstalled(FontName);
  m_fontList->SetSelection(font);

  FillSizeList();
  FillLibraryList();
  FillIconNames();
  return true;
}

// A size outside the table leaves the list unselected: with FontSize 17 nothing matches, and 17
// stays the value until the user picks an entry.
void CSettingsPage::FillSizeList() {
  int selected = wxNOT_FOUND;
  for (int size : kFontSizes) {
    int index = m_sizeList->Append(wxString::Format("%d", size));
    if (size == FontSize) selected = index;
  }
  m_sizeList->SetSelection(selected);
}

void CSettingsPage::FillLibraryList() {
  if (FontLibraryFolder.empty()) {
    m_libraryList->Disable();
  } else {
    for (const platform::FoundFile& entry : platform::FindFiles(FontLibraryFolder + u"*.*")) {
      platform::Text name = WithoutExtension(entry.name);
      // Once each: the template's "Font Awesome" is usually a folder too.
      if (entry.is_directory && !name.starts_with(u'_') && FindExactNoCase(*m_libraryList, name) < 0)
        m_libraryList->Append(ToWx(name));
    }
  }
  int selected = FindExactNoCase(*m_libraryList, IconLibrary);
  m_libraryList->SetSelection(selected >= 0 ? selected : 0);
}

void CSettingsPage::FillIconNames() {
  // -1 keeps the width; the height follows the library list so that the two closed lists match.
  m_iconNames->SetSize(-1, m_libraryList->GetSize().y);
  m_iconNames->Freeze();
  // Has to precede Glyphs(), which dereferences a pointer that is null at first.
  m_iconNames->SetLibrary(IconLibrary, FontLibraryFolder);
  wxArrayString names;
  // This entry takes index 0, which the selection below and OnSelchangeIconName both treat as no
  // icon.
  names.push_back(ToWx(kNoIcon));
  for (const platform::Text& name : m_iconNames->Glyphs().Names()) names.push_back(ToWx(name));
  m_iconNames->Append(names);
  m_iconNames->Thaw();

  int selected = IconName.empty() ? 0 : FindPrefixEntry(*m_iconNames, IconName, 1);
  m_iconNames->SetSelection(selected >= 0 ? selected : 0);
}

// The library is exchanged before the number fields, so it is already stored when one of them
// fails. OnSelchangeLibrary depends on this order.
void CSettingsPage::DoDataExchange(CDataExchange& exchange) {
  DDX_CBString(exchange, IDC_LIBRARY, IconLibrary);
  DDX_Text(exchange, IDC_LIKES, LikesText);
  DDX_Text(exchange, IDC_PADDING, Padding);
  DDX_Check(exchange, IDC_BOLD, Bold);
  DDX_Check(exchange, IDC_ITALIC, Italic);
  DDX_Text(exchange, IDC_ICON_SIZE, IconSize);
  DDX_CBIndex(exchange, IDC_ALIGNMENT, Alignment);
  DDX_Text(exchange, IDC_VOTING, VotingText);
  DDX_Text(exchange, IDC_UNLIKED, UnlikedText);
  DDX_Text(exchange, IDC_THANKYOU, ThankyouText);
  colorpicker::DDX_ColorPicker(this, exchange.m_bSaveAndValidate, IDC_ICON_COLOR, IconColor);
  colorpicker::DDX_ColorPicker(this, exchange.m_bSaveAndValidate, IDC_HOVER_COLOR, IconHoverColor);
  colorpicker::DDX_ColorPicker(this, exchange.m_bSaveAndValidate, IDC_TEXT_COLOR, TextColor);
}

// A failure thrown by one field ends the exchange there: fields before it are already stored,
// later ones keep their old values.
bool CSettingsPage::Exchange(bool save_and_validate) {
  CDataExchange exchange(this, save_and_validate);
  try {
    DoDataExchange(exchange);
    return true;
  } catch (const CDataExchange::Failure&) {
    return false;
  }
}

bool CSettingsPage::TransferDataToWindow() { return Exchange(false); }

bool CSettingsPage::TransferDataFromWindow() { return Exchange(true); }

// The help request goes to the host's window first: a host that opens the
// document itself can tell the user when nothing opens it, which the page
// does not. Without such a host the page opens it as before.
void CSettingsPage::OnHelp(wxWindow* host) {
  const platform::Text document = HelpDocumentPath(OwnLibraryPath());
  wxHelpEvent request(wxEVT_HELP, wxID_HELP, wxDefaultPosition, wxHelpEvent::Origin_HelpButton);
  request.SetString(wxString::FromUTF8(platform::NativePath(document)));
  request.SetEventObject(this);
  // ProcessEvent is true only when a handler took the event without skipping it, so a host that
  // skips it leaves the opening to the page.
  if (host && host->GetEventHandler()->ProcessEvent(request)) return;
  OpenDocument(document);
}

void CSettingsPage::OnSelchangeLibrary(wxCommandEvent&) {
  // Brings the chosen library into IconLibrary, which FillIconNames reads. The result is ignored,
  // as a bad number elsewhere need not stop the icon list from changing.
  TransferDataFromWindow();
  // FillIconNames only appends, so the former library's names have to go first.
  m_iconNames->Clear();
  FillIconNames();
}

void CSettingsPage::OnSelchangeIconName(wxCommandEvent&) {
  int selected = m_iconNames->GetSelection();
  // Covers both no selection (-1) and the "(none)" entry (0); each is stored as an empty name.
  IconName = selected <= 0 ? platform::Text() : FromWx(m_iconNames->GetString(static_cast<unsigned>(selected)));
}

void CSettingsPage::OnSelchangeFont(wxCommandEvent&) {
  int selected = m_fontList->GetSelection();
  if (selected != wxNOT_FOUND) FontName = m_fontList->GetFont(static_cast<unsigned>(selected)).face_name;
}

void CSettingsPage::OnSelchangeSize(wxCommandEvent&) {
  int selected = m_sizeList->GetSelection();
  if (selected == wxNOT_FOUND) return;
  // The entry's text is parsed back, so picking "14" stores 14; text that gives no number leaves
  // FontSize alone.
  if (auto size = ParseFieldNumber(FromWx(m_sizeList->GetString(static_cast<unsigned>(selected))))) FontSize = *size;
}

}  // namespace settings
