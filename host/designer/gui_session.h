// The host's user interface for one command: a display (our own virtual one
// when there is none), the icon fonts of the font library available by family
// name, and the wx application, which only the host creates.
#pragma once

#include <memory>

#include "host/project/host_session.h"

namespace host {

class VirtualDisplay;

class GuiSession {
 public:
  // Throws std::runtime_error when the user interface cannot start.
  explicit GuiSession(const HostFolders& folders);
  ~GuiSession();
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;

  // Runs the event loop until the last window closes. Throws AssertFailure
  // when an assertion of wx failed in it and was not told.
  void Run();

 private:
  std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace host
