// Text from a stranger's project or command line reaches the terminal shown,
// never obeyed: control characters and bidirectional controls escaped in
// messages, warnings and what show prints.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/system/tests/host_fixture.h"

namespace {

bool HoldsRawControls(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F || c == 0x9B) return true;
    if (text.compare(i, 3, "\xE2\x80\xAE") == 0) return true;
  }
  return false;
}

class HostileText : public HostCommands {};

TEST_F(HostileText, AProjectNameSetsNoTitle) {
  const std::string name = (dir_ / "esc\x1b]0;pwned\x07.prj").string();
  Result result = Run("set '" + name + "' Adorio1 LikesText=x");
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(HoldsRawControls(result.err)) << result.err;
  EXPECT_NE(result.err.find("esc\\x1B]0;pwned\\x07.prj"), std::string::npos) << result.err;
}

TEST_F(HostileText, ShowAndWarningsEscapeWhatTheProjectHolds) {
  ASSERT_EQ(Run("new " + project_).status, 0);
  Result added = Run("add " + project_ +
                     " 'LikesText=\x1b[2J' 'IconName=\xe2\x80\xae"
                     "bad\x9b'");
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_FALSE(HoldsRawControls(added.err)) << added.err;
  // The stored name holds the override, and U+FFFD for the byte that was no UTF-8.
  EXPECT_NE(added.err.find("\\xE2\\x80\\xAEbad\xEF\xBF\xBD"), std::string::npos) << added.err;
  Result shown = Run("show " + project_);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_FALSE(HoldsRawControls(shown.out)) << shown.out;
  EXPECT_NE(shown.out.find("LikesText=\\x1B[2J\n"), std::string::npos) << shown.out;
  Result missing = Run("show " + project_ + " 'Adorio\x1b[2J'");
  EXPECT_FALSE(HoldsRawControls(missing.err)) << missing.err;
}

}  // namespace
