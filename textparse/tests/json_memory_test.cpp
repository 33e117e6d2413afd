// What reading a glyph map allocates, against the size of the map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text.h"
#include "textparse/json_result.h"
#include "textparse/tests/allocation_count.h"
#include "textparse/xml_document.h"

namespace textparse {
namespace {

using tests::AllocatedBy;

// An array value names each of its items after its key: copied into every
// item, a long key would make the tree thousands of times the size of the map.
platform::Text KeyOverItems(std::size_t key_length, std::size_t items) {
  std::string text = "{\"icons\": {\"" + std::string(key_length, 'k') + "\": [";
  for (std::size_t i = 0; i < items; ++i) text += "1,";
  return platform::FromUtf8(text + "1]}}");
}

TEST(JsonMemory, TreeStaysProportionalToTheText) {
  struct Case {
    std::size_t key_length;
    std::int32_t result;
  };
  for (const Case& c :
       {Case{20000, kJsonMalformed}, Case{1001, kJsonMalformed}, Case{1000, kJsonOk}, Case{8, kJsonOk}}) {
    SCOPED_TRACE(c.key_length);
    const platform::Text text = KeyOverItems(c.key_length, 2000);
    CXmlDocument document;
    std::int32_t result = 0;
    std::size_t bytes = AllocatedBy([&] { result = document.ParseJson(text); });
    EXPECT_EQ(result, c.result);
    // Tokens, and an element for each item (two characters of text) that
    // holds the key's name once for all.
    EXPECT_LT(bytes, 128 * text.size() * sizeof(char16_t));
  }
}

class JsonFileMemory : public testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("json-memory-" + std::to_string(getpid()));
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // The content, then zero bytes up to `size` (a sparse file, no disk used).
  void Write(const std::string& content, std::uintmax_t size) const {
    std::ofstream(path_, std::ios::binary) << content;
    std::filesystem::resize_file(path_, size);
  }

  std::filesystem::path path_;
};

TEST_F(JsonFileMemory, ReadingStopsAtTheFirstZeroByte) {
  Write(R"({"icons": {"e001": {"name": "x"}}})", std::uintmax_t{1} << 30);
  CXmlDocument document;
  std::int32_t result = 0;
  std::size_t bytes = AllocatedBy([&] { result = document.LoadJsonFile(platform::FromUtf8(path_.string())); });
  EXPECT_EQ(result, kJsonOk);
  EXPECT_EQ(document.GetRoot().GetName(), u"JSON");
  EXPECT_LT(bytes, std::size_t{1} << 20);
}

TEST_F(JsonFileMemory, OversizedMapIsRefusedUnread) {
  std::string spaces(std::size_t{65} << 20, ' ');
  Write(spaces + "{}", spaces.size() + 2);
  spaces = std::string();
  CXmlDocument document;
  document.GetRoot().SetName(u"kept");
  std::int32_t result = 0;
  std::size_t bytes = AllocatedBy([&] { result = document.LoadJsonFile(platform::FromUtf8(path_.string())); });
  EXPECT_EQ(result, kJsonMalformed);
  EXPECT_EQ(document.GetRoot().GetName(), u"kept") << "as for a file that cannot be read";
  // The bytes as they are read, but never their conversion to wide text.
  EXPECT_LT(bytes, 3 * (std::size_t{65} << 20));
}

}  // namespace
}  // namespace textparse
