// libFuzzer target for the JSON reader and the entity decoder. The first byte
// picks how the rest becomes text: as the file reader sees bytes
// (Windows-1252), or as raw UTF-16 so that every character can occur.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"
#include "textparse/entities.h"
#include "textparse/json_result.h"
#include "textparse/xml_document.h"

namespace {

using textparse::CXmlDocument;
using textparse::CXmlElement;

platform::Text AsUtf16(std::string_view bytes) {
  platform::Text text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<unsigned char>(bytes[i]);
    const auto high = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(low | high << 8);
  }
  return text;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

// Visits every element depth first without recursion, decoding each value.
void WalkDecoding(CXmlElement& root) {
  root.GetValue();
  std::vector<CXmlElement*> parents{&root};
  CXmlElement* child = CXmlDocument::GetFirstChild(root);
  while (!parents.empty()) {
    if (!child) {
      parents.pop_back();
      if (!parents.empty()) child = CXmlDocument::GetNextChild(*parents.back());
      continue;
    }
    child->GetValue();
    parents.push_back(child);
    child = CXmlDocument::GetFirstChild(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const platform::Text text = (data[0] & 1) ? AsUtf16(bytes) : platform::FromWindows1252(bytes);

  // Every entity is longer than the character it stands for.
  Require(textparse::DecodeEntities(text).size() <= text.size());

  CXmlDocument document;
  try {
    if (document.ParseJson(text) != textparse::kJsonOk) {
      Require(document.GetRoot().GetName().empty() && !CXmlDocument::GetFirstChild(document.GetRoot()));
    }
  } catch (const platform::InvalidArgumentError&) {
    // Malformed member lists end the build; what was built is still walked.
  }
  WalkDecoding(document.GetRoot());
  return 0;
}
