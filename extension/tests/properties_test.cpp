#include <gtest/gtest.h>

#include "extension/pagewright_extension.h"

namespace {

using platform::CStringArray;

TEST(Properties, FreshObjectHoldsTheDefaults) {
  CPagewrightExtension o;
  EXPECT_EQ(o.DatabaseFileName, u"adorio_db.txt");
  EXPECT_EQ(o.LikesText, u"Likes");
  EXPECT_EQ(o.VotingText, u"Voting...");
  EXPECT_EQ(o.ThankyouText, u"Thank you!");
  EXPECT_EQ(o.UnlikedText, u"Unliked");
  EXPECT_EQ(o.IconColor, 255u);
  EXPECT_EQ(o.IconHoverColor, 255u);
  EXPECT_EQ(o.TextColor, 0u);
  EXPECT_EQ(o.IconName, u"heart");
  EXPECT_EQ(o.FontName, u"Arial");
  EXPECT_EQ(o.FontSize, 10);
  EXPECT_EQ(o.Bold, 0);
  EXPECT_EQ(o.Italic, 0);
  EXPECT_EQ(o.IconSize, 24);
  EXPECT_EQ(o.Alignment, 0);
  EXPECT_EQ(o.Padding, 0);
  EXPECT_EQ(o.DisplayMode, 1);
  EXPECT_EQ(o.IconLibrary, u"Font Awesome");
  EXPECT_EQ(o.BreakpointIndex, -1);
  EXPECT_TRUE(o.PublishFolders.IsEmpty());
  EXPECT_TRUE(o.RootFolder.empty() && o.SharedFolder.empty());
  EXPECT_TRUE(o.FontLibraryFolder.empty() && o.FontAwesomeFolder.empty());
  EXPECT_TRUE(o.ExtraValues.IsEmpty() && o.GlyphCache.IsEmpty());
  // The four edges joined by OR give 0 only if each of them is 0.
  EXPECT_EQ(o.Bounds.left | o.Bounds.top | o.Bounds.right | o.Bounds.bottom, 0);
}

// Splits the members in two: ID and the font folders are set by the host and survive, while the
// edited text and size return to "Likes" and 10.
TEST(Properties, SetDefaultsKeepsHostGivenMembers) {
  CPagewrightExtension o;
  o.SetID(9);
  o.SetFontLibraryFolder(u"/lib/", u"/fa/");
  o.LikesText = u"changed";
  o.FontSize = 99;
  o.SetDefaults();
  EXPECT_EQ(o.ID, 9);
  EXPECT_EQ(o.FontLibraryFolder, u"/lib/");
  EXPECT_EQ(o.FontAwesomeFolder, u"/fa/");
  EXPECT_EQ(o.LikesText, u"Likes");
  EXPECT_EQ(o.FontSize, 10);
}

TEST(Properties, StoreAndReportOperations) {
  CPagewrightExtension o;
  platform::RECT rect{1, 2, 30, 40};
  o.Move(&rect);
  EXPECT_EQ(o.Bounds.right, 30);
  o.SetRootFolder(u"/root");
  o.SetSharedFolder(u"/shared");
  EXPECT_EQ(o.GetSharedFolder(), u"/shared");
  o.LoadBreakpointData(4, 8);
  EXPECT_EQ(o.BreakpointIndex, 4);
  // There is a single asset, so the index plays no part: the name set under 5 comes back for -1
  // and for 3.
  o.SetAssetFileName(5, u"other.txt");
  EXPECT_EQ(o.GetAssetFileName(-1), u"other.txt");
  EXPECT_EQ(o.GetAssetFileName(3), u"other.txt");
  EXPECT_EQ(o.GetAssetCount(), 1);
  EXPECT_EQ(o.GetVersion(), 11);
  EXPECT_EQ(o.GetTheme(), u"");
  EXPECT_EQ(o.GetFontLibrary(), u"");
}

TEST(Properties, MinimumSizeIsTheIconSize) {
  CPagewrightExtension o;
  int width = 0, height = 0;
  o.GetMinimumSize(width, height);
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 24);
}

