#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "textparse/json_result.h"
#include "textparse/json_tokenizer.h"
#include "textparse/json_tree_builder.h"
#include "textparse/xml_document.h"

namespace textparse {
namespace {

// Glyph maps are tens of kilobytes; a file far beyond that is no map.
constexpr std::size_t kLongestJsonFile = std::size_t{64} << 20;

// The file's bytes up to its first zero byte, which ends the text anyway, so
// a file of zeros costs nothing. None when it cannot be read or the text
// would exceed kLongestJsonFile.
std::optional<std::string> ReadTextBytes(std::u16string_view path) {
  platform::OpenedFile file = platform::OpenRegularFile(path);
  if (!file) return std::nullopt;
  std::string bytes;
  char block[65536];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
    const std::string_view read(block, got);
    const std::string_view text = read.substr(0, read.find('\0'));
    if (bytes.size() + text.size() > kLongestJsonFile) return std::nullopt;
    bytes.append(text);
    if (text.size() < read.size()) return bytes;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

}  // namespace

std::int32_t CXmlDocument::LoadJsonFile(std::u16string_view path) {
  const std::optional<std::string> bytes = ReadTextBytes(path);
  if (!bytes) return kJsonMalformed;
  return ParseJson(platform::FromWindows1252(*bytes));
}

std::int32_t CXmlDocument::ParseJson(std::u16string_view text) {
  Clear();
  text = text.substr(0, text.find(u'\0'));  // a zero character ends the text
  std::vector<CJsonToken> tokens;
  const std::int32_t result = TokenizeJson(text, tokens);
  if (result != kJsonOk) return result;
  root_.SetName(u"JSON");
  if (!tokens.empty()) BuildJsonTree(text, tokens, root_);
  return kJsonOk;
}

}  // namespace textparse
