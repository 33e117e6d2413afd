/*
 * Checks the saved record byte by byte and through round trips. Store and Load run the object's
 * single Serialize over a byte vector in either direction, and hand-written hex records stand for
 * files already saved. The later tests cut or damage a record and check that the archive throws,
 * that fields read before the break keep their new values, and that the rest keep their old ones.
 */
#include <gtest/gtest.h>

#include "extension/pagewright_extension.h"
#include "record_fixture.h"

namespace {

using platform::CArchive;
using platform::CArchiveException;
using Bytes = std::vector<std::uint8_t>;

Bytes Store(CPagewrightExtension& object) {
  Bytes bytes;
  CArchive archive(bytes, CArchive::store, u"project.prj");
  object.Serialize(archive);
  return bytes;
}

// Takes the bytes by value, so a temporary fixture can be passed and the archive still gets a
// vector it may hold by reference.
void Load(CPagewrightExtension& object, Bytes bytes) {
  CArchive archive(bytes, CArchive::load, u"project.prj");
  object.Serialize(archive);
  EXPECT_EQ(archive.GetRemaining(), 0u) << "a record is read to its last byte";
}

TEST(Serialize, FreshObjectWritesTheDefaultRecord) {
  CPagewrightExtension object;
  object.SetID(7);
  Bytes record = Store(object);
  // Twelve numbers take 48 bytes. Eight texts take a 4-byte prefix each and two bytes for each of
  // their 66 characters, 164 in all. The empty map adds a 2-byte count: 48 + 164 + 2 = 214.
  EXPECT_EQ(record.size(), 214u);
  EXPECT_EQ(record, LoadRecordFixture("default.hex"));
}

// Here a text is one length byte followed by one byte per character, without the tag that marks
// wide text. Characters outside ASCII, such as the euro sign, must still arrive as the right
// UTF-16 units.
TEST(Serialize, OlderUntaggedRecordLoadsEveryField) {
  CPagewrightExtension object;
  Load(object, LoadRecordFixture("ansi_with_map.hex"));
  EXPECT_EQ(object.ID, 42);
  EXPECT_EQ(object.IconColor, 0x123456u);
  EXPECT_EQ(object.IconHoverColor, 0xFF00u);
  EXPECT_EQ(object.TextColor, 0x332211u);
  EXPECT_EQ(object.Alignment, 2);
  EXPECT_EQ(object.FontSize, 12);
  EXPECT_EQ(object.FontName, u"Verdana");
  EXPECT_EQ(object.Bold, 1);
  EXPECT_EQ(object.Italic, 0);
  EXPECT_EQ(object.IconSize, 32);
  EXPECT_EQ(object.Padding, -3);
  EXPECT_EQ(object.DatabaseFileName, u"l.txt");
  EXPECT_EQ(object.LikesText, u"J'aim");
  EXPECT_EQ(object.ThankyouText, u"Merc");
  EXPECT_EQ(object.VotingText, u"\u20AC\u20AC\u20AC");
  EXPECT_EQ(object.UnlikedText, u"");
  EXPECT_EQ(object.DisplayMode, 0);
  EXPECT_EQ(object.IconLibrary, u"Ionicon");
  EXPECT_EQ(object.IconName, u"caf\u00E9");
  ASSERT_EQ(object.ExtraValues.GetCount(), 2);
  platform::Text value;
  EXPECT_TRUE(object.ExtraValues.Lookup(u"a", value) && value == u"1");
  EXPECT_TRUE(object.ExtraValues.Lookup(u"b", value) && value.empty());
}

TEST(Serialize, StoringAgainKeepsLoadedValuesAndMap) {
  CPagewrightExtension first;
  Load(first, LoadRecordFixture("ansi_with_map.hex"));
  Bytes stored = Store(first);
  EXPECT_EQ(stored[0], 100) << "the version written is always 100";
  // The map ends the record: a 2-byte count, three one-character texts of 6 bytes and an empty one
  // of 4, so 2 + 18 + 4 = 24 bytes from the end.
  EXPECT_EQ(stored[stored.size() - 24], 0x02) << "the map count";

  CPagewrightExtension second;
  Load(second, stored);
  EXPECT_EQ(Store(second).size(), stored.size());
  EXPECT_EQ(second.VotingText, u"\u20AC\u20AC\u20AC");
  EXPECT_EQ(second.ExtraValues.GetCount(), 2);
}

TEST(Serialize, LongTextsRoundTrip) {
  CPagewrightExtension object;
  // 254 is the longest length that fits the single length byte; 255 needs the 16-bit form, and
  // 70000 exceeds 16 bits and needs the 32-bit form.
  object.LikesText = platform::Text(254, u'x');
  object.ThankyouText = platform::Text(255, u'y');
  object.VotingText = platform::Text(70000, u'\u2665');
  Bytes record = Store(object);
  CPagewrightExtension loaded;
  Load(loaded, record);
  EXPECT_EQ(loaded.LikesText, object.LikesText);
  EXPECT_EQ(loaded.ThankyouText, object.ThankyouText);
  EXPECT_EQ(loaded.VotingText, object.VotingText);
}

// Members that kRecordLayout does not list must come through a load unchanged.
TEST(Serialize, LoadingKeepsMembersThatAreNotSaved) {
  CPagewrightExtension object;
  object.SetFontLibraryFolder(u"/lib/", u"/fa/");
  object.GlyphCache.SetAt(u"Font Awesome|heart", u"\uF004");
  object.BreakpointIndex = 3;
  Load(object, LoadRecordFixture("default.hex"));
  EXPECT_EQ(object.FontLibraryFolder, u"/lib/");
  EXPECT_EQ(object.GlyphCache.GetCount(), 1);
  EXPECT_EQ(object.BreakpointIndex, 3);
  EXPECT_EQ(object.ID, 7);
}

TEST(Serialize, RecordCutInsideIconLibraryKeepsWhatWasReadBefore) {
  Bytes cut = LoadRecordFixture("ansi_with_map.hex");
  // Up to the IconLibrary prefix and three of its seven characters.
  std::size_t icon_library_at = 4 * 7 + 8 + 4 * 4 + 6 + 6 + 5 + 4 + 1 + 4;
  // Guards the sum above: offset 78 must hold the length byte 7 of "Ionicon".
  ASSERT_EQ(cut[icon_library_at], 0x07);
  cut.resize(icon_library_at + 1 + 3);

  CPagewrightExtension object;
  object.IconLibrary = u"Before";
  object.IconName = u"before";
  object.ExtraValues.SetAt(u"kept", u"yes");
  Bytes bytes = cut;
  CArchive archive(bytes, CArchive::load, u"project.prj");
  try {
    object.Serialize(archive);
    FAIL() << "a cut record must fail";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
  }
  EXPECT_EQ(object.ID, 42);
  EXPECT_EQ(object.VotingText, u"\u20AC\u20AC\u20AC");
  EXPECT_EQ(object.DisplayMode, 0);
  // The text is replaced only once it has been read whole, so the three characters present do not
  // show up here.
  EXPECT_EQ(object.IconLibrary, u"Before");
  EXPECT_EQ(object.IconName, u"before");
  // The map comes after the last field and was never reached.
  EXPECT_EQ(object.ExtraValues.GetCount(), 1);

  Load(object, LoadRecordFixture("default.hex"));
  EXPECT_EQ(object.IconLibrary, u"Font Awesome") << "the object stays usable";
}

TEST(Serialize, DamagedLengthFailsWithEndOfFile) {
  Bytes record = LoadRecordFixture("default.hex");
  // FontName announces 0xFFFFFFFE characters that the record does not hold.
  Bytes damaged(record.begin(), record.begin() + 28);
  // The first three bytes tag wide text. The next FF passes on to a 16-bit length, whose FF FF
  // passes on to a 32-bit one: FE FF FF FF, low byte first.
  for (std::uint8_t b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}) damaged.push_back(b);
  // Skips the original 4-byte prefix at 28 to 31, so the characters of "Arial" follow the false
  // length.
  damaged.insert(damaged.end(), record.begin() + 32, record.end());
  CPagewrightExtension object;
  CArchive archive(damaged, CArchive::load);
  EXPECT_THROW(object.Serialize(archive), CArchiveException);
  EXPECT_EQ(object.FontName, u"Arial");
}

}  // namespace
