#include "settings/help_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "iconfont/tests/test_folder.h"

namespace settings {
namespace {

TEST(HelpDocument, LiesBesideTheLibraryUnderItsName) {
  struct Case {
    const char16_t* library;
    const char16_t* guide;
  };
  // The upper-case path is expected back unchanged. In the last case the folder's extension is
  // replaced along with the file's.
  for (Case c : {Case{u"/opt/designer/adorio.pwx64", u"/opt/designer/adorio.pdf"},
                 Case{u"/opt/designer/adorio.pwx", u"/opt/designer/adorio.pdf"},
                 Case{u"/opt/designer/adorio.upwx", u"/opt/designer/adorio.pdf"},
                 Case{u"/opt/designer/ADORIO.PWX", u"/opt/designer/ADORIO.PWX"},
                 Case{u"/opt/x.pwx/adorio.pwx64", u"/opt/x.pdf/adorio.pdf"}}) {
    EXPECT_EQ(HelpDocumentPath(c.library), c.guide);
  }
}

TEST(HelpDocument, TheLibraryKnowsItsOwnFile) {
  EXPECT_EQ(OwnLibraryPath(), platform::FromUtf8(std::filesystem::canonical("/proc/self/exe").string()));
}

TEST(HelpDocument, TheDesktopsOpenerGetsTheGuideAndNothingWhenItIsMissing) {
  const iconfont::tests::TestFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  const auto opened = folder / "opened.txt";
  const auto guide = folder / "adorio.pdf";
  std::ofstream(folder / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened << ".new && mv " << opened
                                     << ".new " << opened << "\n";
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (folder.string() + ":" + path).c_str(), 1);

  OpenDocument(platform::FromUtf8((folder / "missing.pdf").string()));
  std::ofstream(guide) << "%PDF-1.4\n";
  OpenDocument(platform::FromUtf8(guide.string()));
  for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", path.c_str(), 1);

  std::ifstream got(opened);
  std::string argument((std::istreambuf_iterator<char>(got)), std::istreambuf_iterator<char>());
  EXPECT_EQ(argument, guide.string()) << "only the guide that exists is opened";
}

}  // namespace
}  // namespace settings
