#include "host/designer/design_document.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "host/designer/copy_placement.h"
#include "host/designer/page_geometry.h"
#include "platform/device_context.h"

namespace host {
namespace {

// Steps kept to undo; each keeps what it changed.
constexpr std::size_t kUndoSteps = 100;

bool Same(const platform::RECT& a, const platform::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rectangle moved right and down alike; beyond what an int holds it is off any page.
std::optional<platform::RECT> Shifted(const platform::RECT& r, std::int64_t by) {
  const std::int64_t edges[] = {r.left + by, r.top + by, r.right + by, r.bottom + by};
  for (std::int64_t edge : edges) {
    if (edge > kFarthestEdge) return std::nullopt;
  }
  return platform::RECT{static_cast<int>(edges[0]), static_cast<int>(edges[1]), static_cast<int>(edges[2]),
                        static_cast<int>(edges[3])};
}

std::string EdgesText(const platform::RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// From the back and without repeats, so that Remove can erase one by one with no index shifting:
// {1, 3, 3} becomes {3, 1}.
std::vector<std::size_t> Descending(std::vector<std::size_t> indices) {
  std::sort(indices.begin(), indices.end(), std::greater<>());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

// A lock another process holds for long is left as it is.
void CloseProject(const std::string& path) noexcept {
  try {
    RemoveProjectLock(path);
  } catch (const std::exception&) {
  }
}

}  // namespace

DesignDocument::~DesignDocument() { CloseProject(path_); }

void DesignDocument::New(const std::string& path) { Reset(Project{}, path, true); }

// Taken before the file is read, so that a change made while it is read shows at the next save.
void DesignDocument::Open(const std::string& path) {
  std::optional<FileFingerprint> seen = FingerprintOf(path);
  Open(LoadProject(path), path);
  // Replaces the fingerprint that Reset took after the reading.
  seen_ = seen;
}

void DesignDocument::Open(Project project, const std::string& path) {
  std::size_t moved = 0;
  for (PlacedButton& placed : project.buttons) {
    const platform::RECT on_page = OnPage(placed.bounds);
    if (!Same(on_page, placed.bounds)) ++moved;
    placed.bounds = on_page;
  }
  Reset(std::move(project), path, moved == 0);
  moved_onto_page_ = moved;
}

void DesignDocument::Reset(Project project, const std::string& path, bool saved) {
  std::vector<Button> opened;
  platform::CStringArray no_folders;
  for (PlacedButton& placed : project.buttons) {
    ExtensionLibrary::Object object = session_.Open(placed, no_folders);
    opened.push_back({std::move(placed), std::move(object)});
  }
  buttons_ = std::move(opened);
  next_number_ = project.next_number;
  if (path_ != path) CloseProject(path_);
  path_ = path;
  seen_ = FingerprintOf(path);
  moved_onto_page_ = 0;
  history_ = UndoHistory(Snapshot(), kUndoSteps);
  saved_ = saved ? std::optional<std::uint64_t>(history_.CurrentId()) : std::nullopt;
  pending_ = false;
}

void DesignDocument::Save(const std::string& path, bool overwrite) {
  Commit();
  const std::string target = path.empty() ? path_ : path;
  auto save = [&](const std::string& file) {
    if (target == path_ && !overwrite && FingerprintOf(file) != seen_) {
      throw ChangedOnDisk(target + " changed since it was opened or saved here");
    }
    SaveProject(history_.Current(), file);
    seen_ = FingerprintOf(file);
  };
  if (std::filesystem::exists(target)) {
    ProjectLock lock(target);  // an edit from the command line finishes first
    save(lock.Target());
  } else {
    save(target);
  }
  if (path_ != target) CloseProject(path_);
  path_ = target;
  saved_ = history_.CurrentId();
}

PublishOptions DesignDocument::PublishingInto(const std::string& folder, const std::optional<RedisStore>& store,
                                              std::optional<int> per_address) const {
  PublishOptions options;
  options.folder = folder;
  options.sub_folders = {"js|js"};
  if (!path_.empty()) options.title = ProjectTitle(path_);
  options.store = store;
  options.per_address = per_address;
  return options;
}

void DesignDocument::Publish(const std::string& folder, const std::optional<RedisStore>& store) const {
  PublishProject(session_, Snapshot(), PublishingInto(folder, store, std::nullopt));
}

bool DesignDocument::Publish(const std::string& folder, const std::optional<RedisStore>& store,
                             std::optional<int> per_address,
                             const std::function<bool(const std::vector<std::string>&)>& may_replace) const {
  const ComposedSite site(session_, Snapshot(), PublishingInto(folder, store, per_address));
  const std::vector<std::string> foreign = site.ForeignFiles();
  if (!foreign.empty() && !may_replace(foreign)) return false;
  site.Write();
  return true;
}

std::optional<std::size_t> DesignDocument::IndexOf(const std::string& element_id) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].placed.element_id == element_id) return i;
  }
  return std::nullopt;
}

