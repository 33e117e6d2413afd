// A published folder served by PHP's built-in server on the loopback address
// for as long as the object lives, and the desktop's browser pointed at it.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

class LocalSiteServer {
 public:
  // Serves `folder` on a free port of 127.0.0.1; throws std::runtime_error
  // when PHP does not answer there within five seconds.
  explicit LocalSiteServer(const std::string& folder);
  ~LocalSiteServer();
  LocalSiteServer(const LocalSiteServer&) = delete;
  LocalSiteServer& operator=(const LocalSiteServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_ = 0;
  pid_t server_ = -1;
};

// Opens the address in the desktop's default browser (xdg-open); does not wait for it.
bool OpenInBrowser(const std::string& url);

}  // namespace host
