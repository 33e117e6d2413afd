#include "platform/archive.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/string_map.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct LengthCase {
  std::uint64_t length;
  bool unicode;
  Bytes prefix;
};

class StringLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(StringLengthTest, WritesAndReadsEveryPrefixForm) {
  const LengthCase& c = GetParam();
  Bytes bytes;
  CArchive out(bytes, CArchive::store);
  out.WriteStringLength(c.length, c.unicode);
  EXPECT_EQ(bytes, c.prefix);

  CArchive in(bytes, CArchive::load);
  int char_size = 0;
  EXPECT_EQ(in.ReadStringLength(char_size), c.length);
  EXPECT_EQ(char_size, c.unicode ? 2 : 1);
  // Nothing may be left over: a reader that took too few bytes would read the following characters
  // from the wrong place.
  EXPECT_EQ(in.GetRemaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, StringLengthTest,
    testing::Values(LengthCase{0, true, {0xFF, 0xFE, 0xFF, 0x00}}, LengthCase{254, true, {0xFF, 0xFE, 0xFF, 0xFE}},
                    LengthCase{255, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
                    LengthCase{0xFFFD, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
                    LengthCase{0xFFFE, true, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                    LengthCase{0xFFFFFFFF,
                               true,
                               {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0x00, 0x00, 0x00, 0x00}},
                    LengthCase{5, false, {0x05}}, LengthCase{300, false, {0xFF, 0x2C, 0x01}},
                    LengthCase{0x10000, false, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}}));

struct CountCase {
  std::uint64_t count;
  Bytes bytes;
};

class CountTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountTest, WritesAndReadsEveryCountForm) {
  Bytes bytes;
  CArchive out(bytes, CArchive::store);
  out.WriteCount(GetParam().count);
  EXPECT_EQ(bytes, GetParam().bytes);
  CArchive in(bytes, CArchive::load);
  EXPECT_EQ(in.ReadCount(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, CountTest,
    testing::Values(CountCase{0, {0x00, 0x00}}, CountCase{2, {0x02, 0x00}}, CountCase{0xFFFE, {0xFE, 0xFF}},
                    CountCase{0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                    CountCase{0x100000000,
                              {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}}));

TEST(Archive, WideTextIsTaggedUtf16LittleEndian) {
  Bytes bytes;
  CArchive out(bytes, CArchive::store);
  out << Text(u"A\u20AC") << std::int32_t{-2};
  // The mark, a length of 2 units, 0x0041 and 0x20AC low byte first, then -2 as four bytes.
  EXPECT_EQ(bytes, (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xAC, 0x20, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Archive, UntaggedTextIsReadAsWindows1252) {
  // Byte 0x80 tells the code pages apart: it is the euro sign in Windows-1252 but a control
  // character in Latin-1, while 0xE9 is the same letter in both.
  Bytes bytes{0x05, 'c', 'a', 'f', 0xE9, 0x80};
  CArchive in(bytes, CArchive::load);
  Text text;
  in >> text;
  EXPECT_EQ(text, u"caf\u00E9\u20AC");
}

CArchiveException CaughtFrom(const std::function<void()>& action) {
  try {
    action();
  } catch (const CArchiveException& e) {
    return e;
  }
  ADD_FAILURE() << "no archive exception";
  // The test has already failed here; the cause "none" merely lets the caller's remaining checks
  // run.
  return CArchiveException(CArchiveException::none, {});
}

TEST(Archive, ErrorsCarryTheirCauseAndFileName) {
  Bytes stored;
  CArchive storing(stored, CArchive::store, u"p.prj");
  Bytes cut{0x01, 0x02, 0x03};
  CArchive loading(cut, CArchive::load, u"p.prj");
  std::int32_t number = 0;
  Text text;

  auto read_only = CaughtFrom([&] { loading << std::int32_t{1}; });
  EXPECT_EQ(read_only.GetCause(), CArchiveException::readOnly);
  EXPECT_EQ(read_only.GetFileName(), u"p.prj");

  auto write_only = CaughtFrom([&] { storing >> number; });
  EXPECT_EQ(write_only.GetCause(), CArchiveException::writeOnly);

  // Three bytes cannot fill a four-byte number.
  auto short_number = CaughtFrom([&] { loading >> number; });
  EXPECT_EQ(short_number.GetCause(), CArchiveException::endOfFile);
  EXPECT_EQ(short_number.GetFileName(), u"p.prj");

  // Three wide characters need six bytes and only two follow. This end of file is expected without
  // a file name, although the archive was given one.
  Bytes short_chars{0xFF, 0xFE, 0xFF, 0x03, 'a', 0};
  CArchive chars(short_chars, CArchive::load, u"p.prj");
  auto cut_chars = CaughtFrom([&] { chars >> text; });
  EXPECT_EQ(cut_chars.GetCause(), CArchiveException::endOfFile);
  EXPECT_EQ(cut_chars.GetFileName(), u"");
}

TEST(Archive, HugeLengthPrefixFailsWithoutAllocating) {
  // 2^40 wide characters announced by a record a few bytes long.
  Bytes hostile{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 'a',  0};
  CArchive in(hostile, CArchive::load);
  Text text;
  auto error = CaughtFrom([&] { in >> text; });
  EXPECT_EQ(error.GetCause(), CArchiveException::endOfFile);
}

TEST(Archive, MapRoundTripsItsEntries) {
  CMapStringToString map;
  map.SetAt(u"a", u"1");
  map.SetAt(u"b", u"");
  Bytes bytes;
  CArchive out(bytes, CArchive::store);
  map.Serialize(out);
  // Two bytes of count, then four bytes of prefix for each text and two for each character: 2 + 12
  // for the keys, 6 for "1" and 4 for the empty value, 24 in all. The size is checked and not the
  // bytes, as the entries may come in either order.
  ASSERT_EQ(bytes.size(), 2u + 2 * (4 + 2) + (4 + 2) + 4);
  EXPECT_EQ(bytes[0], 0x02);

  CMapStringToString loaded;
  CArchive in(bytes, CArchive::load);
  loaded.Serialize(in);
  Text value;
  EXPECT_TRUE(loaded.Lookup(u"a", value) && value == u"1");
  // An empty value still counts as found, which sets it apart from a missing key.
  EXPECT_TRUE(loaded.Lookup(u"b", value) && value.empty());
  EXPECT_EQ(in.GetRemaining(), 0u);
}

}  // namespace
}  // namespace platform
