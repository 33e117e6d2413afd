#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"
#include "platform/text.h"
#include "textparse/json_result.h"
#include "textparse/xml_document.h"

namespace textparse {
namespace {

// The tree as name=value{children,...}, with values decoded; "=value" and
// "{...}" are left out when empty.
std::string Render(CXmlElement& element) {
  std::string out = platform::ToUtf8(element.GetName());
  const platform::Text value = element.GetValue();
  if (!value.empty()) out += "=" + platform::ToUtf8(value);
  const char* separator = "{";
  for (CXmlElement* child = CXmlDocument::GetFirstChild(element); child; child = CXmlDocument::GetNextChild(element)) {
    out += separator + Render(*child);
    separator = ",";
  }
  if (*separator == ',') out += "}";
  return out;
}

struct ParseCase {
  std::u16string_view text;
  std::int32_t result;
  std::string tree;  // empty after a failure
};

class ParseJsonTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseJsonTest, GivesTheResultAndTree) {
  SCOPED_TRACE(platform::ToUtf8(GetParam().text));
  CXmlDocument document;
  // Leaves a tree behind first, so that a row also shows that the next parse clears it. After a
  // failure even the root's name is empty, because ParseJson sets it only once tokenizing has
  // succeeded.
  ASSERT_EQ(document.ParseJson(u"{\"old\": 1}"), kJsonOk);
  EXPECT_EQ(document.ParseJson(GetParam().text), GetParam().result);
  EXPECT_EQ(Render(document.GetRoot()), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParseJsonTest,
                         testing::Values(ParseCase{u"{\"icons\": {\"e84d\": {\"name\": \"3d Rotation\"}}}", kJsonOk,
                                                   "JSON{icons{e84d{name=3d Rotation}}}"},
                                         ParseCase{u"{\"a\": [1, {\"b\": \"x\"}]}", kJsonOk, "JSON{a=1,a{b=x}}"},
                                         ParseCase{u"[true, false]", kJsonOk, "JSON{unknown=true,unknown=false}"},
                                         ParseCase{u"\"abc\"", kJsonOk, "JSON=abc"},
                                         ParseCase{u"{\"a\": [1, [2]]}", kJsonOk, "JSON{a=1,a{unknown=2}}"},
                                         ParseCase{u"[[1]]", kJsonOk, "JSON{unknown{unknown=1}}"},
                                         ParseCase{u"{\"a\": {}}", kJsonOk, "JSON{a}"},
                                         ParseCase{u"{\"a\": []}", kJsonOk, "JSON"},
                                         ParseCase{u"{k : [1]}", kJsonOk, "JSON{unknown=1}"},
                                         ParseCase{u"{\"a\": 1, \"a\": 2}", kJsonOk, "JSON{a=1,a=2}"},
                                         ParseCase{u"{\"a\": 1} {\"b\": 2}", kJsonOk, "JSON{a=1}"},
                                         ParseCase{u"\"a\": 1", kJsonOk, "a"},
                                         ParseCase{u"{\"a\":\t\"x\"\r\n}", kJsonOk, "JSON{a=x}"}));

INSTANTIATE_TEST_SUITE_P(Leniency, ParseJsonTest,
                         testing::Values(ParseCase{u"", kJsonOk, "JSON"},
                                         ParseCase{u"  / only a note\r\n\t/ and another", kJsonOk, "JSON"},
                                         ParseCase{u"{\"a\": 1 / note\n}", kJsonOk, "JSON{a=1}"},
                                         ParseCase{u"{\"a\": 1 // note\r}", kJsonOk, "JSON{a=1}"},
                                         ParseCase{u"{\"a\": tru e}", kJsonOk, "JSON{a=tru}"},
                                         ParseCase{u"{\"a\": x:y}", kJsonOk, "JSON{a=x:y}"},
                                         ParseCase{u"{\"k\": [\" v \"]}", kJsonOk, "JSON{k= v }"},
                                         ParseCase{u"{\" k \": [\"v\"]}", kJsonOk, "JSON{k=v}"},
                                         ParseCase{u"{\" k \": \"v\"}", kJsonOk, "JSON{ k =v}"},
                                         ParseCase{u"{\"a\": \"\u00e9\"}", kJsonOk, "JSON{a=\u00e9}"},
                                         ParseCase{u"{\"a\": \"\\u00e9\"}", kJsonOk, "JSON{a=\\u00e9}"},
                                         ParseCase{u"{\"a\": \"say \\\"hi\\\"\"}", kJsonOk, "JSON{a=say \\\"hi\\\"}"},
                                         ParseCase{u"{\"a\": \"Tom &amp; Jerry\"}", kJsonOk, "JSON{a=Tom & Jerry}"},
                                         ParseCase{u"\"abc", kJsonOk, "JSON"}, ParseCase{u"\"ab\\", kJsonOk, "JSON"},
                                         ParseCase{std::u16string_view(u"{\"a\": 1}\0}", 10), kJsonOk, "JSON{a=1}"},
                                         // Members whose key is an object or array starting with an array
                                         // build nothing for the key.
                                         ParseCase{u"{[[\"k\": \"v\"]]}", kJsonOk, "JSON=v"},
                                         ParseCase{u"{[[{\"a\": 1 2}]]}", kJsonOk, "JSON=2"}));

INSTANTIATE_TEST_SUITE_P(
    Failures, ParseJsonTest,
    testing::Values(ParseCase{u"{\"a\": \"x\\q\"}", kJsonMalformed, ""},
                    ParseCase{u"{\"a\": \"\\u00G9\"}", kJsonMalformed, ""},
                    ParseCase{u"{\"a\": 1]", kJsonMalformed, ""}, ParseCase{u"{\"a\": [1}", kJsonMalformed, ""},
                    ParseCase{u"}", kJsonMalformed, ""}, ParseCase{u"[1]]", kJsonMalformed, ""},
                    ParseCase{u"{\"a\": \u00e9}", kJsonMalformed, ""}, ParseCase{u"{\"a\": 1\x7f}", kJsonMalformed, ""},
                    ParseCase{u"\xfeff{}", kJsonMalformed, ""}, ParseCase{u"{\"a\": \"x}", kJsonUnclosed, ""},
                    ParseCase{u"{\"a\": 1", kJsonUnclosed, ""}, ParseCase{u"[\"\\u00", kJsonUnclosed, ""},
                    ParseCase{std::u16string_view(u"{\"a\": 1\0}", 9), kJsonUnclosed, ""}));

struct PastTheEndCase {
  std::u16string_view text;
  std::string tree;  // what was built before the tokens ran out
};

class ParseJsonPastTheEndTest : public testing::TestWithParam<PastTheEndCase> {};

// The root is named before building starts, so "JSON" is there even when the first member raises.
TEST_P(ParseJsonPastTheEndTest, RaisesAndKeepsWhatWasBuilt) {
  SCOPED_TRACE(platform::ToUtf8(GetParam().text));
  CXmlDocument document;
  EXPECT_THROW(document.ParseJson(GetParam().text), platform::InvalidArgumentError);
  EXPECT_EQ(Render(document.GetRoot()), GetParam().tree);
}

// In {abc: 1} the colon does not end the primitive, so the object counts two members, "abc:" and
// "1". The first takes both tokens as key and value, giving =1; looking for the second runs past
// the end.
INSTANTIATE_TEST_SUITE_P(Texts, ParseJsonPastTheEndTest,
                         testing::Values(PastTheEndCase{u"{\"a\"}", "JSON"},
                                         // The colon belongs to the unquoted key abc:
                                         PastTheEndCase{u"{abc: 1}", "JSON{=1}"},
                                         PastTheEndCase{u"{\"a\": 1, \"b\"}", "JSON{a=1}"},
                                         PastTheEndCase{u"[{\"a\"}]", "JSON{unknown}"}));

// Nesting far deeper than any call stack could follow.
constexpr int kDepth = 100000;

std::u16string Repeat(std::u16string_view piece, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Follows first children down; tells how many levels there are below `element`.
int DepthBelow(CXmlElement& element, platform::Text& innermost_value) {
  int depth = 0;
  CXmlElement* current = &element;
  // A loop, since Render would recurse once per level.
  while (CXmlElement* child = CXmlDocument::GetFirstChild(*current)) {
    current = child;
    ++depth;
  }
  innermost_value = current->GetValue();
  return depth;
}

TEST(ParseJsonDepthTest, BuildsDeeplyNestedArrays) {
  CXmlDocument document;
  ASSERT_EQ(document.ParseJson(Repeat(u"[", kDepth) + Repeat(u"]", kDepth)), kJsonOk);
  platform::Text value;
  // The outermost array is the root itself, so it adds no level.
  EXPECT_EQ(DepthBelow(document.GetRoot(), value), kDepth - 1);
}

TEST(ParseJsonDepthTest, BuildsDeeplyNestedObjects) {
  CXmlDocument document;
  ASSERT_EQ(document.ParseJson(Repeat(u"{\"a\":", kDepth) + u"1" + Repeat(u"}", kDepth)), kJsonOk);
  platform::Text value;
  // Each object adds one child named a, the innermost holding the 1.
  EXPECT_EQ(DepthBelow(document.GetRoot(), value), kDepth);
  EXPECT_EQ(value, u"1");
}

TEST(ParseJsonDepthTest, ReportsDeeplyUnclosedAndUnopenedBrackets) {
  CXmlDocument document;
  EXPECT_EQ(document.ParseJson(Repeat(u"[", kDepth)), kJsonUnclosed);
  // Each closing bracket starts its search at the last token, so this run would take quadratic
  // time without the tokenizer's skip links.
  EXPECT_EQ(document.ParseJson(Repeat(u"[", kDepth) + Repeat(u"]", kDepth + 1)), kJsonMalformed);
}

class LoadJsonFileTest : public testing::Test {
 protected:
  // The folder carries the running test's name, so tests of this fixture do not share a map.json.
  LoadJsonFileTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("textparse_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    std::filesystem::create_directories(folder_);
  }
  ~LoadJsonFileTest() override { std::filesystem::remove_all(folder_); }

  platform::Text PathOf(const char* name) const { return platform::FromUtf8((folder_ / name).string()); }

  platform::Text Write(const std::string& bytes) const {
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is handed out.
    std::ofstream(folder_ / "map.json", std::ios::binary) << bytes;
    return PathOf("map.json");
  }

  std::filesystem::path folder_;
  CXmlDocument document_;
};

TEST_F(LoadJsonFileTest, ParsesTheFile) {
  EXPECT_EQ(document_.LoadJsonFile(Write("{\"icons\": {\"e84d\": {\"name\": \"3d Rotation\"}}}")), kJsonOk);
  EXPECT_EQ(Render(document_.GetRoot()), "JSON{icons{e84d{name=3d Rotation}}}");
}

TEST_F(LoadJsonFileTest, ReadsBytesAsWindows1252) {
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the
  // two apart.
  EXPECT_EQ(document_.LoadJsonFile(Write("{\"a\": \"caf\xe9 \x80\"}")), kJsonOk);
  EXPECT_EQ(Render(document_.GetRoot()), "JSON{a=caf\u00e9 \u20ac}");
}

TEST_F(LoadJsonFileTest, StopsAtAZeroByte) {
  EXPECT_EQ(document_.LoadJsonFile(Write(std::string("{\"a\": 1}\0}", 10))), kJsonOk);
  EXPECT_EQ(Render(document_.GetRoot()), "JSON{a=1}");
}

TEST_F(LoadJsonFileTest, RejectsAByteOrderMark) {
  // The mark's three bytes become three characters beyond ASCII outside a string, which no
  // primitive may hold.
  EXPECT_EQ(document_.LoadJsonFile(Write("\xef\xbb\xbf{}")), kJsonMalformed);
  EXPECT_EQ(Render(document_.GetRoot()), "");
}

TEST_F(LoadJsonFileTest, LeavesTheDocumentAloneWhenTheFileIsMissing) {
  ASSERT_EQ(document_.ParseJson(u"{\"a\": 1}"), kJsonOk);
  // Reading fails before ParseJson is called, so nothing is cleared, unlike after malformed
  // content.
  EXPECT_EQ(document_.LoadJsonFile(PathOf("missing.json")), kJsonMalformed);
  EXPECT_EQ(Render(document_.GetRoot()), "JSON{a=1}");
}

}  // namespace
}  // namespace textparse