PlacedButton DesignDocument::NewButton() {
  Project numbers;
  numbers.next_number = next_number_;
  PlacedButton placed = session_.Place(numbers);
  next_number_ = numbers.next_number;
  return placed;
}

std::size_t DesignDocument::Add() {
  PlacedButton placed = NewButton();
  std::vector<platform::RECT> taken;
  for (const Button& button : buttons_) taken.push_back(button.placed.bounds);
  placed.bounds = FreePlace(taken, placed.bounds.right - placed.bounds.left, placed.bounds.bottom - placed.bounds.top);
  return Insert(std::move(placed));
}

std::size_t DesignDocument::AddAt(int x, int y) {
  PlacedButton placed = NewButton();
  // Moves the top left corner to x, y and keeps the size; OnPage then has the last word.
  platform::OffsetRect(&placed.bounds, x - placed.bounds.left, y - placed.bounds.top);
  placed.bounds = OnPage(placed.bounds);
  return Insert(std::move(placed));
}

std::size_t DesignDocument::Insert(PlacedButton placed) {
  platform::CStringArray no_folders;
  // Opened before the button joins the list, so a failure adds nothing to the page.
  ExtensionLibrary::Object object = session_.Open(placed, no_folders);
  buttons_.push_back({std::move(placed), std::move(object)});
  pending_ = true;
  Commit();
  return buttons_.size() - 1;
}

void DesignDocument::Remove(std::vector<std::size_t> indices) {
  for (std::size_t index : Descending(std::move(indices))) {
    if (index >= buttons_.size()) continue;
    buttons_.erase(buttons_.begin() +
                   static_cast<std::ptrdiff_t>(index));  // the object goes with DeleteExtensionObject
    pending_ = true;
  }
  Commit();
}

bool DesignDocument::EditProperties(std::size_t index, platform::HWND parent) {
  // Closes a pending move as its own step, so the dialog's change can be undone by itself.
  Commit();
  const std::vector<std::uint8_t> before = RecordOf(index);
  buttons_[index].object->Properties(parent);
  if (RecordOf(index) == before) return false;
  pending_ = true;
  Commit();
  return true;
}

std::string DesignDocument::Copy(const std::vector<std::size_t>& indices) const {
  Project copied;
  for (std::size_t index : indices) {
    copied.buttons.push_back(buttons_.at(index).placed);
    copied.buttons.back().record = RecordOf(index);
    // Keeps the next number above each copied id: ids 4 and 7 give at least 8.
    copied.next_number = std::max(copied.next_number, copied.buttons.back().id + 1);
  }
  return ProjectText(copied);
}

std::vector<std::size_t> DesignDocument::Paste(const std::string& text) {
  Project pasted = ReadProjectText(text, "the clipboard");
  if (pasted.buttons.empty()) throw std::runtime_error("the clipboard holds no buttons");
  return AddCopies(std::move(pasted.buttons));
}

std::vector<std::size_t> DesignDocument::Duplicate(const std::vector<std::size_t>& indices) {
  std::vector<PlacedButton> copies;
  for (std::size_t index : indices) {
    copies.push_back(buttons_.at(index).placed);
    copies.back().record = RecordOf(index);
  }
  return AddCopies(std::move(copies));
}

