// A document holding one root element, with the child walk and the JSON reader.
#pragma once

#include <cstdint>
#include <string_view>

#include "textparse/xml_element.h"

namespace textparse {

class CXmlDocument {
 public:
  CXmlElement& GetRoot() { return root_; }
  const CXmlElement& GetRoot() const { return root_; }

  // Destroys the root's children and empties the root itself (the same object).
  void Clear();

  // The child walk keeps its cursor in `element`: walks over different
  // parents are independent, walks over the same parent share one cursor.
  // First child, or null when there is none.
  static CXmlElement* GetFirstChild(CXmlElement& element);
  // The child after the one given last, or null at the end or before any GetFirstChild.
  static CXmlElement* GetNextChild(CXmlElement& element);

  // Result codes of json_result.h. Both raise platform::InvalidArgumentError
  // when the tokens end before the tree does; the elements built until then stay.
  // Reads the file's bytes as Windows-1252, up to the first zero byte; a file
  // that cannot be read, or whose text exceeds 64 MiB, leaves the document as it was.
  std::int32_t LoadJsonFile(std::u16string_view path);
  // Clears the document, then on success names the root "JSON" and builds the tree under it.
  std::int32_t ParseJson(std::u16string_view text);

 private:
  CXmlElement root_;
};

}  // namespace textparse
