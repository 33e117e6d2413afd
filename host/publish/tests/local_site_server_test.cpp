// "View in browser" serves the published folder on the loopback address while
// the designer is open, and no longer once it closes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "host/publish/local_site_server.h"
#include "host/system/loopback.h"
#include "host/system/tests/host_fixture.h"

namespace host {
namespace {

// The reply to GET / from the address, or empty text when nothing answers.
std::string Get(const std::string& url) {
  const int port = std::stoi(url.substr(url.rfind(':') + 1));
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(port);
  std::string reply;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (write(s, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char chunk[4096];
      for (ssize_t got; (got = read(s, chunk, sizeof chunk)) > 0;) reply.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(s);
  return reply;
}

TEST_F(HostCommands, ServesTheFolderUntilItGoes) {
  std::ofstream(dir_ / "index.html") << "<p>published</p>";
  std::string url;
  {
    LocalSiteServer server(dir_.string());
    url = server.Url();
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_NE(Get(url).find("<p>published</p>"), std::string::npos);
  }
  EXPECT_EQ(Get(url), "");
}

}  // namespace
}  // namespace host
