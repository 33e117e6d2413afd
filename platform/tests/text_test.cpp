#include "platform/text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Utf8Case {
  std::string utf8;
  std::u16string wide;
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ConvertsBothWays) {
  EXPECT_EQ(FromUtf8(GetParam().utf8), GetParam().wide);
  EXPECT_EQ(ToUtf8(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Test,
                         testing::Values(Utf8Case{"", u""}, Utf8Case{"Likes", u"Likes"},
                                         Utf8Case{"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
                                         Utf8Case{"\xE2\x82\xAC", u"\u20AC"}, Utf8Case{"\xEF\x80\x84", u"\uF004"},
                                         Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"}));

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(FromUtf8("a\xFF"
                     "b"),
            u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong "/"
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD");    // a surrogate
  EXPECT_EQ(FromUtf8("\xE2\x82"), u"\uFFFD");        // cut short
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");    // lone surrogate
}

TEST(Text, Windows1252UsesItsOwnSymbolsAboveAscii) {
  EXPECT_EQ(FromWindows1252("caf\xE9 \x80 \x93x\x94 \x81"), u"caf\u00E9 \u20AC \u201Cx\u201D \u0081");
}

TEST(Text, LowerCaseCoversAsciiAndLatin1) {
  // U+00D7 is the multiplication sign, which lies among the capitals but has no lower case.
  EXPECT_EQ(ToLower(u"JS|Scripts \u00C9\u00D7\u00DE"), u"js|scripts \u00E9\u00D7\u00FE");
  EXPECT_TRUE(EqualsNoCase(u"Glyphicons HALFLINGS", u"glyphicons halflings"));
  EXPECT_FALSE(EqualsNoCase(u"abc", u"abd"));
  EXPECT_FALSE(EqualsNoCase(u"abc", u"ab"));
}

TEST(Text, NullPointerIsEmptyText) {
  EXPECT_EQ(FromPointer(nullptr), u"");
  EXPECT_EQ(FromPointer(u"x"), u"x");
}

}  // namespace
}  // namespace platform
