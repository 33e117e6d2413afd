/*
 * Runs the sub-folder lookup over a table of cases, each with its own entries, file name and
 * expected folder. A separate test looks at the table after a call, since the lookup changes its
 * entries.
 */
#include "output/publish_sub_folder.h"

#include <gtest/gtest.h>

namespace output {
namespace {

platform::CStringArray Table(const std::vector<const char16_t*>& entries) {
  platform::CStringArray table;
  for (const char16_t* entry : entries) table.Add(entry);
  return table;
}

struct SubFolderCase {
  const char* what;
  std::vector<const char16_t*> entries;
  const char16_t* file_name;
  const char16_t* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const SubFolderCase& c, std::ostream* out) { *out << c.what; }

class PublishSubFolderTest : public testing::TestWithParam<SubFolderCase> {};

TEST_P(PublishSubFolderTest, FindsTheFolderOfTheExtension) {
  // The table needs a name because the lookup takes it by non-const reference.
  auto table = Table(GetParam().entries);
  EXPECT_EQ(PublishSubFolder(table, GetParam().file_name), GetParam().expected) << GetParam().what;
}

// In "no bar" the later entry "js" matches too and has no second field, so it replaces "scripts"
// with empty text. In "no extension" the lookup returns before it scans the table; otherwise the
// empty first field of "|root" would match.
INSTANTIATE_TEST_SUITE_P(
    Output, PublishSubFolderTest,
    testing::Values(SubFolderCase{"empty table", {}, u"x.js", u""},
                    SubFolderCase{"one entry", {u"js|scripts"}, u"x.js", u"scripts"},
                    SubFolderCase{"capitals", {u"JS|SCRIPTS"}, u"x.js", u"scripts"},
                    SubFolderCase{"capital extension", {u"js|scripts"}, u"X.JS", u"scripts"},
                    SubFolderCase{"later wins", {u"js|first", u"css|styles", u"js|second"}, u"x.js", u"second"},
                    SubFolderCase{"no bar", {u"js|scripts", u"js"}, u"x.js", u""},
                    SubFolderCase{"third field", {u"js|scripts|more"}, u"x.js", u"scripts"},
                    SubFolderCase{"other kind", {u"css|styles"}, u"x.js", u""},
                    SubFolderCase{"no extension", {u"|root"}, u"readme", u""},
                    SubFolderCase{"dot in folder", {u"js|scripts"}, u"site.v2\\page", u""},
                    SubFolderCase{"path", {u"js|scripts"}, u"c:\\site\\x.js", u"scripts"}));

// The PNG entry does not match the file, yet it is lower-cased as well.
TEST(PublishSubFolder, LeavesEntriesLowerCase) {
  auto table = Table({u"JS|SCRIPTS", u"PNG|Images"});
  PublishSubFolder(table, u"x.js");
  EXPECT_EQ(table.GetAt(0), u"js|scripts");
  EXPECT_EQ(table.GetAt(1), u"png|images");
}

}  // namespace
}  // namespace output
