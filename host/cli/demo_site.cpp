#include "host/cli/demo_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "host/project/property_assignment.h"
#include "host/project/terminal_text.h"
#include "host/system/loopback.h"

namespace host {
namespace {

const std::vector<std::vector<std::string>> kDemoButtons = {
    {"Bounds=40,100,240,140"},
    {"Bounds=40,170,290,220", "IconName=thumbs-up", "IconColor=#1877F2", "IconHoverColor=#0B4FA8",
     "LikesText=Thumbs up", "ThankyouText=Thanks, friend!", "Alignment=1", "Padding=6", "FontSize=12", "Bold=1",
     "TextColor=#1C1E21"},
    {"Bounds=40,250,340,300", "IconLibrary=Material Icons", "IconName=favorite", "IconColor=#E91E63",
     "IconHoverColor=#AD1457", "IconSize=32", "LikesText=Don't miss it", "UnlikedText=Oh, well", "Alignment=2",
     "FontName=Verdana", "Italic=1", "FontSize=11"},
    {"Bounds=40,330,290,370", "IconLibrary=Glyphicons Halflings", "IconName=e006", "IconColor=#F0AD4E",
     "IconHoverColor=#EC971F", "LikesText=<b>Stars</b>", "VotingText=Counting...", "Padding=4", "FontName=Georgia",
     "FontSize=14"},
    {"Bounds=40,400,290,440", "IconLibrary=Ionicons", "IconName=thumbsup", "IconColor=#387EF5",
     "IconHoverColor=#1F5BC4", "LikesText=Ionic likes", "TextColor=#1F5BC4", "FontSize=10"},
};

// The server's own lines for a request (accepted, closing) and its start
// banner say nothing the request line does not.
bool IsRoutine(const std::string& line) {
  for (const char* routine : {" Accepted", " Closing", "Development Server ("}) {
    if (line.find(routine) != std::string::npos) return true;
  }
  return false;
}

// Copies the server's output to ours, one line per request at most.
void ForwardRequestLog(int from) {
  std::string pending;
  char block[4096];
  for (ssize_t got; (got = read(from, block, sizeof block)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;
    pending.append(block, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      std::string line = pending.substr(0, end);
      if (!IsRoutine(line)) std::cout << TerminalSafe(line) << std::endl;
    }
  }
}

// Whether something already listens on the port.
bool PortIsFree(int port) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  // As the server binds: connections of an earlier run that are closing do not count.
  int reuse = 1;
  setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address = Loopback(port);
  bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return free;
}

}  // namespace

Project OpenDemoProject(const HostSession& session, const std::string& path) {
  if (std::filesystem::exists(path)) return LoadProject(path);
  Project project;
  for (const std::vector<std::string>& assignments : kDemoButtons) {
    PlacedButton button = session.Place(project);
    AssignProperties(session, button, assignments);
    project.buttons.push_back(button);
  }
  SaveProject(project, path);
  return project;
}

void ServeSite(const std::string& folder, int port) {
  if (port < 1 || port > 65535) throw std::runtime_error("the port must be 1 to 65535, not " + std::to_string(port));
  if (!PortIsFree(port)) throw std::runtime_error("port " + std::to_string(port) + " on 127.0.0.1 is in use");
  std::string address = "127.0.0.1:" + std::to_string(port);
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error(std::string("cannot start php: ") + std::strerror(errno));
  std::cout << "Serving " << TerminalSafe(folder) << " (Ctrl+C stops); open\nhttp://" << address << "/" << std::endl;
  // The log filter is the child, so that PHP keeps this process (and its
  // signals); the filter ends when PHP and its workers have closed the pipe.
  pid_t filter = fork();
  if (filter < 0) throw std::runtime_error(std::string("cannot start php: ") + std::strerror(errno));
  if (filter == 0) {
    close(output[1]);
    ForwardRequestLog(output[0]);
    _exit(0);
  }
  int own_stderr = dup(STDERR_FILENO);
  dup2(output[1], STDOUT_FILENO);
  dup2(output[1], STDERR_FILENO);
  close(output[0]);
  close(output[1]);
  // Several workers, so that the page's reads of the count file and its votes overlap as on a real server.
  setenv("PHP_CLI_SERVER_WORKERS", "4", 0);
  execlp("php", "php", "-S", address.c_str(), "-t", folder.c_str(), static_cast<char*>(nullptr));
  int error = errno;
  dup2(own_stderr, STDERR_FILENO);
  throw std::runtime_error(std::string("cannot start php: ") + std::strerror(error));
}

}  // namespace host
