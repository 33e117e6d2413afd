// The project open in the designer: its buttons with their live objects,
// its file and whether it has unsaved changes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/project/host_session.h"
#include "host/publish/store_config.h"
#include "host/system/file_fingerprint.h"

namespace host {

// Thrown by Save when its file changed since the document read or wrote it.
struct ChangedOnDisk : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DesignDocument {
 public:
  explicit DesignDocument(const HostSession& session) : session_(session) {}

  struct Button {
    PlacedButton placed;
    ExtensionLibrary::Object object;
  };

  // Replaces the document; Open throws std::runtime_error and keeps the old one when the file cannot be read.
  // A new document is written to `path` by the first Save, or asks for a name when it has none.
  void New(const std::string& path = {});
  void Open(const std::string& path);
  // The project as read from `path` already.
  void Open(Project project, const std::string& path);
  // Writes every object's record into the project file; an empty path keeps the current one. Saving
  // over the document's own file throws ChangedOnDisk when another program changed the file since it
  // was read or written here (its size, time or content), unless `overwrite` says to replace it anyway.
  void Save(const std::string& path = {}, bool overwrite = false);
  void Publish(const std::string& folder, const std::optional<RedisStore>& store) const;

  const std::string& Path() const { return path_; }
  bool Modified() const { return modified_; }
  const std::vector<Button>& Buttons() const { return buttons_; }

  // Index of the new button.
  std::size_t Add();
  void Remove(std::size_t index);
  // The object gets Move; the rectangle never goes below the object's minimum size, nor off the page
  // a project file may hold (such a move is not made).
  void SetBounds(std::size_t index, const platform::RECT& bounds);
  void MinimumSize(std::size_t index, int& width, int& height) const;
  // Opens the object's settings; true when its saved record changed.
  bool EditProperties(std::size_t index, platform::HWND parent);

 private:
  Project Snapshot() const;
  std::vector<std::uint8_t> RecordOf(std::size_t index) const;

  const HostSession& session_;
  std::string path_;
  std::optional<FileFingerprint> seen_;  // the file as read or written last; none when there was none
  std::int32_t next_number_ = 1;
  std::vector<Button> buttons_;
  bool modified_ = false;
};

}  // namespace host
