// wx's assertions, reached for real, become failures of the host's own and never a dialog.
#include "host/designer/assert_report.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>

#include <string>
#include <vector>

namespace host {
namespace {

class AssertReport : public testing::Test {
 protected:
  void SetUp() override {
    before_ = wxSetAssertHandler(nullptr);
    ReportAsserts();
  }
  void TearDown() override {
    TellAssertsTo({});
    wxSetAssertHandler(before_);
  }
  wxAssertHandler_t before_ = nullptr;
};

// The picture taller than cairo draws, as the count chart of a long page once asked for.
void DrawOnATooTallPicture() {
  wxBitmap bitmap(720, 40000, 24);
  wxMemoryDC dc(bitmap);
  dc.Clear();
}

TEST_F(AssertReport, OutsideAnEventLoopTheCallerFails) {
  try {
    DrawOnATooTallPicture();
    FAIL() << "no failure";
  } catch (const AssertFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("internal fault: "), std::string::npos) << failure.what();
  }
}

// In the designer's loop the user is told and works on; without a teller the loop's end fails.
TEST_F(AssertReport, InAnEventLoopItIsToldOrKept) {
  auto run_a_loop = [] {
    wxGUIEventLoop loop;
    wxTheApp->CallAfter([&loop] {
      DrawOnATooTallPicture();
      loop.Exit();
    });
    loop.Run();
  };
  std::vector<std::string> told;
  TellAssertsTo([&told](const std::string& fault) { told.push_back(fault); });
  run_a_loop();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told[0].rfind("internal fault: ", 0), 0u) << told[0];
  EXPECT_NO_THROW(ThrowKeptAssert());

  TellAssertsTo({});
  run_a_loop();
  EXPECT_THROW(ThrowKeptAssert(), AssertFailure);
  EXPECT_NO_THROW(ThrowKeptAssert());
}

}  // namespace
}  // namespace host
