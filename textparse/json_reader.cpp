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

std::int32_t CXmlDocument::LoadJsonFile(std::u16string_view path) {
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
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
