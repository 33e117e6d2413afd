/*
 * Prepares a sample project and serves a folder over HTTP on the loopback address. OpenDemoProject
 * writes its buttons to disk at the first run and loads the file after that, so edits to it
 * survive. ServeSite checks the port and then turns the process into PHP's built-in web server, so
 * it comes back to its caller just by throwing.
 */
#include "host/demo_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "host/property_assignment.h"

namespace host {
namespace {

// One list for each button, in the order they join the project. The first sets bounds alone, so
// the rest of that button stays as Place made it.
const std::vector<std::vector<std::string>> kDemoButtons = {
    {"Bounds=40,100,240,140"},
    {"Bounds=40,170,290,220", "IconName=thumbs-up", "IconColor=#1877F2", "IconHoverColor=#0B4FA8",
     "LikesText=Thumbs up", "ThankyouText=Thanks, friend!", "Alignment=1", "Padding=6", "FontSize=12", "Bold=1",
     "TextColor=#1C1E21"},
    {"Bounds=40,250,340,300", "IconLibrary=Material Icons", "IconName=favorite", "IconColor=#E91E63",
     "IconHoverColor=#AD1457", "IconSize=32", "LikesText=Don't miss it", "UnlikedText=Oh, well",
     "Alignment=2", "FontName=Verdana", "Italic=1", "FontSize=11"},
    {"Bounds=40,330,290,370", "IconLibrary=Glyphicons Halflings", "IconName=e006", "IconColor=#F0AD4E",
     "IconHoverColor=#EC971F", "LikesText=<b>Stars</b>", "VotingText=Counting...", "Padding=4",
     "FontName=Georgia", "FontSize=14"},
    {"Bounds=40,400,290,440", "IconLibrary=Ionicons", "IconName=thumbsup", "IconColor=#387EF5",
     "IconHoverColor=#1F5BC4", "LikesText=Ionic likes", "TextColor=#1F5BC4", "FontSize=10"},
};

// Whether something already listens on the port.
bool PortIsFree(int port) {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return free;
}

}  // namespace

Project OpenDemoProject(const HostSession& session, const std::string& path) {
  if (std::filesystem::exists(path)) return LoadProject(path);
  Project project;
  for (const std::vector<std::string>& assignments : kDemoButtons) {
    // Place can move the project's next_number on, but leaves adding the button to push_back
    // below.
    PlacedButton button = session.Place(project);
    AssignProperties(session, button, assignments);
    project.buttons.push_back(button);
  }
  SaveProject(project, path);
  return project;
}

void ServeSite(const std::string& folder, int port) {
  if (port < 1 || port > 65535) throw std::runtime_error("the port must be 1 to 65535, not " + std::to_string(port));
  // Checked here because after execlp no code of this program is left to report it.
  if (!PortIsFree(port)) throw std::runtime_error("port " + std::to_string(port) + " on 127.0.0.1 is in use");
  std::string address = "127.0.0.1:" + std::to_string(port);
  std::cout << "Serving " << folder << " at http://" << address << "/ (Ctrl+C stops)" << std::endl;
  // Several workers, so that the page's reads of the count file and its votes overlap as on a real server.
  setenv("PHP_CLI_SERVER_WORKERS", "4", 0);
  // Returns only on failure, so the throw below needs no test; errno must be read before another
  // call changes it.
  execlp("php", "php", "-S", address.c_str(), "-t", folder.c_str(), static_cast<char*>(nullptr));
  throw std::runtime_error(std::string("cannot start php: ") + std::strerror(errno));
}

}  // namespace host
