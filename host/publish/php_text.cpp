#include "host/publish/php_text.h"

namespace host {

std::string PhpString(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// As PHP reads it: a backslash escapes only a quote or a backslash, and stands for itself elsewhere.
std::optional<PhpStringRead> ReadPhpString(std::string_view line, std::size_t start) {
  if (start >= line.size() || line[start] != '\'') return std::nullopt;
  std::string text;
  for (std::size_t i = start + 1; i < line.size(); ++i) {
    if (line[i] == '\'') return PhpStringRead{text, i + 1};
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '\'' || line[i + 1] == '\\')) ++i;
    text += line[i];
  }
  return std::nullopt;
}

}  // namespace host
