#include "host/project/terminal_text.h"

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

std::string Hex(unsigned char c) {
  const char* digits = "0123456789ABCDEF";
  return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

struct Character {
  std::size_t length;  // 0: the byte begins no UTF-8 character
  char32_t code;
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The UTF-8 character at the start of `text`: shortest form, no surrogate, at most U+10FFFF.
Character Decode(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, lead};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return {0, 0};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(c)) return {0, 0};
    code = (code << 6) | (c & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {length, code};
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string safe;
  for (std::size_t i = 0; i < text.size();) {
    const Character c = Decode(text.substr(i));
    if (c.length == 0) {
      safe += Hex(static_cast<unsigned char>(text[i++]));
    } else if (IsControl(c.code)) {
      for (std::size_t end = i + c.length; i < end; ++i) safe += Hex(static_cast<unsigned char>(text[i]));
    } else {
      safe += c.code == '\\' ? std::string_view("\\\\") : text.substr(i, c.length);
      i += c.length;
    }
  }
  return safe;
}

std::string TerminalLines(std::string_view text) {
  std::string safe;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    safe += TerminalSafe(text.substr(start, end - start));
    if (end < text.size()) safe += '\n';
    start = end + 1;
  }
  return safe;
}

std::size_t TerminalWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++width) {
    const std::size_t length = Decode(text.substr(i)).length;
    i += length == 0 ? 1 : length;
  }
  return width;
}

}  // namespace host
