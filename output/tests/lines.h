// Splits emitted text at CR LF so that tests can name single lines.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace output {

inline std::vector<std::string> Lines(const platform::Text& text) {
  std::string utf8 = platform::ToUtf8(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = utf8.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(utf8.substr(start, end - start));
  }
  if (start != utf8.size()) lines.push_back("<unterminated>" + utf8.substr(start));
  return lines;
}

}  // namespace output
