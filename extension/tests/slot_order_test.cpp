// The host calls the virtual operations by their position in the table, so
// a declaration that moves breaks every host. The compiler's own slot
// numbers for the member functions are checked against the host's order.
#include <gtest/gtest.h>

#include <cstring>

#include "extension/pagewright_extension.h"

namespace {

// Itanium C++ ABI: a pointer to a virtual member function holds 1 plus the
// byte offset of its entry in the virtual table.
template <typename Member>
std::ptrdiff_t TableEntry(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  EXPECT_EQ(words[0] % static_cast<std::ptrdiff_t>(sizeof(void*)), 1) << "not a virtual function";
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The destructor takes the table's first two entries, so slot n is entry n + 1.
template <typename Member>
int Slot(Member member) {
  return static_cast<int>(TableEntry(member)) - 1;
}

using E = CPagewrightExtension;

TEST(SlotOrder, EveryOperationStandsInItsSlot) {
  EXPECT_EQ(Slot(&E::GetVersion), 1);
  EXPECT_EQ(Slot(&E::Draw), 2);
  EXPECT_EQ(Slot(&E::Properties), 3);
  EXPECT_EQ(Slot(&E::GetHtml), 4);
  EXPECT_EQ(Slot(&E::GetHeaderHtml), 5);
  EXPECT_EQ(Slot(&E::CopyFiles), 6);
  EXPECT_EQ(Slot(&E::Move), 7);
  EXPECT_EQ(Slot(&E::Serialize), 8);
  EXPECT_EQ(Slot(&E::GetAssetCount), 9);
  EXPECT_EQ(Slot(&E::GetMinimumSize), 10);
  EXPECT_EQ(Slot(&E::GetBeginOfBodyHTML), 11);
  EXPECT_EQ(Slot(&E::GetBkColor), 12);
  EXPECT_EQ(Slot(&E::GetBkImage), 13);
  EXPECT_EQ(Slot(&E::IncludeResource), 14);
  EXPECT_EQ(Slot(&E::SetSiteStructure), 15);
  EXPECT_EQ(Slot(&E::SetID), 16);
  EXPECT_EQ(Slot(&E::GetURLCount), 17);
  EXPECT_EQ(Slot(&E::IncludePngFix), 18);
  EXPECT_EQ(Slot(&E::GetBreakPointCSS), 19);
  EXPECT_EQ(Slot(&E::SetStyleSheet), 20);
  EXPECT_EQ(Slot(&E::GetEndOfBodyHTML), 21);
  EXPECT_EQ(Slot(&E::UseDIV), 22);
  EXPECT_EQ(Slot(&E::GetAssetFileName), 23);
  EXPECT_EQ(Slot(&E::SetAssetFileName), 24);
  EXPECT_EQ(Slot(&E::GetDocumentReadyScript), 25);
  EXPECT_EQ(Slot(&E::SetURL), 26);
  EXPECT_EQ(Slot(&E::GetTheme), 27);
  EXPECT_EQ(Slot(&E::SetPublishFolders), 28);
  EXPECT_EQ(Slot(&E::SetUniqueName), 29);
  EXPECT_EQ(Slot(&E::SetRootFolder), 30);
  EXPECT_EQ(Slot(&E::SetSharedFolder), 31);
  EXPECT_EQ(Slot(&E::GetStartofPageHTML), 32);
  EXPECT_EQ(Slot(&E::GetURL), 33);
  EXPECT_EQ(Slot(&E::GetCSS), 34);
  EXPECT_EQ(Slot(&E::IncludeFonts), 35);
  EXPECT_EQ(Slot(&E::GetDisplayMode), 36);
  EXPECT_EQ(Slot(&E::LoadBreakpointData), 37);
  EXPECT_EQ(Slot(&E::GetUniqueName), 38);
  EXPECT_EQ(Slot(&E::SetFontLibraryFolder), 39);
  EXPECT_EQ(Slot(&E::GetFontLibrary), 40);
}

}  // namespace
