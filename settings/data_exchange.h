// Moving values between a page's members and its controls, in one direction
// per exchange. A value that cannot be taken out of its control is reported
// to the user, the control gets the focus and the exchange stops.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/text.h"

class wxItemContainerImmutable;
class wxWindow;

namespace settings {

class CDataExchange {
 public:
  CDataExchange(wxWindow* dialog, bool save_and_validate) : dialog_(dialog), m_bSaveAndValidate(save_and_validate) {}

  // The control with this id, which a failure then points the user to.
  wxWindow* PrepareCtrl(int id);

  // Focuses the last prepared control and ends the exchange (throws Failure).
  [[noreturn]] void Fail();

  struct Failure : std::runtime_error {
    Failure() : std::runtime_error("data exchange stopped") {}
  };

 private:
  wxWindow* dialog_;
  wxWindow* last_control_ = nullptr;

 public:
  const bool m_bSaveAndValidate;
};

void DDX_Text(CDataExchange& exchange, int id, platform::Text& value);
// Saving: the field's whole number; anything else is reported and fails.
void DDX_Text(CDataExchange& exchange, int id, std::int32_t& value);
void DDX_Check(CDataExchange& exchange, int id, std::int32_t& value);
// The selected entry's index, -1 when none.
void DDX_CBIndex(CDataExchange& exchange, int id, std::int32_t& index);
// Loading selects the first entry that begins with the text, ignoring case
// (no entry: the selection stays); saving gives the selected entry's text.
void DDX_CBString(CDataExchange& exchange, int id, platform::Text& value);

// The number a dialog field holds, leniently as a person types it: blanks
// around an optionally signed run of digits, any value within 32 bits;
// none for anything else.
std::optional<std::int32_t> ParseFieldNumber(std::u16string_view text);

// The first entry from `start` on that begins with `prefix` ignoring case, or -1.
int FindPrefixEntry(const wxItemContainerImmutable& list, std::u16string_view prefix, int start = 0);

}  // namespace settings
