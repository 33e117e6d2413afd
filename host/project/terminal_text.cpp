/*
 * Rewrites text byte by byte so that control characters show as visible escapes.
 */
#include "host/project/terminal_text.h"

namespace host {
namespace {

std::string Hex(unsigned char c) {
  const char* digits = "0123456789ABCDEF";
  return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

bool IsC1Continuation(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string safe;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F, so both bytes are escaped and the index
    // moves past the second. Other bytes above 0x7F pass unchanged, which keeps "é" (C3 A9)
    // readable.
    if (c == 0xC2 && i + 1 < text.size() && IsC1Continuation(static_cast<unsigned char>(text[i + 1]))) {
      safe += Hex(c) + Hex(static_cast<unsigned char>(text[++i]));
    } else if (c < 0x20 || c == 0x7F) {
      safe += Hex(c);
    } else {
      safe += c == '\\' ? std::string("\\\\") : std::string(1, text[i]);
    }
  }
  return safe;
}

}  // namespace host
