#include "textparse/json_tokenizer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/text.h"
#include "textparse/json_result.h"

namespace textparse {

void PrintTo(const CJsonToken& token, std::ostream* out) {
  *out << "{kind " << token.kind << ", start " << token.start << ", end " << token.end << ", size " << token.size
       << ", parent " << token.parent << "}";
}

namespace {

constexpr auto kObject = CJsonToken::kObject;
constexpr auto kArray = CJsonToken::kArray;
constexpr auto kString = CJsonToken::kString;
constexpr auto kPrimitive = CJsonToken::kPrimitive;

struct TokenCase {
  std::u16string_view text;
  std::int32_t result;
  // Offsets count char16_t units and end is exclusive. A string's span leaves out its quotes, a
  // container's takes in its brackets. parent is an index into this list, -1 at the top; size
  // counts direct children, so a key with one value has size 1.
  std::vector<CJsonToken> tokens;  // kind, start, end, size, parent
};

class TokenizeJsonTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeJsonTest, GivesTheTokens) {
  std::vector<CJsonToken> tokens{{kString, 7, 7, 7, 7}};  // replaced, not appended to
  SCOPED_TRACE(platform::ToUtf8(GetParam().text));
  EXPECT_EQ(TokenizeJson(GetParam().text, tokens), GetParam().result);
  // Compared after a failure too: ["ab\"] must still leave its array, with end -1 and size 0,
  // because the escaped quote does not close the string.
  EXPECT_EQ(tokens, GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizeJsonTest,
    testing::Values(
        TokenCase{u"", kJsonOk, {}},
        // 0         1
        // 012345678901234
        // {"a": [1, "b"]}
        TokenCase{u"{\"a\": [1, \"b\"]}",
                  kJsonOk,
                  {{kObject, 0, 15, 1, -1},
                   {kString, 2, 3, 1, 0},
                   {kArray, 6, 14, 2, 1},
                   {kPrimitive, 7, 8, 0, 2},
                   {kString, 11, 12, 0, 2}}},
        // {"a": 1, "b": 2}: the comma leaves the key a.
        TokenCase{u"{\"a\": 1, \"b\": 2}",
                  kJsonOk,
                  {{kObject, 0, 16, 2, -1},
                   {kString, 2, 3, 1, 0},
                   {kPrimitive, 6, 7, 0, 1},
                   {kString, 10, 11, 1, 0},
                   {kPrimitive, 14, 15, 0, 3}}},
        // "x\u00e9\"y": escapes are spanned, not decoded.
        TokenCase{u"\"x\\u00e9\\\"y\"", kJsonOk, {{kString, 1, 11, 0, -1}}},
        // {"a": tru e}: two values of one key.
        TokenCase{
            u"{\"a\": tru e}",
            kJsonOk,
            {{kObject, 0, 12, 1, -1}, {kString, 2, 3, 2, 0}, {kPrimitive, 6, 9, 0, 1}, {kPrimitive, 10, 11, 0, 1}}},
        TokenCase{u"x:y", kJsonOk, {{kPrimitive, 0, 3, 0, -1}}},
        TokenCase{u"a{b\"c", kJsonOk, {{kPrimitive, 0, 5, 0, -1}}},
        // [1 / ] is a comment
        // 2]
        TokenCase{u"[1 / ] is a comment\n2]",
                  kJsonOk,
                  {{kArray, 0, 22, 2, -1}, {kPrimitive, 1, 2, 0, 0}, {kPrimitive, 20, 21, 0, 0}}},
        // An unterminated string gives no token.
        TokenCase{u"[\"ab\\\"]", kJsonUnclosed, {{kArray, 0, -1, 0, -1}}}));

}  // namespace
}  // namespace textparse
