#include "host/designer/assert_report.h"

#include <wx/debug.h>
#include <wx/evtloop.h>

#include <exception>
#include <optional>

namespace host {
namespace {

std::optional<std::string>& Kept() {
  static std::optional<std::string> kept;
  return kept;
}

std::function<void(const std::string&)>& Teller() {
  static std::function<void(const std::string&)> teller;
  return teller;
}

std::string Described(const wxString& file, int line, const wxString& condition, const wxString& message) {
  std::string described = "internal fault: " + condition.utf8_string();
  if (!message.empty()) described += " (" + message.utf8_string() + ")";
  return described + " at " + file.utf8_string() + ":" + std::to_string(line);
}

void OnAssert(const wxString& file, int line, const wxString&, const wxString& condition, const wxString& message) {
  const std::string described = Described(file, line, condition, message);
  // A failure already on its way out is not replaced: a second exception would end the program.
  if (!wxEventLoopBase::GetActive() && std::uncaught_exceptions() == 0) throw AssertFailure(described);
  if (Teller()) return Teller()(described);
  if (!Kept()) Kept() = described;
}

}  // namespace

void ReportAsserts() { wxSetAssertHandler(OnAssert); }

void ThrowKeptAssert() {
  std::optional<std::string> kept = std::move(Kept());
  Kept().reset();
  if (kept) throw AssertFailure(*kept);
}

void TellAssertsTo(std::function<void(const std::string&)> teller) { Teller() = std::move(teller); }

}  // namespace host
