/*
 * Keeps a set of button indices in a sorted vector without duplicates. Set restores that order for
 * any input and Add goes through it, while Toggle, All, Step and Fit keep it by the way they work.
 * The binary searches in Contains, Toggle and Fit depend on it.
 */
#include "host/designer/selection.h"

#include <algorithm>

namespace host {

bool Selection::Contains(std::size_t index) const {
  return std::binary_search(indices_.begin(), indices_.end(), index);
}

std::optional<std::size_t> Selection::Single() const {
  if (indices_.size() != 1) return std::nullopt;
  return indices_.front();
}

void Selection::Set(std::vector<std::size_t> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  indices_ = std::move(indices);
}

void Selection::Add(const std::vector<std::size_t>& indices) {
  std::vector<std::size_t> all = indices_;
  all.insert(all.end(), indices.begin(), indices.end());
  Set(std::move(all));
}

void Selection::Toggle(std::size_t index) {
  auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
  if (at != indices_.end() && *at == index) {
    indices_.erase(at);
  } else {
    indices_.insert(at, index);
  }
}

void Selection::All(std::size_t count) {
  indices_.resize(count);
  for (std::size_t i = 0; i < count; ++i) indices_[i] = i;
}

void Selection::Step(std::size_t count, bool backward) {
  if (count == 0) return Clear();
  std::size_t next = 0;
  if (backward) {
    // From the first button, or from no selection, back goes to the last: with 4 buttons, {0}
    // becomes {3}.
    next = indices_.empty() || indices_.front() == 0 ? count - 1 : indices_.front() - 1;
  } else if (!indices_.empty()) {
    // With {1, 3} of 4 selected, (3 + 1) % 4 gives 0.
    next = (indices_.back() + 1) % count;
  }
  indices_ = {next};
}

void Selection::Fit(std::size_t count) {
  indices_.erase(std::lower_bound(indices_.begin(), indices_.end(), count), indices_.end());
}

}  // namespace host
