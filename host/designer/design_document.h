// The project open in the designer: its buttons with their live objects,
// its file, the steps it can undo and redo, and whether it has unsaved changes.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/designer/undo_history.h"
#include "host/project/host_session.h"
#include "host/publish/site_publisher.h"
#include "host/publish/store_config.h"
#include "host/system/file_fingerprint.h"

namespace host {

// Thrown by Save when its file changed since the document read or wrote it.
struct ChangedOnDisk : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DesignDocument {
 public:
  explicit DesignDocument(const HostSession& session) : session_(session) { New(); }
  // Closing the project removes the lock file its saves left beside it.
  ~DesignDocument();
  DesignDocument(const DesignDocument&) = delete;
  DesignDocument& operator=(const DesignDocument&) = delete;

  struct Button {
    PlacedButton placed;
    ExtensionLibrary::Object object;
  };

  // Replaces the document; Open throws std::runtime_error and keeps the old one when the file cannot be read.
  // A new document is written to `path` by the first Save, or asks for a name when it has none.
  void New(const std::string& path = {});
  void Open(const std::string& path);
  // The project as read from `path` already. Buttons saved above or left of
  // the page are moved onto it, which leaves the document modified.
  void Open(Project project, const std::string& path);
  // Writes every object's record into the project file; an empty path keeps the current one. Saving
  // over the document's own file throws ChangedOnDisk when another program changed the file since it
  // was read or written here (its size, time or content), unless `overwrite` says to replace it anyway.
  void Save(const std::string& path = {}, bool overwrite = false);
  void Publish(const std::string& folder, const std::optional<RedisStore>& store) const;
  // Publishes unless the folder holds files that publishing would replace and did not write and
  // `may_replace`, given their names, says no; true when it published. `per_address`: at most that
  // many likes of a button from one network address an hour.
  bool Publish(const std::string& folder, const std::optional<RedisStore>& store, std::optional<int> per_address,
               const std::function<bool(const std::vector<std::string>& foreign)>& may_replace) const;

  const std::string& Path() const { return path_; }
  bool Modified() const { return pending_ || saved_ != history_.CurrentId(); }
  const std::vector<Button>& Buttons() const { return buttons_; }
  // The project as Save would write it now.
  Project Snapshot() const;
  std::optional<std::size_t> IndexOf(const std::string& element_id) const;
  // How many buttons the last Open moved onto the page.
  std::size_t MovedOntoPage() const { return moved_onto_page_; }

  // Each of these is one step to undo. Add places the button at the first
  // free place down the page's left side, AddAt with its top left corner at
  // the point; both return the new button's index.
  std::size_t Add();
  std::size_t AddAt(int x, int y);
  void Remove(std::vector<std::size_t> indices);
  // Opens the object's settings; true when its saved record changed.
  bool EditProperties(std::size_t index, platform::HWND parent);
  // The buttons as text for the clipboard, and buttons made from such text:
  // new element ids, moved down and right until none lies on a button
  // already there. Paste and Duplicate throw std::runtime_error and make no
  // copy when a copy would lie beyond the page a project holds, and Paste for
  // text that holds no buttons or a record the extension cannot load; the
  // indices are the new buttons'.
  std::string Copy(const std::vector<std::size_t>& indices) const;
  std::vector<std::size_t> Paste(const std::string& text);
  std::vector<std::size_t> Duplicate(const std::vector<std::size_t>& indices);

  // A change in progress (a drag): the object gets Move, the rectangle is
  // never below the object's minimum size nor above or left of the page; a
  // rectangle beyond the page a project file may hold is not taken.
  // Commit makes the changes since the last step one step.
  void SetBounds(std::size_t index, const platform::RECT& bounds);
  void Commit();
  void MinimumSize(std::size_t index, int& width, int& height) const;

  bool CanUndo() const { return pending_ || history_.CanUndo(); }
  bool CanRedo() const { return !pending_ && history_.CanRedo(); }
  void Undo();
  void Redo();

 private:
  PublishOptions PublishingInto(const std::string& folder, const std::optional<RedisStore>& store,
                                std::optional<int> per_address) const;
  std::vector<std::uint8_t> RecordOf(std::size_t index) const;
  // A button with the extension's defaults and the next element number.
  PlacedButton NewButton();
  std::size_t Insert(PlacedButton placed);
  std::vector<std::size_t> AddCopies(std::vector<PlacedButton> copies);
  // Makes the live buttons those of `to`, keeping the objects whose records
  // did not change; element numbers once given stay used.
  void Restore(const Project& to);
  void Reset(Project project, const std::string& path, bool saved);

  const HostSession& session_;
  std::string path_;
  std::optional<FileFingerprint> seen_;  // the file as read or written last; none when there was none
  std::int32_t next_number_ = 1;
  std::vector<Button> buttons_;
  std::size_t moved_onto_page_ = 0;

  // The steps to undo and redo; the live buttons are its state shown unless changes are pending.
  UndoHistory history_{Project{}, 0};
  std::optional<std::uint64_t> saved_;  // the state saved last, by its number; none when there is none
  bool pending_ = false;
};

}  // namespace host
