/*
 * Checks which font path is chosen for a library, using real files in temporary folders. Paths are
 * built by plain joining, so the expected texts show exactly where a separator comes from.
 * Returned paths use a backslash after the library name even though the files are created with
 * forward slashes.
 */
#include "iconfont/font_files.h"

#include <gtest/gtest.h>

#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::TestFolder;

// "b.TTF" must come before "C.ttf", so neither byte order nor creation order decides, and the
// extension matches in either case. The folder would sort first but is passed over.
TEST(IconFontFileName, SkipsFoldersAndTakesTheFirstListedFile) {
  TestFolder folder;
  folder.MakeFolder("Icons/a-folder.ttf");
  folder.WriteFile("Icons/C.ttf", "");
  folder.WriteFile("Icons/b.TTF", "");
  folder.WriteFile("Icons/a.json", "");
  Folders folders{folder.Text(), {}};
  EXPECT_EQ(GetIconFontFileName(folders, u"Icons"), folder.Text() + u"Icons\\b.TTF");
}

TEST(IconFontFileName, EmptyWhenNoPlainFontFileMatches) {
  TestFolder folder;
  folder.MakeFolder("Only Folders/x.ttf");
  folder.WriteFile("No Fonts/font.otf", "");
  Folders folders{folder.Text(), {}};
  for (std::u16string library : {u"Only Folders", u"No Fonts", u"Missing"}) {
    EXPECT_EQ(GetIconFontFileName(folders, library), u"") << platform::ToUtf8(library);
  }
}

TEST(IconFontFileName, AddsNoSeparatorAfterTheLibraryFolder) {
  TestFolder folder;
  folder.WriteFile("lib/Icons/icons.ttf", "");
  // "lib" joined to "Icons" gives "libIcons", so this file must be found and not the one in
  // "lib/Icons".
  folder.WriteFile("libIcons/joined.ttf", "");
  platform::Text without_separator = platform::FromUtf8((folder.Path() / "lib").string());
  EXPECT_EQ(GetIconFontFileName({without_separator, {}}, u"Icons"), without_separator + u"Icons\\joined.ttf");
}

TEST(IconFontFileName, EmptyFolderSearchesTheCurrentDirectory) {
  TestFolder folder;
  folder.WriteFile("Icons/icons.ttf", "");
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  platform::Text found = GetIconFontFileName({}, u"Icons");
  // The current directory belongs to the whole process, so it is restored before the check.
  std::filesystem::current_path(previous);
  EXPECT_EQ(found, u"Icons\\icons.ttf");
}

// The second folder is used, not the library folder, and an empty one leaves the bare file name.
TEST(FontAwesomeFileName, AppendsTheFileNameToTheFolder) {
  EXPECT_EQ(GetFontAwesomeFileName({u"C:\\Library\\", u"C:\\Fonts\\"}), u"C:\\Fonts\\fontawesome-webfont.ttf");
  EXPECT_EQ(GetFontAwesomeFileName({}), u"fontawesome-webfont.ttf");
}

}  // namespace
}  // namespace iconfont
