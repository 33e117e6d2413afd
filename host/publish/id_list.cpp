#include "host/publish/id_list.h"

#include <algorithm>
#include <optional>

#include "host/publish/php_text.h"
#include "host/system/safe_files.h"

namespace host {
namespace {

constexpr std::string_view kHeader =
    "<?php\n"
    "// Written by adorio-host publish: the ids of the buttons published into this folder, the only ids\n"
    "// the endpoint counts.\n"
    "return array(\n";
constexpr std::string_view kEntryEnd = " => true,";
constexpr std::string_view kFooter = ");\n";
// Far beyond the ids of any site's pages.
constexpr std::size_t kLargestList = std::size_t{16} << 20;

}  // namespace

std::string IdListText(const std::vector<std::string>& ids) {
  std::string text(kHeader);
  for (const std::string& id : ids) {
    if (id.find_first_of("\r\n") == std::string::npos) text += PhpString(id) + std::string(kEntryEnd) + "\n";
  }
  return text + std::string(kFooter);
}

std::vector<std::string> ListedIds(std::string_view text) {
  std::vector<std::string> ids;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    std::optional<PhpStringRead> id = ReadPhpString(line, 0);
    if (id && line.substr(id->end) == kEntryEnd) ids.push_back(id->text);
    start = end + 1;
  }
  return ids;
}

std::vector<std::string> MergedIds(const std::filesystem::path& folder, const std::vector<std::string>& ids) {
  std::error_code error;
  // A folder publishing has yet to make holds no list; Write says why it cannot make one.
  std::optional<std::string> text;
  if (std::filesystem::is_directory(folder, error))
    text = ReadFile((folder / kIdListName).string(), kLargestList, false);
  std::vector<std::string> merged = text ? ListedIds(*text) : std::vector<std::string>{};
  for (const std::string& id : ids) {
    if (std::find(merged.begin(), merged.end(), id) == merged.end()) merged.push_back(id);
  }
  return merged;
}

}  // namespace host
