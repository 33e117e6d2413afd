// Turns the tokens of a JSON text into elements.
#pragma once

#include <span>
#include <string_view>

#include "textparse/json_token.h"
#include "textparse/xml_element.h"

namespace textparse {

// Builds token 0 and what is nested in it into `root`: an object's members
// become children named by their keys (an array value's items join the
// object's own element instead), an array's items become children named by
// the array's key, or "unknown"; strings and primitives become values.
// Raises platform::InvalidArgumentError when a member or item would lie past
// the last token; the elements built until then stay.
void BuildJsonTree(std::u16string_view text, std::span<const CJsonToken> tokens, CXmlElement& root);

}  // namespace textparse
