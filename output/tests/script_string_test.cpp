/*
 * Feeds labels through ScriptStringContent and compares the exact text written, without the
 * surrounding quotes.
 */
#include "output/script_string.h"

#include <gtest/gtest.h>

namespace output {
namespace {

struct EscapeCase {
  const char16_t* label;
  const char16_t* written;
};

class ScriptStringTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(ScriptStringTest, WritesAValidSingleQuotedString) {
  EXPECT_EQ(ScriptStringContent(GetParam().label), GetParam().written);
}

// Near misses stay as they are: "a < b" and "<!- x" only resemble the sequences that get a
// backslash, and a double quote cannot end a single-quoted string. CR LF becomes two separate
// escapes.
INSTANTIATE_TEST_SUITE_P(
    Output, ScriptStringTest,
    testing::Values(EscapeCase{u"Thank you!", u"Thank you!"}, EscapeCase{u"<b>Likes</b>", u"<b>Likes<\\/b>"},
                    EscapeCase{u"Don't", u"Don\\'t"}, EscapeCase{u"a\\b", u"a\\\\b"},
                    EscapeCase{u"one\r\ntwo", u"one\\r\\ntwo"}, EscapeCase{u"\u2028\u2029", u"\\u2028\\u2029"},
                    EscapeCase{u"</script><script>", u"<\\/script><script>"}, EscapeCase{u"a < b", u"a < b"},
                    EscapeCase{u"<!--<script>", u"<\\!--<script>"}, EscapeCase{u"<!- x", u"<!- x"},
                    EscapeCase{u"&nbsp;\"", u"&nbsp;\""}, EscapeCase{u"", u""}));

}  // namespace
}  // namespace output