std::vector<std::size_t> DesignDocument::AddCopies(std::vector<PlacedButton> copies) {
  std::vector<platform::RECT> taken;
  for (const Button& button : buttons_) taken.push_back(button.placed.bounds);
  std::vector<platform::RECT> on_page;
  for (const PlacedButton& copy : copies) on_page.push_back(OnPage(copy.bounds));
  const std::int64_t by = CopyShift(taken, on_page);
  // A copy the project file could not hold would make the whole project unsaveable.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    std::optional<platform::RECT> shifted = Shifted(on_page[i], by);
    if (!shifted || !IsOnThePage(*shifted)) {
      throw std::runtime_error("the copy of " + copies[i].element_id + " would lie beyond the page's edge at " +
                               std::to_string(kFarthestEdge) + " pixels (at " + EdgesText(on_page[i]) + " moved by " +
                               std::to_string(by) + "); no copy was made");
    }
    copies[i].bounds = *shifted;
  }

  // Every record is loaded before the first copy joins the page, so a bad one adds nothing.
  const std::int32_t first_number = next_number_;
  std::vector<Button> added;
  platform::CStringArray no_folders;
  try {
    for (const PlacedButton& copy : copies) {
      PlacedButton placed = NewButton();
      placed.bounds = copy.bounds;
      placed.record = copy.record;
      ExtensionLibrary::Object object = session_.Open(placed, no_folders);
      added.push_back({std::move(placed), std::move(object)});
    }
  } catch (...) {
    next_number_ = first_number;
    throw;
  }
  std::vector<std::size_t> indices;
  for (Button& button : added) {
    indices.push_back(buttons_.size());
    buttons_.push_back(std::move(button));
  }
  pending_ = true;
  Commit();
  return indices;
}

void DesignDocument::SetBounds(std::size_t index, const platform::RECT& bounds) {
  int width = 0, height = 0;
  MinimumSize(index, width, height);
  platform::RECT fitted = bounds;
  // Too small a size grows to the right and down, with left and top kept: left 100, right 150 and
  // a minimum width of 80 give right 180. The sum is made in 64 bits and saturated, so it cannot
  // overflow.
  fitted.right = std::max(fitted.right, platform::Saturated(std::int64_t{fitted.left} + width));
  fitted.bottom = std::max(fitted.bottom, platform::Saturated(std::int64_t{fitted.top} + height));
  fitted = OnPage(fitted);
  Button& button = buttons_[index];
  if (!IsOnThePage(fitted)) return;  // the file could not hold it
  if (Same(button.placed.bounds, fitted)) return;
  button.placed.bounds = fitted;
  button.object->Move(&fitted);
  // No Commit here: the many small moves of a drag can become one step when Commit is called.
  pending_ = true;
}

void DesignDocument::Commit() {
  if (!pending_) return;
  pending_ = false;
  history_.Record(Snapshot());
}

void DesignDocument::Undo() {
  Commit();
  if (!history_.CanUndo()) return;
  Restore(history_.Undo());
}

void DesignDocument::Redo() {
  if (!CanRedo()) return;
  Restore(history_.Redo());
}

void DesignDocument::Restore(const Project& to) {
  std::map<std::string, std::size_t> live;
  for (std::size_t i = 0; i < buttons_.size(); ++i) live[buttons_[i].placed.element_id] = i;
  // New objects first: should one fail, the live buttons are still whole.
  std::vector<std::optional<ExtensionLibrary::Object>> objects(to.buttons.size());
  platform::CStringArray no_folders;
  for (std::size_t i = 0; i < to.buttons.size(); ++i) {
    auto found = live.find(to.buttons[i].element_id);
    if (found == live.end() || RecordOf(found->second) != to.buttons[i].record) {
      objects[i] = session_.Open(to.buttons[i], no_folders);
    }
  }
  std::vector<Button> restored;
  for (std::size_t i = 0; i < to.buttons.size(); ++i) {
    const PlacedButton& placed = to.buttons[i];
    if (!objects[i]) {
      Button& kept = buttons_[live.at(placed.element_id)];
      if (!Same(kept.placed.bounds, placed.bounds)) kept.object->Move(&placed.bounds);
      objects[i] = std::move(kept.object);
    }
    restored.push_back({placed, std::move(*objects[i])});
  }
  buttons_ = std::move(restored);
  next_number_ = std::max(next_number_, to.next_number);
  history_.KeepNextNumber(next_number_);
}

void DesignDocument::MinimumSize(std::size_t index, int& width, int& height) const {
  buttons_[index].object->GetMinimumSize(width, height);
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
  // Saves into a copy, so that asking for the record leaves the document as it was. The index must
  // be valid.
  PlacedButton copy = buttons_[index].placed;
  HostSession::Save(*buttons_[index].object, copy);
  return copy.record;
}

}  // namespace host
