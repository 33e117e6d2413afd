#include "host/publish/page_head.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "output/runtime_files.h"

namespace host {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
const std::string kClientScript = platform::ToUtf8(output::kClientScript.name) + "\"";
constexpr std::string_view kSource = "src=\"";

// "<name ...>...</name>" on one line.
bool IsWholeElement(std::string_view line) {
  if (line.size() < 2 || line[0] != '<' || line[1] == '/') return false;
  // The name ends at the first space or ">", so a line starting "<script src=" must end in
  // "</script>".
  std::string_view name = line.substr(1, line.find_first_of(" >") - 1);
  std::string closing = "</" + std::string(name) + ">";
  return line.size() > closing.size() && line.substr(line.size() - closing.size()) == closing;
}

// A JSON string that cannot end the script element it stands in.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    // Without the cast, bytes from 0x80 up could be negative and be escaped one by one, which
    // would break UTF-8 text.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string OptionsElement(const std::string& element_id, const Record& record) {
  std::string json = "{\"id\":" + JsonString(element_id);
  for (const char* name : {"likesText", "thankyouText", "votingText", "unlikedText"}) {
    std::string field(name);
    // The record's field starts with a capital, the script's option does not: LikesText is written
    // as likesText.
    field[0] = static_cast<char>(field[0] - 'a' + 'A');
    json += std::string(",\"") + name + "\":" + JsonString(TextFieldOf(record, field));
  }
  return "<script type=\"application/json\" class=\"adorio-options\">" + json + "}</script>\r\n";
}

// The folder part of the include of the client script, or nothing when the line is no include.
std::optional<std::string> IncludedFolder(std::string_view line) {
  auto source = line.find(kSource);
  auto script = line.find(kClientScript);
  if (source == std::string_view::npos || script == std::string_view::npos || script < source) return std::nullopt;
  // src="js/adorio.min.js" gives "js/", and src="adorio.min.js" gives an empty folder, which still
  // counts as an include.
  return std::string(line.substr(source + kSource.size(), script - source - kSource.size()));
}

}  // namespace

const char* const kStartScript =
    "// Starts each like button of the page from its options, which the page holds as data.\n"
    "document.addEventListener('DOMContentLoaded', function () {\n"
    "  document.querySelectorAll('script.adorio-options').forEach(function (options) {\n"
    "    adorio(JSON.parse(options.textContent));\n"
    "  });\n"
    "});\n";

void PageHead::AddOnce(const std::string& line) {
  if (written_.insert(line).second) text_ += line + std::string(kLineEnd);
}

void PageHead::Add(const std::string& block, const std::string& element_id, const Record& record) {
  for (std::size_t start = 0; start < block.size();) {
    std::size_t end = block.find(kLineEnd, start);
    // On a last line without a line end, the count is far too large and substr stops at the end of
    // the block.
    std::string line = block.substr(start, end - start);
    start = end == std::string::npos ? block.size() : end + kLineEnd.size();
    if (IsWholeElement(line)) {
      AddOnce(line);
      auto folder = csp_ ? IncludedFolder(line) : std::nullopt;
      if (folder) {
        script_folder_ = *folder;
        AddOnce("<script type=\"text/javascript\" src=\"" + *folder + kStartScriptName + "\"></script>");
      }
    } else if (!csp_) {
      text_ += line + std::string(kLineEnd);
    }
  }
  // Written for each button, even if its block added no new line.
  if (csp_) text_ += OptionsElement(element_id, record);
}

}  // namespace host
