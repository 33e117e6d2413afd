// The stand-in host's project: the buttons placed on its one page, each
// with the record bytes exactly as the extension wrote them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/system/safe_files.h"
#include "platform/handles.h"

namespace host {

// No edge of a button lies farther from the page's origin: a page beyond is a damaged file, not a page.
inline constexpr std::int32_t kFarthestEdge = 20000;

// Every edge within kFarthestEdge of the origin, right not left of left and bottom not above top.
bool IsOnThePage(const platform::RECT& bounds);

struct PlacedButton {
  std::string element_id;  // "Adorio1": replaces $ID$ in the button's output
  std::int32_t id;
  platform::RECT bounds;
  std::vector<std::uint8_t> record;
};

struct Project {
  // Above every button's number; numbers are never reused.
  std::int32_t next_number = 1;
  std::vector<PlacedButton> buttons;

  PlacedButton* Find(const std::string& element_id);
};

// Held from reading a project to replacing it, so that edits by other
// processes wait for each other instead of undoing each other. A project
// that is a symbolic link is locked, read and replaced at its target.
class ProjectLock {
 public:
  explicit ProjectLock(const std::string& path);
  const std::string& Target() const { return target_; }

 private:
  std::string target_;
  FileLock lock_;
};

// The lock file beside the project, removed when the project is closed.
void RemoveProjectLock(const std::string& path);

// Throws std::runtime_error with a reason a person can act on; a project
// whose header disagrees with its buttons is refused, not repaired.
Project LoadProject(const std::string& path);
// The project as its file holds it, and back: for buttons carried between
// projects as text. `source` names the text in errors.
std::string ProjectText(const Project& project);
Project ReadProjectText(std::string text, const std::string& source);
// Replaces the file whole (see ReplaceFile), keeping its mode, after checking
// every rule LoadProject checks; removes the copies killed saves left beside it.
void SaveProject(const Project& project, const std::string& path);
// A new file; fails when something has the name already.
void CreateProject(const std::string& path);

}  // namespace host
