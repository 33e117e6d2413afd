// The lenient one-pass JSON tokenizer: it checks brackets, string escapes and
// the characters of unquoted values, but not where keys, colons and commas go.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textparse/json_token.h"

namespace textparse {

// The longest key accepted. A key names every item of an array it holds, so
// longer ones would let a small text fill memory with copies of its name.
inline constexpr std::int32_t kLongestJsonKey = 1000;

// Replaces `tokens` with the tokens of `text` in text order; returns a result
// code of json_result.h. Escapes are validated, not decoded; a "/" starts a
// comment up to the end of the line. A key longer than kLongestJsonKey is malformed.
std::int32_t TokenizeJson(std::u16string_view text, std::vector<CJsonToken>& tokens);

}  // namespace textparse
