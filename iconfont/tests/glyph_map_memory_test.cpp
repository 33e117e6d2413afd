// What a library's glyph map costs, against the size of its map file.
#include <gtest/gtest.h>

#include <string>

#include "iconfont/glyph_map.h"
#include "iconfont/tests/test_folder.h"
#include "textparse/tests/allocation_count.h"

namespace iconfont {
namespace {

// Every entry repeats its glyph's key, so one long key over many members
// would make the entries hundreds of times the size of the file.
std::string KeyOverMembers(std::size_t key_length, std::size_t members) {
  std::string map = "{\"icons\": {\"" + std::string(key_length, 'f') + "\": {";
  for (std::size_t i = 0; i < members; ++i) map += "\"a\":1,";
  return map + "\"a\":1}}}";
}

TEST(GlyphMapMemory, EntriesStayProportionalToTheFile) {
  struct Case {
    std::size_t key_length;
    std::size_t entries;  // 94: the fallback characters
  };
  for (const Case& c : {Case{1000, 94}, Case{65, 94}, Case{64, 3001}, Case{4, 3001}}) {
    SCOPED_TRACE(c.key_length);
    tests::TestFolder folder;
    std::string map = KeyOverMembers(c.key_length, 3000);
    folder.WriteFile("Icons/icons.json", map);
    platform::CStringArray entries;
    std::size_t bytes = textparse::tests::AllocatedBy([&] { GetIconFontMap({folder.Text(), {}}, u"Icons", entries); });
    EXPECT_EQ(entries.GetSize(), static_cast<std::ptrdiff_t>(c.entries));
    // The tree, the kept entries and the list handed out, each a few times the text.
    EXPECT_LT(bytes, 128 * map.size() * sizeof(char16_t));
  }
}

}  // namespace
}  // namespace iconfont
