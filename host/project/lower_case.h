// Letter case ignored in the words a person types on the command line.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace host {

// The text with A to Z in lower case; every other byte as it is.
inline std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace host
