#include "textparse/json_tokenizer.h"

#include <limits>

#include "textparse/json_result.h"

namespace textparse {
namespace {

constexpr bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

constexpr bool EndsPrimitive(char16_t c) { return IsBlank(c) || c == u',' || c == u']' || c == u'}'; }

constexpr bool IsPrintableAscii(char16_t c) { return c >= 0x20 && c <= 0x7E; }

constexpr bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

constexpr bool IsSingleEscape(char16_t c) {
  return std::u16string_view(u"\"/\\bfnrt").find(c) != std::u16string_view::npos;
}

class Tokenizer {
 public:
  Tokenizer(std::u16string_view text, std::vector<CJsonToken>& tokens)
      : text_(text), size_(static_cast<std::int32_t>(text.size())), tokens_(tokens) {
    // Glyph maps hold about one token in eight characters; reserving that
    // spares copying a large token array as it grows.
    tokens_.reserve(text.size() / 8);
    skip_.reserve(text.size() / 8);
  }

  std::int32_t Run() {
    for (; pos_ < size_; ++pos_) {
      if (!Step(text_[pos_])) return kJsonMalformed;
    }
    return open_count_ == 0 ? kJsonOk : kJsonUnclosed;
  }

 private:
  // Handles the character at pos_ and leaves pos_ on the last one it used.
  bool Step(char16_t c) {
    if (in_comment_) {
      in_comment_ = c != u'\r' && c != u'\n';
      return true;
    }
    switch (c) {
      case u'{':
        Open(CJsonToken::kObject);
        return true;
      case u'[':
        Open(CJsonToken::kArray);
        return true;
      case u'}':
        return Close(CJsonToken::kObject);
      case u']':
        return Close(CJsonToken::kArray);
      case u'"':
        return ScanString();
      case u'\t':
      case u'\n':
      case u'\r':
      case u' ':
        return true;
      case u':':
        return EnterKey();
      case u',':
        LeaveKey();
        return true;
      case u'/':
        in_comment_ = true;
        return true;
      default:
        return ScanPrimitive();
    }
  }

  std::int32_t LastToken() const { return static_cast<std::int32_t>(tokens_.size()) - 1; }

  static bool IsOpen(const CJsonToken& token) { return token.end == -1; }

  void Take(std::int32_t kind, std::int32_t start, std::int32_t end) {
    if (enclosing_ != -1) ++tokens_[enclosing_].size;
    tokens_.push_back({kind, start, end, 0, enclosing_});
    skip_.push_back(enclosing_);
  }

  void Open(std::int32_t kind) {
    Take(kind, pos_, -1);
    enclosing_ = LastToken();
    ++open_count_;
  }

  bool Close(std::int32_t kind) {
    if (tokens_.empty()) return false;
    CJsonToken& token = tokens_[InnermostOpenOrTop(LastToken())];
    if (!IsOpen(token)) return token.kind == kind && enclosing_ != -1;
    if (token.kind != kind) return false;
    token.end = pos_ + 1;
    enclosing_ = token.parent;
    --open_count_;
    return true;
  }

  // Walks up the parents of `from` to the first open object or array, or to
  // a token without parent. Closed tokens stay closed, so every walk lets its
  // tokens skip straight to where it ended; nested closings stay linear.
  std::int32_t InnermostOpenOrTop(std::int32_t from) {
    std::int32_t found = from;
    while (!IsOpen(tokens_[found]) && tokens_[found].parent != -1) found = skip_[found];
    while (from != found) {
      const std::int32_t next = skip_[from];
      skip_[from] = found;
      from = next;
    }
    return found;
  }

  // The most recent token becomes the key that takes the values to come.
  bool EnterKey() {
    enclosing_ = LastToken();
    if (enclosing_ == -1) return true;
    const CJsonToken& key = tokens_[enclosing_];
    const bool names_something = key.kind == CJsonToken::kString || key.kind == CJsonToken::kPrimitive;
    return !names_something || key.end - key.start <= kLongestJsonKey;
  }

  void LeaveKey() {
    if (enclosing_ == -1) return;
    const CJsonToken& key = tokens_[enclosing_];
    if (key.kind != CJsonToken::kObject && key.kind != CJsonToken::kArray) enclosing_ = key.parent;
  }

  bool ScanString() {
    const std::int32_t start = pos_ + 1;
    for (std::int32_t i = start; i < size_; ++i) {
      if (text_[i] == u'"') {
        Take(CJsonToken::kString, start, i);
        pos_ = i;
        return true;
      }
      if (text_[i] == u'\\' && i + 1 < size_ && !SkipEscape(i)) return false;
    }
    // The text ended first: the string is dropped and tokenizing ends.
    pos_ = size_ - 1;
    return true;
  }

  // Given the backslash at i, moves i to the escape's last character that
  // lies in the text.
  bool SkipEscape(std::int32_t& i) const {
    ++i;
    if (text_[i] != u'u') return IsSingleEscape(text_[i]);
    for (int digit = 0; digit < 4 && i + 1 < size_; ++digit) {
      if (!IsHexDigit(text_[++i])) return false;
    }
    return true;
  }

  bool ScanPrimitive() {
    std::int32_t end = pos_;
    for (; end < size_ && !EndsPrimitive(text_[end]); ++end) {
      if (!IsPrintableAscii(text_[end])) return false;
    }
    Take(CJsonToken::kPrimitive, pos_, end);
    pos_ = end - 1;  // the character that ended it is handled next
    return true;
  }

  std::u16string_view text_;
  std::int32_t size_;
  std::vector<CJsonToken>& tokens_;
  std::vector<std::int32_t> skip_;  // per token: an ancestor no walk needs to look below
  std::int32_t pos_ = 0;
  std::int32_t enclosing_ = -1;
  std::int32_t open_count_ = 0;
  bool in_comment_ = false;
};

}  // namespace

std::int32_t TokenizeJson(std::u16string_view text, std::vector<CJsonToken>& tokens) {
  tokens.clear();
  // Token positions are 32-bit.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return kJsonMalformed;
  }
  return Tokenizer(text, tokens).Run();
}

}  // namespace textparse
