#include "host/system/virtual_display.h"
#include "host/system/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace host {
namespace {

constexpr auto kStartDeadline = std::chrono::seconds(5);

// Xvfb writes the number it chose and a line feed once it accepts clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  // The number may come in pieces, "1" and then "02\n", so reading goes on until the line feed.
  // Each wait gets only what is left of the one deadline.
  while (number.empty() || number.back() != '\n') {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
    char chunk[16];
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0 || number.size() > 16) return {};
    number.append(chunk, static_cast<std::size_t>(got));
  }
  number.pop_back();
  return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(errno));
  server_ = StartSilenced({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, pipe_fds[1]);
  close(pipe_fds[1]);
  std::string number = server_ > 0 ? ReadDisplayNumber(pipe_fds[0]) : std::string();
  close(pipe_fds[0]);
  if (number.empty()) {
    if (server_ > 0) StopChild(server_);
    throw std::runtime_error("cannot start a virtual display (Xvfb, from the xvfb package)");
  }
  name_ = ":" + number;
  setenv("DISPLAY", name_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
}

VirtualDisplay::~VirtualDisplay() { StopChild(server_); }

}  // namespace host
