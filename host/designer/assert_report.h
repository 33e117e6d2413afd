// wxWidgets' assertions as failures of the host's own. Left to wx, a failed
// assertion opens a modal dialog and waits for an answer, on the host's
// virtual display where no one can see it, for ever.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace host {

struct AssertFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// From now on no assertion opens a dialog. One failed where the host's code
// called wx, outside any event loop, throws AssertFailure there. One failed
// while an event loop runs (where an exception could not pass the toolkit's
// frames) or while another failure unwinds is told to the teller when there
// is one, and kept otherwise, for ThrowKeptAssert.
void ReportAsserts();

// Throws the first assertion kept since the last call, as AssertFailure.
void ThrowKeptAssert();

// Where the designer tells the assertions of its event loop, as a message;
// an empty teller keeps them again.
void TellAssertsTo(std::function<void(const std::string&)> teller);

}  // namespace host
