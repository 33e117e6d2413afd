// A private X display of our own (Xvfb), for drawing where there is no
// desktop: a plain terminal, CI, tests.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

class VirtualDisplay {
 public:
  // Starts Xvfb and points DISPLAY at it; throws std::runtime_error when it
  // does not come up within five seconds.
  VirtualDisplay();
  // Stops the server.
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace host
