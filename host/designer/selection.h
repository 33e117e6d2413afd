// The selected buttons, by their index on the page, in page order.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace host {

class Selection {
 public:
  const std::vector<std::size_t>& Indices() const { return indices_; }
  bool Empty() const { return indices_.empty(); }
  bool Contains(std::size_t index) const;
  // The button when exactly one is selected.
  std::optional<std::size_t> Single() const;

  void Clear() { indices_.clear(); }
  void Set(std::vector<std::size_t> indices);
  void Add(const std::vector<std::size_t>& indices);
  void Toggle(std::size_t index);
  void All(std::size_t count);
  // Tab: the one button after the last selected (the first when none is),
  // Shift+Tab the one before the first selected; both go round the page.
  void Step(std::size_t count, bool backward);
  // Drops indices at or beyond `count`, after buttons were removed.
  void Fit(std::size_t count);

 private:
  std::vector<std::size_t> indices_;  // ascending, each once
};

}  // namespace host