TEST(Properties, DisplayModeOneIsReportedAsThree) {
  CPagewrightExtension o;
  // Only 1 is translated. A stored 3 is also reported as 3, so the stored value cannot be told
  // from the reported one.
  for (auto [stored, reported] : {std::pair{1, 3}, {0, 0}, {2, 2}, {3, 3}, {7, 7}}) {
    o.DisplayMode = stored;
    EXPECT_EQ(o.GetDisplayMode(), reported) << stored;
  }
}

TEST(Properties, PublishRootFallsBackOnlyWhenRootIsEmpty) {
  CPagewrightExtension o;
  EXPECT_EQ(o.GetPublishRoot(u"C:\\fallback\\"), u"C:\\fallback\\");
  o.SetRootFolder(u"/root");
  EXPECT_EQ(o.GetPublishRoot(u"C:\\fallback\\"), u"/root");
}

TEST(Properties, PublishFoldersAreReplacedNeverAppended) {
  CPagewrightExtension o;
  CStringArray two;
  two.Add(u"js|scripts");
  two.Add(u"css|styles");
  o.SetPublishFolders(two);
  // Passing the same two entries twice must leave two, not four.
  o.SetPublishFolders(two);
  EXPECT_EQ(o.PublishFolders.GetSize(), 2);
  CStringArray none;
  o.SetPublishFolders(none);
  EXPECT_TRUE(o.PublishFolders.IsEmpty());
}

TEST(Properties, IncludeFontsAddsTheFontOnceComparingCase) {
  CPagewrightExtension o;
  CStringArray fonts;
  o.IncludeFonts(fonts);
  ASSERT_EQ(fonts.GetSize(), 1);
  EXPECT_EQ(fonts.GetAt(0), u"Arial");
  o.IncludeFonts(fonts);
  EXPECT_EQ(fonts.GetSize(), 1);

  CStringArray lower;
  lower.Add(u"Verdana");
  lower.Add(u"arial");
  // "arial" does not count as "Arial", so the font is added as a third entry, after the existing
  // ones.
  o.IncludeFonts(lower);
  ASSERT_EQ(lower.GetSize(), 3);
  EXPECT_EQ(lower.GetAt(2), u"Arial");
}

TEST(Properties, GroupedOperationsIgnoreTheirArguments) {
  CPagewrightExtension o;
  CStringArray resources;
  resources.Add(u"x.png");
  o.IncludeResource(resources);
  o.SetSiteStructure(u"structure");
  o.SetStyleSheet(u"body{}");
  o.SetURL(1, u"https://example.com");
  o.SetUniqueName(u"name");
  EXPECT_EQ(resources.GetSize(), 1);
  for (const auto& text :
       {o.GetBeginOfBodyHTML(), o.GetBkColor(), o.GetBkImage(), o.GetBreakPointCSS(1, 2, 3, 4), o.GetEndOfBodyHTML(),
        o.GetStartofPageHTML(), o.GetURL(0), o.GetUniqueName(), o.GetDocumentReadyScript()}) {
    EXPECT_EQ(text, u"");
  }
  EXPECT_EQ(o.GetURLCount(), 0);
  EXPECT_EQ(o.IncludePngFix(), 0);
  EXPECT_EQ(o.UseDIV(), 1);
  EXPECT_EQ(o.GetUniqueName(), u"");
}

// The entry for js decides the folder in the script's address. Matching works although the host's
// entry is in capitals, because the stored entry itself is lower-cased, as the last check shows.
TEST(Properties, HeadBlockFollowsThePublishTable) {
  CPagewrightExtension o;
  CStringArray folders;
  folders.Add(u"JS|SCRIPTS");
  o.SetPublishFolders(folders);
  platform::Text head = o.GetHeaderHtml();
  // Compares only the first line of the head block, up to its line break.
  EXPECT_EQ(head.substr(0, head.find(u"\r\n")),
            u"<script type=\"text/javascript\" src=\"scripts/adorio.min.js\"></script>");
  EXPECT_EQ(o.PublishFolders.GetAt(0), u"js|scripts");
}

TEST(Properties, MarkupIgnoresItsArgument) {
  CPagewrightExtension o;
  EXPECT_EQ(o.GetHtml(u"one"), o.GetHtml(u"two"));
  // Null is accepted because the argument is not read.
  platform::Text html = o.GetHtml(nullptr);
  // First and last position agree when the placeholder stands no more than once in the markup.
  EXPECT_EQ(html.find(u"$ID$"), html.rfind(u"$ID$"));
}

}  // namespace
