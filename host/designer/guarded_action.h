// What the designer's windows do for the user's input: a failure is told in
// a message and the document kept, since a failure that escaped an event
// handler would end the event loop and the designer with it, unsaved work and all.
#pragma once

#include <exception>
#include <functional>
#include <string>

class wxWindow;

namespace host {

// A message over `parent`: `what` failed, and why.
void ShowFailure(wxWindow* parent, const std::string& what, const std::exception& error);

// Runs `action`; a failure of any kind is shown as the failure of `what`.
void Guarded(wxWindow* parent, const std::string& what, const std::function<void()>& action);

}  // namespace host
