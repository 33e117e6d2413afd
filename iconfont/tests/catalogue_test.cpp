#include "iconfont/catalogue.h"

#include <gtest/gtest.h>

#include "iconfont/family_name.h"
#include "iconfont/tests/test_folder.h"

namespace iconfont {
namespace {

using tests::FixtureFont;
using tests::TestFolder;

struct LibraryTest {
  std::u16string library;
  bool font_awesome;
  bool material_icons;
};

TEST(Catalogue, LibraryTestsMatchWholeTextInExactCase) {
  const LibraryTest cases[] = {
      {u"Font Awesome", true, false},
      {u"FontAwesome", true, false},
      {u"font awesome", false, false},
      {u"Font Awesome ", false, false},
      {u"Font Awesome 5 Solid", false, false},
      {u"Material Icons", false, true},
      {u"Material icons", false, false},
      {u"Material", false, false},
      {u"", false, false},
  };
  for (const LibraryTest& test : cases) {
    EXPECT_EQ(IsFontAwesome(test.library), test.font_awesome) << platform::ToUtf8(test.library);
    EXPECT_EQ(IsMaterialIcons(test.library), test.material_icons) << platform::ToUtf8(test.library);
  }
}

// A library's display name and the family expected for it, which can differ widely: "Open Iconic"
// gives "Icons iconic".
struct FamilyTest {
  std::u16string library;
  std::u16string family;
};

TEST(FamilyName, CatalogueRowsAnswerWithoutLookingAtTheFolder) {
  // Every library folder holds a font of another family, which only a file lookup would find.
  TestFolder folder;
  const FamilyTest cases[] = {
      {u"Font Awesome", u"FontAwesome"},
      {u"Material Icons", u"Material Icons"},
      {u"Open Iconic", u"Icons iconic"},
      {u"Font Awesome 5 Solid", u"Font Awesome 5 Free Solid"},
      {u"Glyphicons Halflings", u"GLYPHICONS Halflings"},
      {u"Linea Basic Elaboration", u"linea-basic-elaboration-10"},
      {u"LineAwesome", u"LineAwesome"},
  };
  // With these files in place, a family taken from the folder would come out as "Adorio Fixture"
  // and fail the comparison below.
  for (const FamilyTest& test : cases) folder.CopyFile(FixtureFont(), platform::ToUtf8(test.library) + "/f.ttf");
  Folders folders{folder.Text(), {}};
  for (const FamilyTest& test : cases) {
    EXPECT_EQ(GetFamilyName(folders, test.library), test.family) << platform::ToUtf8(test.library);
  }
}

TEST(FamilyName, OtherLibrariesTakeTheFamilyOfTheirFontFile) {
  TestFolder folder;
  folder.CopyFile(FixtureFont(), "My Icons/icons.ttf");
  // Only display names are searched, in their exact case.
  folder.CopyFile(FixtureFont(), "FontAwesome/fa.ttf");
  // The file's own name plays no part in the expected family, which is the same for all three
  // libraries.
  folder.CopyFile(FixtureFont(), "ionicons/ionicons.ttf");
  Folders folders{folder.Text(), {}};
  EXPECT_EQ(GetFamilyName(folders, u"My Icons"), u"Adorio Fixture");
  // IsFontAwesome accepts this spelling, but the family look-up does not treat it as a catalogue
  // row and reads the file.
  EXPECT_EQ(GetFamilyName(folders, u"FontAwesome"), u"Adorio Fixture");
  EXPECT_EQ(GetFamilyName(folders, u"ionicons"), u"Adorio Fixture");
}

// Covers a font file that cannot be read as a font, a folder without a font, and libraries with no
// folder at all. The last two names show that spellings outside the catalogue's display names come
// back unchanged.
TEST(FamilyName, FallsBackToTheLibraryName) {
  TestFolder folder;
  folder.WriteFile("Broken/broken.ttf", "not a font");
  folder.WriteFile("No Font/map.json", "{}");
  Folders folders{folder.Text(), {}};
  for (std::u16string library : {u"Broken", u"No Font", u"Missing", u"FontAwesome", u"ionicons"}) {
    EXPECT_EQ(GetFamilyName(folders, library), library) << platform::ToUtf8(library);
  }
}

}  // namespace
}  // namespace iconfont
