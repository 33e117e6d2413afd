#include "settings/data_exchange.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <limits>

#include "settings/find_control.h"
#include "settings/wx_text.h"

namespace settings {
namespace {

constexpr const char* kNotAWholeNumber = "Please enter an integer.";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A missing control or one of another kind throws std::logic_error from AsControl, not Failure, so
// a handler for Failure does not catch it.
template <typename Control>
Control& Prepared(CDataExchange& exchange, int id) {
  return AsControl<Control>(exchange.PrepareCtrl(id), id);
}

}  // namespace

wxWindow* CDataExchange::PrepareCtrl(int id) {
  // Recorded even when the lookup finds nothing, which is why Fail tests the pointer before
  // focusing.
  last_control_ = dialog_->FindWindow(id);
  return last_control_;
}

void CDataExchange::Fail() {
  if (last_control_) last_control_->SetFocus();
  throw Failure();
}

// Goes through the text once: blanks, one optional sign, digits, blanks. " +12 " gives 12, while
// "12a", "1 2", "-" and an empty text give none.
std::optional<std::int32_t> ParseFieldNumber(std::u16string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  bool negative = at < text.size() && text[at] == u'-';
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) ++at;
  std::size_t digits_start = at;
  std::int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    magnitude = magnitude * 10 + (text[at] - u'0');
    // The limit is 2147483648, one above the largest positive result, so that "-2147483648" gets
    // through. Testing after each digit also stops a long run before the 64-bit magnitude can
    // overflow.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (at == digits_start) return std::nullopt;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at != text.size()) return std::nullopt;
  std::int64_t value = negative ? -magnitude : magnitude;
  // An unsigned or plus-signed 2147483648 passed the test in the loop and is refused here.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// An empty prefix matches the entry at start, if there is one.
int FindPrefixEntry(const wxItemContainerImmutable& list, std::u16string_view prefix, int start) {
  const platform::Text wanted = platform::ToLower(prefix);
  for (unsigned i = static_cast<unsigned>(start); i < list.GetCount(); ++i) {
    if (platform::ToLower(FromWx(list.GetString(i))).starts_with(wanted)) return static_cast<int>(i);
  }
  return -1;
}

void DDX_Text(CDataExchange& exchange, int id, platform::Text& value) {
  auto& field = Prepared<wxTextCtrl>(exchange, id);
  if (exchange.m_bSaveAndValidate) {
    value = FromWx(field.GetValue());
  } else {
    // ChangeValue, unlike SetValue, sends no text event, so loading the field does not look like
    // typing.
    field.ChangeValue(ToWx(value));
  }
}

void DDX_Text(CDataExchange& exchange, int id, std::int32_t& value) {
  auto& field = Prepared<wxTextCtrl>(exchange, id);
  if (!exchange.m_bSaveAndValidate) {
    field.ChangeValue(wxString::Format("%d", value));
    return;
  }
  std::optional<std::int32_t> number = ParseFieldNumber(FromWx(field.GetValue()));
  if (!number) {
    wxMessageBox(kNotAWholeNumber, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION,
                 wxGetTopLevelParent(&field));
    exchange.Fail();
  }
  value = *number;
}

void DDX_Check(CDataExchange& exchange, int id, std::int32_t& value) {
  auto& box = Prepared<wxCheckBox>(exchange, id);
  if (exchange.m_bSaveAndValidate) {
    value = box.GetValue() ? 1 : 0;
  } else {
    box.SetValue(value != 0);
  }
}

void DDX_CBIndex(CDataExchange& exchange, int id, std::int32_t& index) {
  auto& list = Prepared<wxItemContainer>(exchange, id);
  if (exchange.m_bSaveAndValidate) {
    index = list.GetSelection();
  } else {
    // An index the list does not have clears the selection.
    bool valid = index >= 0 && static_cast<unsigned>(index) < list.GetCount();
    list.SetSelection(valid ? index : wxNOT_FOUND);
  }
}

void DDX_CBString(CDataExchange& exchange, int id, platform::Text& value) {
  auto& list = Prepared<wxItemContainer>(exchange, id);
  if (exchange.m_bSaveAndValidate) {
    int selected = list.GetSelection();
    // With no selection there is no entry to read, so the text becomes empty.
    value = selected == wxNOT_FOUND ? platform::Text() : FromWx(list.GetString(static_cast<unsigned>(selected)));
    return;
  }
  // The first prefix match wins over a later exact one: "Arial" selects "Arial Black" if that
  // entry comes first.
  int found = FindPrefixEntry(list, value);
  if (found >= 0) list.SetSelection(found);
}

}  // namespace settings
