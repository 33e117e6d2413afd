// Texts in the PHP files publishing writes for the endpoint, and read back
// from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// A PHP single-quoted string: only the quote and the backslash are escaped.
std::string PhpString(std::string_view text);

// The text of the PHP single-quoted string that `line` holds from `start` on,
// and where it ends (just after its closing quote); none when there is no
// whole string there.
struct PhpStringRead {
  std::string text;
  std::size_t end;
};
std::optional<PhpStringRead> ReadPhpString(std::string_view line, std::size_t start);

}  // namespace host
