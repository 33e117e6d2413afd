#include "host/cli/value_checks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace host {
namespace {

// Nine digits always fit an int, so std::stoi cannot overflow.
constexpr std::size_t kMostDigits = 9;

bool IsWholeNumber(const std::string& text) {
  // Only digits pass, so a sign or a space is refused, and the length is limited before std::stoi
  // runs.
  return !text.empty() && text.size() <= kMostDigits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

CLI::Validator WholeNumber(int least, int most) {
  return CLI::Validator(
      [least, most](std::string& text) {
        if (IsWholeNumber(text)) {
          int value = std::stoi(text);
          if (value >= least && value <= most) return std::string();
        }
        return "needs a number from " + std::to_string(least) + " to " + std::to_string(most) + ", not \"" + text +
               "\"";
      },
      "");
}

CLI::Validator SubFolderEntry() {
  return CLI::Validator(
      [](std::string& entry) {
        std::size_t bar = entry.find('|');
        if (bar != std::string::npos && bar > 0) return std::string();
        return "needs EXT|FOLDER, not \"" + entry + "\"";
      },
      "");
}

}  // namespace host
