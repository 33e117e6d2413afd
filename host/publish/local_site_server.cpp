/*
 * Runs PHP's built-in server as a child process on a loopback port, and separately hands an
 * address to the desktop's browser. The constructor picks a port, starts php and returns once a
 * connection succeeds, so a constructed object can be browsed at once; the destructor stops the
 * child.
 */
#include "host/publish/local_site_server.h"
#include "host/system/child_process.h"
#include "host/system/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace host {
namespace {

constexpr auto kStartDeadline = std::chrono::seconds(5);

// A port the system hands out as free just now.
int FreePort() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  int port = 0;
  if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Closed before the port is returned, since php has to bind the same one.
  if (probe >= 0) close(probe);
  if (port == 0) throw std::runtime_error("no free port on 127.0.0.1");
  return port;
}

bool Answers(int port) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  sockaddr_in address = Loopback(port);
  bool answered = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return answered;
}

}  // namespace

LocalSiteServer::LocalSiteServer(const std::string& folder) : port_(FreePort()) {
  const std::string address = "127.0.0.1:" + std::to_string(port_);
  server_ = StartSilenced({"php", "-S", address, "-t", folder});
  if (server_ < 0) throw std::runtime_error("cannot start php");
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!Answers(port_)) {
    // Without blocking, this also reaps a php that has already exited; its process id may then be
    // reused, so StopChild is called only if it was still running. A constructor that throws gets
    // no destructor call, hence the stop here.
    const bool ended = waitpid(server_, nullptr, WNOHANG) == server_;
    if (ended || std::chrono::steady_clock::now() > deadline) {
      if (!ended) StopChild(server_);
      throw std::runtime_error("PHP's built-in server did not start on " + address + " (is php-cli installed?)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

LocalSiteServer::~LocalSiteServer() { StopChild(server_); }

bool OpenInBrowser(const std::string& url) {
  // Twice forked, so that the browser outlives nothing of ours and leaves no zombie.
  pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) {
      SilenceStandardStreams();
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      // _exit skips the exit handlers and buffered output copied from the parent.
      _exit(127);
    }
    _exit(0);
  }
  if (child < 0) return false;
  // Short, as the first child exits right after its own fork. True therefore says nothing about
  // whether a browser opened.
  WaitForChild(child);
  return true;
}

}  // namespace host
