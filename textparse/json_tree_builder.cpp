#include "textparse/json_tree_builder.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "textparse/white_space.h"

namespace textparse {
namespace {

// An object or array being built. Kept on an explicit stack, not the call
// stack, so that no depth of nesting can exhaust it.
struct Frame {
  std::size_t token;
  CXmlElement* target;  // null when nothing is built for it
  bool is_object;
  // Arrays only: the name every item carries, held once for all of them.
  std::shared_ptr<const platform::Text> item_name = {};
  std::size_t consumed = 0;  // tokens of the members or items so far
  std::int32_t visited = 0;  // members or items whose value was handed out
  bool value_next = false;   // objects: the current member's key is done
  CXmlElement* value_target = nullptr;
};

class TreeBuilder {
 public:
  TreeBuilder(std::u16string_view text, std::span<const CJsonToken> tokens) : text_(text), tokens_(tokens) {}

  void Build(CXmlElement& root) {
    std::optional<std::size_t> finished = Enter(0, &root);
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      frame.consumed += finished.value_or(0);
      if (IsComplete(frame)) {
        finished = frame.consumed + 1;
        frames_.pop_back();
        continue;
      }
      const auto [index, target] = frame.is_object ? NextMember(frame) : NextItem(frame);
      finished = Enter(index, target);
    }
  }

 private:
  const CJsonToken& At(std::size_t index) const {
    if (index >= tokens_.size()) {
      throw platform::InvalidArgumentError("JSON member or item past the last token");
    }
    return tokens_[index];
  }

  std::u16string_view RawText(const CJsonToken& token) const {
    const auto start = static_cast<std::size_t>(token.start);
    return text_.substr(start, static_cast<std::size_t>(token.end) - start);
  }

  // A string or primitive is applied at once and tells that it took one token;
  // an object or array gets a frame and tells nothing yet.
  std::optional<std::size_t> Enter(std::size_t index, CXmlElement* target) {
    const CJsonToken& token = At(index);
    switch (token.kind) {
      case CJsonToken::kObject:
        if (target) target->ReserveChildren(static_cast<std::size_t>(token.size));
        frames_.push_back({.token = index, .target = target, .is_object = true});
        return std::nullopt;
      case CJsonToken::kArray:
        frames_.push_back({.token = index,
                           .target = target,
                           .is_object = false,
                           .item_name = std::make_shared<const platform::Text>(ItemName(token))});
        return std::nullopt;
      case CJsonToken::kString:
        if (!target) return 1;
        // A string that a value followed is a key and names the element.
        if (token.size == 0) {
          target->SetValue(platform::Text(RawText(token)));
        } else {
          target->SetName(platform::Text(RawText(token)));
        }
        return 1;
      default:
        // An unquoted key names nothing.
        if (target && token.size == 0) target->SetValue(platform::Text(RawText(token)));
        return 1;
    }
  }

  std::u16string_view ItemName(const CJsonToken& array) const {
    if (array.parent == -1) return u"unknown";
    const CJsonToken& key = At(static_cast<std::size_t>(array.parent));
    return key.kind == CJsonToken::kString ? TrimWhiteSpace(RawText(key)) : u"unknown";
  }

  bool IsComplete(const Frame& frame) const { return frame.visited == tokens_[frame.token].size && !frame.value_next; }

  static CXmlElement* NewChild(CXmlElement* parent) { return parent ? &parent->AppendChild() : nullptr; }

  std::pair<std::size_t, CXmlElement*> NextMember(Frame& frame) const {
    const std::size_t next = frame.token + 1 + frame.consumed;
    if (frame.value_next) {
      frame.value_next = false;
      ++frame.visited;
      return {next, frame.value_target};
    }
    frame.value_next = true;
    // The value is looked at as if the key took one token.
    if (At(next + 1).kind == CJsonToken::kArray) {
      frame.value_target = frame.target;
      return {next, nullptr};
    }
    frame.value_target = NewChild(frame.target);
    return {next, frame.value_target};
  }

  std::pair<std::size_t, CXmlElement*> NextItem(Frame& frame) const {
    ++frame.visited;
    CXmlElement* item = NewChild(frame.target);
    if (item) item->ShareName(frame.item_name);
    return {frame.token + 1 + frame.consumed, item};
  }

  std::u16string_view text_;
  std::span<const CJsonToken> tokens_;
  std::vector<Frame> frames_;
};

}  // namespace

void BuildJsonTree(std::u16string_view text, std::span<const CJsonToken> tokens, CXmlElement& root) {
  TreeBuilder(text, tokens).Build(root);
}

}  // namespace textparse
