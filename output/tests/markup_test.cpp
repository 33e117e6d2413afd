#include "output/markup.h"

#include <gtest/gtest.h>

#include "lines.h"

namespace output {
namespace {

TEST(Markup, NineLinesAroundThePathAndLabel) {
  const std::vector<std::string> expected = {"<div id=\"$ID$\">",
                                             "<span class=\"icon\">",
                                             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\">",
                                             "<path d=\"M0 0 L10 0 L10 10Z \"/>",
                                             "</svg>",
                                             "</span>",
                                             "<span class=\"count\">0</span>",
                                             "<span class=\"text\">&nbsp;<i>Likes</i> &amp; more</span>",
                                             "</div>"};
  EXPECT_EQ(Lines(Markup(u"M0 0 L10 0 L10 10Z ", u"<i>Likes</i> &amp; more")), expected);
}

TEST(Markup, EmptyPathStillWritesThePathElement) { EXPECT_EQ(Lines(Markup(u"", u"Likes"))[3], "<path d=\"\"/>"); }

}  // namespace
}  // namespace output
