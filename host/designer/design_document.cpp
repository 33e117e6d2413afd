#include "host/designer/design_document.h"

#include <algorithm>
#include <filesystem>

#include "host/publish/site_publisher.h"
#include "platform/device_context.h"

namespace host {

void DesignDocument::New(const std::string& path) {
  buttons_.clear();
  path_ = path;
  seen_.reset();
  next_number_ = 1;
  modified_ = false;
}

// Taken before the file is read, so that a change made while it is read shows at the next save.
void DesignDocument::Open(const std::string& path) {
  std::optional<FileFingerprint> seen = FingerprintOf(path);
  Open(LoadProject(path), path);
  seen_ = seen;
}

void DesignDocument::Open(Project project, const std::string& path) {
  std::vector<Button> opened;
  platform::CStringArray no_folders;
  for (PlacedButton& placed : project.buttons) {
    ExtensionLibrary::Object object = session_.Open(placed, no_folders);
    opened.push_back({std::move(placed), std::move(object)});
  }
  buttons_ = std::move(opened);
  next_number_ = project.next_number;
  path_ = path;
  seen_ = FingerprintOf(path);
  modified_ = false;
}

void DesignDocument::Save(const std::string& path, bool overwrite) {
  const std::string target = path.empty() ? path_ : path;
  auto save = [&](const std::string& file) {
    if (target == path_ && !overwrite && FingerprintOf(file) != seen_) {
      throw ChangedOnDisk(target + " changed since it was opened or saved here");
    }
    SaveProject(Snapshot(), file);
    seen_ = FingerprintOf(file);
  };
  if (std::filesystem::exists(target)) {
    ProjectLock lock(target);  // an edit from the command line finishes first
    save(lock.Target());
  } else {
    save(target);
  }
  path_ = target;
  modified_ = false;
}

void DesignDocument::Publish(const std::string& folder, const std::optional<RedisStore>& store) const {
  PublishOptions options;
  options.folder = folder;
  options.sub_folders = {"js|js"};
  if (!path_.empty()) options.title = ProjectTitle(path_);
  options.store = store;
  PublishProject(session_, Snapshot(), options);
}

std::size_t DesignDocument::Add() {
  Project project = Snapshot();
  PlacedButton placed = session_.Place(project);
  platform::CStringArray no_folders;
  ExtensionLibrary::Object object = session_.Open(placed, no_folders);
  buttons_.push_back({std::move(placed), std::move(object)});
  next_number_ = project.next_number;
  modified_ = true;
  return buttons_.size() - 1;
}

void DesignDocument::Remove(std::size_t index) {
  buttons_.erase(buttons_.begin() + static_cast<std::ptrdiff_t>(index));  // the object goes with DeleteExtensionObject
  modified_ = true;
}

void DesignDocument::SetBounds(std::size_t index, const platform::RECT& bounds) {
  int width = 0, height = 0;
  MinimumSize(index, width, height);
  platform::RECT fitted = bounds;
  fitted.right = std::max(fitted.right, platform::Saturated(std::int64_t{fitted.left} + width));
  fitted.bottom = std::max(fitted.bottom, platform::Saturated(std::int64_t{fitted.top} + height));
  Button& button = buttons_[index];
  const platform::RECT& old = button.placed.bounds;
  if (!IsOnThePage(fitted)) return;  // the file could not hold it
  if (old.left == fitted.left && old.top == fitted.top && old.right == fitted.right && old.bottom == fitted.bottom) {
    return;
  }
  button.placed.bounds = fitted;
  button.object->Move(&fitted);
  modified_ = true;
}

void DesignDocument::MinimumSize(std::size_t index, int& width, int& height) const {
  buttons_[index].object->GetMinimumSize(width, height);
}

bool DesignDocument::EditProperties(std::size_t index, platform::HWND parent) {
  const std::vector<std::uint8_t> before = RecordOf(index);
  buttons_[index].object->Properties(parent);
  if (RecordOf(index) == before) return false;
  modified_ = true;
  return true;
}

Project DesignDocument::Snapshot() const {
  Project project;
  project.next_number = next_number_;
  for (const Button& button : buttons_) {
    project.buttons.push_back(button.placed);
    HostSession::Save(*button.object, project.buttons.back());
  }
  return project;
}

std::vector<std::uint8_t> DesignDocument::RecordOf(std::size_t index) const {
  PlacedButton copy = buttons_[index].placed;
  HostSession::Save(*buttons_[index].object, copy);
  return copy.record;
}

}  // namespace host
