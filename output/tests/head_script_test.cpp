#include "output/head_script.h"

#include <gtest/gtest.h>

#include "lines.h"

namespace output {
namespace {

const Labels kDefaults{u"Likes", u"Thank you!", u"Voting...", u"Unliked"};

TEST(HeadScript, DefaultLabelsWithoutFolder) {
  const std::vector<std::string> expected = {"<script type=\"text/javascript\" src=\"adorio.min.js\"></script>",
                                             "<script type=\"text/javascript\">",
                                             "document.addEventListener('DOMContentLoaded', function(event)",
                                             "{",
                                             "   var options = {",
                                             "      id: '$ID$',",
                                             "      likesText: 'Likes',",
                                             "      thankyouText: 'Thank you!',",
                                             "      votingText: 'Voting...',",
                                             "      unlikedText: 'Unliked'}",
                                             "   adorio(options);",
                                             "});",
                                             "</script>"};
  EXPECT_EQ(Lines(HeadScript(u"", kDefaults)), expected);
}

TEST(HeadScript, IncludeNamesTheScriptFolder) {
  EXPECT_EQ(Lines(HeadScript(u"scripts", kDefaults))[0],
            "<script type=\"text/javascript\" src=\"scripts/adorio.min.js\"></script>");
}

// Each label holds a different character to escape. The line feed in the last one must come out as
// a backslash and "n", which is why the block still has 13 lines.
TEST(HeadScript, LabelsAreWrittenAsScriptStrings) {
  auto lines = Lines(HeadScript(u"", {u"Don't", u"<b>Thanks</b>", u"a\\b", u"x\ny"}));
  EXPECT_EQ(lines[6], "      likesText: 'Don\\'t',");
  EXPECT_EQ(lines[7], "      thankyouText: '<b>Thanks<\\/b>',");
  EXPECT_EQ(lines[8], "      votingText: 'a\\\\b',");
  EXPECT_EQ(lines[9], "      unlikedText: 'x\\ny'}");
  EXPECT_EQ(lines.size(), 13u);
}

}  // namespace
}  // namespace output
