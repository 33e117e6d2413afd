#include "host/designer/undo_history.h"

#include <string>
#include <unordered_map>

namespace host {
namespace {

bool Same(const platform::RECT& a, const platform::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::unordered_map<std::string, std::size_t> Indices(const Project& project) {
  std::unordered_map<std::string, std::size_t> indices;
  for (std::size_t i = 0; i < project.buttons.size(); ++i) indices.emplace(project.buttons[i].element_id, i);
  return indices;
}

using Placed = std::vector<std::pair<std::size_t, PlacedButton>>;

// The buttons without those at the indices of `removed`, then with `added` at theirs; both ascending.
void Splice(std::vector<PlacedButton>& buttons, const Placed& removed, const Placed& added) {
  std::vector<PlacedButton> kept;
  kept.reserve(buttons.size() - removed.size());
  auto next_removed = removed.begin();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (next_removed != removed.end() && next_removed->first == i) {
      ++next_removed;
    } else {
      kept.push_back(std::move(buttons[i]));
    }
  }
  buttons.clear();
  buttons.reserve(kept.size() + added.size());
  auto next_added = added.begin();
  for (auto next_kept = kept.begin(); next_kept != kept.end() || next_added != added.end();) {
    if (next_added != added.end() && (next_added->first == buttons.size() || next_kept == kept.end())) {
      buttons.push_back((next_added++)->second);
    } else {
      buttons.push_back(std::move(*next_kept++));
    }
  }
}

}  // namespace

UndoHistory::UndoHistory(Project start, std::size_t most_steps)
    : current_(std::move(start)), most_steps_(most_steps), ids_{0} {}

// Buttons that stay keep their order (the designer never reorders them); any other change is kept as
// every button removed and every button added.
std::optional<UndoHistory::Step> UndoHistory::Difference(const Project& before, const Project& after) {
  Step step{before.next_number, after.next_number, {}, {}, {}, {}};
  const auto after_indices = Indices(after);
  const auto before_indices = Indices(before);
  for (std::size_t i = 0; i < before.buttons.size(); ++i) {
    if (!after_indices.count(before.buttons[i].element_id)) step.removed.emplace_back(i, before.buttons[i]);
  }
  std::size_t last_kept = 0;
  bool in_order = true;
  for (std::size_t i = 0; i < after.buttons.size(); ++i) {
    const PlacedButton& now = after.buttons[i];
    auto found = before_indices.find(now.element_id);
    if (found == before_indices.end()) {
      step.added.emplace_back(i, now);
      continue;
    }
    const PlacedButton& was = before.buttons[found->second];
    in_order = in_order && found->second >= last_kept && was.id == now.id;
    last_kept = found->second;
    if (!Same(was.bounds, now.bounds)) step.moved.push_back({i, was.bounds, now.bounds});
    if (was.record != now.record) step.edited.push_back({i, was.record, now.record});
  }
  if (!in_order) {
    step = Step{before.next_number, after.next_number, {}, {}, {}, {}};
    for (std::size_t i = 0; i < before.buttons.size(); ++i) step.removed.emplace_back(i, before.buttons[i]);
    for (std::size_t i = 0; i < after.buttons.size(); ++i) step.added.emplace_back(i, after.buttons[i]);
  }
  if (step.next_before == step.next_after && step.removed.empty() && step.added.empty() && step.moved.empty() &&
      step.edited.empty()) {
    return std::nullopt;
  }
  return step;
}

bool UndoHistory::Record(const Project& now) {
  std::optional<Step> step = Difference(current_, now);
  if (!step) return false;
  steps_.resize(position_);
  ids_.resize(position_ + 1);
  Forward(*step);
  steps_.push_back(std::move(*step));
  ids_.push_back(next_id_++);
  ++position_;
  if (steps_.size() > most_steps_) {
    steps_.pop_front();
    ids_.pop_front();
    --position_;
  }
  return true;
}

const Project& UndoHistory::Undo() {
  if (CanUndo()) Backward(steps_[--position_]);
  return current_;
}

const Project& UndoHistory::Redo() {
  if (CanRedo()) Forward(steps_[position_++]);
  return current_;
}

void UndoHistory::Forward(const Step& step) {
  Splice(current_.buttons, step.removed, step.added);
  for (const Moved& moved : step.moved) current_.buttons[moved.index].bounds = moved.after;
  for (const Edited& edited : step.edited) current_.buttons[edited.index].record = edited.after;
  current_.next_number = step.next_after;
}

void UndoHistory::Backward(const Step& step) {
  for (const Moved& moved : step.moved) current_.buttons[moved.index].bounds = moved.before;
  for (const Edited& edited : step.edited) current_.buttons[edited.index].record = edited.before;
  Splice(current_.buttons, step.added, step.removed);
  current_.next_number = step.next_before;
}

}  // namespace host
