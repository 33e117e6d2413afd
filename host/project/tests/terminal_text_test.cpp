// What reaches a terminal from a project, a count file or a command line.
#include "host/project/terminal_text.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct SafeCase {
  const char* what;
  std::string text;
  std::string shown;
};

void PrintTo(const SafeCase& c, std::ostream* out) { *out << c.what; }

class TerminalSafeTest : public testing::TestWithParam<SafeCase> {};

TEST_P(TerminalSafeTest, ShowsTheTextWithoutItsControls) { EXPECT_EQ(TerminalSafe(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalSafeTest,
    testing::Values(SafeCase{"plain", "site.prj", "site.prj"},
                    SafeCase{"letters beyond ASCII", "C\xC5\x93ur \xE2\x99\xA5 \xE6\x97\xA5",
                             "C\xC5\x93ur \xE2\x99\xA5 \xE6\x97\xA5"},
                    SafeCase{"a title set by OSC", "esc\x1B]0;pwned\x07.prj", "esc\\x1B]0;pwned\\x07.prj"},
                    SafeCase{"screen cleared", "\x1B[2J", "\\x1B[2J"},
                    SafeCase{"line feed and tab", "a\nb\tc", "a\\x0Ab\\x09c"}, SafeCase{"DEL", "a\x7F", "a\\x7F"},
                    SafeCase{"C1 as UTF-8",
                             "\xC2\x9B"
                             "2J",
                             "\\xC2\\x9B2J"},
                    SafeCase{"bare 8-bit CSI",
                             "\x9B"
                             "2J",
                             "\\x9B2J"},
                    SafeCase{"Latin-1 letter", "caf\xE9", "caf\\xE9"},
                    SafeCase{"cut sequence", "a\xE2\x80", "a\\xE2\\x80"},
                    SafeCase{"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
                    SafeCase{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    SafeCase{"left-to-right embedding", "\xE2\x80\xAA", "\\xE2\\x80\\xAA"},
                    SafeCase{"right-to-left override", "txt.\xE2\x80\xAEgpj.exe", "txt.\\xE2\\x80\\xAEgpj.exe"},
                    SafeCase{"pop directional formatting", "\xE2\x80\xAC", "\\xE2\\x80\\xAC"},
                    SafeCase{"left-to-right isolate", "\xE2\x81\xA6", "\\xE2\\x81\\xA6"},
                    SafeCase{"pop directional isolate", "\xE2\x81\xA9", "\\xE2\\x81\\xA9"},
                    SafeCase{"next to the isolates", "\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},
                    SafeCase{"backslash", "a\\x1B", "a\\\\x1B"}));

TEST(TerminalWidth, CountsCharactersNotBytes) {
  EXPECT_EQ(TerminalWidth("Likes"), 5u);
  EXPECT_EQ(TerminalWidth("C\xC5\x93ur \xE2\x99\xA5"), 6u);
  EXPECT_EQ(TerminalWidth(""), 0u);
}

}  // namespace
}  // namespace host
