// The demo: a project of a few differently dressed buttons, published and
// served by PHP's built-in server on the loopback address.
#pragma once

#include <string>

#include "host/project/host_session.h"

namespace host {

// The demo project at `path`, made when it does not exist yet (and saved).
Project OpenDemoProject(const HostSession& session, const std::string& path);

// Serves `folder` at http://127.0.0.1:PORT/ until interrupted, the address
// the last line printed before the log of requests (one line each); returns
// only by throwing std::runtime_error (port in use, no PHP, PHP stopped).
[[noreturn]] void ServeSite(const std::string& folder, int port);

}  // namespace host
