// The fonts one device context has made, and which of them is selected: a
// context answers only for its own fonts, and never lets the selected one
// or the one it started with be deleted.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/device_context.h"

namespace platform {

template <typename Font>  // a FontObject with what the context draws it with
class FontTable {
 public:
  // The context's starting font, selected.
  explicit FontTable(std::unique_ptr<Font> first) : selected_(first.get()) { fonts_.push_back(std::move(first)); }

  Font* Add(std::unique_ptr<Font> font) {
    fonts_.push_back(std::move(font));
    return fonts_.back().get();
  }

  // The font, when it is one of ours; null otherwise.
  Font* Own(HFONT font) const {
    for (const auto& own : fonts_) {
      if (own.get() == font) return own.get();
    }
    return nullptr;
  }

  Font* Selected() const { return selected_; }
  const Font& First() const { return *fonts_.front(); }
  // Fonts made beyond the starting one.
  int Made() const { return static_cast<int>(fonts_.size()) - 1; }

  // Selects one of ours and returns the one selected before; null, and
  // nothing changed, for any other.
  Font* Select(HFONT font) {
    Font* own = Own(font);
    if (!own) return nullptr;
    Font* previous = selected_;
    selected_ = own;
    return previous;
  }

  // False, and nothing deleted, for the selected font, the starting one or one of another context.
  bool Delete(HFONT font) {
    Font* own = Own(font);
    if (!own || own == selected_ || own == fonts_.front().get()) return false;
    fonts_.erase(std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& f) { return f.get() == own; }));
    return true;
  }

 private:
  std::vector<std::unique_ptr<Font>> fonts_;  // [0] is the starting font
  Font* selected_;
};

}  // namespace platform
