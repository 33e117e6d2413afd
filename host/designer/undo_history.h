// The steps of a document to undo and redo. Each step keeps the change it
// made (the buttons it removed, added, moved or changed), not a copy of the
// page, so that a step costs what it changed; only the state shown is whole.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "host/project/project_file.h"

namespace host {

class UndoHistory {
 public:
  // `start` is the state shown; at most `most_steps` are kept to undo, the oldest dropped first.
  UndoHistory(Project start, std::size_t most_steps);

  const Project& Current() const { return current_; }
  // The shown state's own number: a state dropped, or undone and replaced by a new change, never shows again.
  std::uint64_t CurrentId() const { return ids_[position_]; }

  // The change from the state shown to `now`, as one step; false when nothing changed. What was undone
  // cannot be redone after it.
  bool Record(const Project& now);
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // The state shown after the step; the calls do nothing when there is no step to take.
  const Project& Undo();
  const Project& Redo();
  // Element numbers once given stay used, whichever state shows.
  void KeepNextNumber(std::int32_t next) { current_.next_number = next; }

 private:
  // Indices in the state after; a nudge of many buttons keeps only their rectangles.
  struct Moved {
    std::size_t index;
    platform::RECT before, after;
  };
  struct Edited {
    std::size_t index;
    std::vector<std::uint8_t> before, after;
  };
  struct Step {
    std::int32_t next_before, next_after;
    std::vector<std::pair<std::size_t, PlacedButton>> removed;  // at their indices before, ascending
    std::vector<std::pair<std::size_t, PlacedButton>> added;    // at their indices after, ascending
    std::vector<Moved> moved;
    std::vector<Edited> edited;
  };

  static std::optional<Step> Difference(const Project& before, const Project& after);
  void Forward(const Step& step);
  void Backward(const Step& step);

  Project current_;
  std::size_t most_steps_;
  std::deque<Step> steps_;
  std::deque<std::uint64_t> ids_;  // one per state: before each step, and after the last
  std::size_t position_ = 0;       // the steps taken to reach the state shown
  std::uint64_t next_id_ = 1;
};

}  // namespace host
