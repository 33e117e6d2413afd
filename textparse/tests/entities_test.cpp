#include "textparse/entities.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace textparse {
namespace {

struct DecodeCase {
  std::u16string_view text;
  std::u16string_view decoded;
};

class DecodeEntitiesTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEntitiesTest, Decodes) {
  EXPECT_EQ(DecodeEntities(GetParam().text), GetParam().decoded) << platform::ToUtf8(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, DecodeEntitiesTest,
                         testing::Values(DecodeCase{u"", u""}, DecodeCase{u"plain", u"plain"},
                                         DecodeCase{u"Tom &amp; Jerry", u"Tom & Jerry"}, DecodeCase{u"&AMP;", u"&"},
                                         DecodeCase{u"&lt;&gt;&quot;&apos;", u"<>\"'"},
                                         DecodeCase{u"&Lt;&qUOT;", u"<\""}, DecodeCase{u"a&nbsp;b", u"a b"},
                                         // Unknown or unfinished names keep the ampersand.
                                         DecodeCase{u"AT&T", u"AT&T"}, DecodeCase{u"&amp", u"&amp"},
                                         DecodeCase{u"&&amp;", u"&&"}, DecodeCase{u"R&", u"R"},
                                         DecodeCase{u"&#65;", u"A"}, DecodeCase{u"&#x41;B", u"B"},
                                         DecodeCase{u"&#65 and the rest", u"A"}, DecodeCase{u"&#128512;", u"\xF600"},
                                         DecodeCase{u"&# 66;", u"B"}, DecodeCase{u"&#+67;", u"C"},
                                         DecodeCase{u"&#-1;", u"\xFFFF"}, DecodeCase{u"&#;x", u"x"},
                                         DecodeCase{u"a&#", u"a"}, DecodeCase{u"&#65;&#66;", u"AB"}));

}  // namespace
}  // namespace textparse
