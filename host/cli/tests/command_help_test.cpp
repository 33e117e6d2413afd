// What a new user finds from adorio-host help: every command, every
// property with the values it takes, every library and icon name.
#include <gtest/gtest.h>

#include "host/system/tests/host_fixture.h"

namespace {

TEST_F(HostCommands, HelpListsEveryCommandWithoutTheLibrary) {
  for (std::string asked : {"help", "--help", "-h", "--library /nowhere.pwx help"}) {
    Result help = Run(asked);
    EXPECT_EQ(help.status, 0) << asked << ": " << help.err;
    EXPECT_EQ(help.err, "") << asked;
    EXPECT_EQ(help.out.rfind("usage: adorio-host ", 0), 0u) << asked;
    for (const char* command :
         {"\n  help", "\n  properties", "\n  libraries", "\n  icons LIBRARY [FILTER]", "\n  new PROJECT",
          "\n  add PROJECT", "\n  set PROJECT ELEMENT", "\n  publish PROJECT OUTDIR",
          "\n  counts PROJECT SOURCE [--csv]", "--reset ELEMENT|--all", "--prune", "\n  demo"}) {
      EXPECT_NE(help.out.find(command), std::string::npos) << asked << ": " << command;
    }
  }
}

TEST_F(HostCommands, ErrorsAreOneLineAndOnlyUsageErrorsPointToHelp) {
  struct Case {
    std::string command;
    std::string err;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"frobnicate", "adorio-host: unknown command frobnicate (adorio-host help lists the commands)\n", 2},
           {"", "adorio-host: no command (adorio-host help lists the commands)\n", 2},
           {"show", "adorio-host: wrong number of operands for show (adorio-host help lists the commands)\n", 2},
           {"--library", "adorio-host: --library needs a value (adorio-host help lists the commands)\n", 2},
           {"show " + (dir_ / "missing.prj").string(),
            "adorio-host: cannot open the project " + (dir_ / "missing.prj").string() + ": it does not exist\n", 1},
       }) {
    Result result = Run(c.command);
    EXPECT_EQ(result.status, c.status) << c.command;
    EXPECT_EQ(result.err, c.err) << c.command;
    EXPECT_EQ(result.out, "") << c.command;
  }
}

TEST_F(HostCommands, PropertiesTellTypeUnitRangeDefaultAndMeaning) {
  Result properties = Run("properties");
  ASSERT_EQ(properties.status, 0) << properties.err;
  for (const char* entry :
       {"FontSize (number, points), default 10: size of the count and label text\n    1 to 1000\n",
        "IconColor (colour), default #FF0000: colour of the icon\n    #RRGGBB, #RGB, a CSS colour name",
        "Alignment (choice), default left: horizontal placement of the icon, count and label\n"
        "    left, center or right (or 0 to 2)\n",
        "Bold (boolean), default 0: bold count and label\n    0 or 1 (also false/true, no/yes, off/on)\n",
        "LikesText (text), default Likes: label after the count at rest\n    any text\n",
        "IconLibrary (text), default Font Awesome: ", "IconName (text), default heart: ",
        "Padding (number, pixels), default 0: ", "IconSize (number, pixels), default 24: ",
        "DisplayMode (number), default 1: ", "Bounds (rectangle, pixels), default below the last button: ",
        "ThankyouText (text), default Thank you!: ", "VotingText (text), default Voting...: ",
        "UnlikedText (text), default Unliked: ", "TextColor (colour), default #000000: ",
        "IconHoverColor (colour), default #FF0000: ", "FontName (text), default Arial: ",
        "Italic (boolean), default 0: ", "DatabaseFileName (text), default adorio_db.txt: "}) {
    EXPECT_NE(properties.out.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(properties.out.find("\nID ("), std::string::npos) << "the host's own number is not offered";
}

TEST_F(HostCommands, PropertiesTakeThePersonsFormsAndShowReadsBack) {
  Run("new " + project_);
  Run("add " + project_);
  struct Case {
    std::string assignment;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{{"IconColor=#0F8", "IconColor=#00FF88"},
                                         {"IconColor=rebeccapurple", "IconColor=#663399"},
                                         {"IconColor=RED", "IconColor=#FF0000"},
                                         {"IconColor=#a0b1c2", "IconColor=#A0B1C2"},
                                         {"IconColor=65280", "IconColor=#00FF00"},
                                         {"Alignment=Right", "Alignment=right"},
                                         {"Alignment=1", "Alignment=center"},
                                         {"Bold=true", "Bold=1"},
                                         {"Bold=off", "Bold=0"},
                                         {"Italic=YES", "Italic=1"},
                                         {"FontSize=1000", "FontSize=1000"},
                                         {"IconSize=0", "IconSize=0"},
                                         {"Bounds=-5,0,10,2", "Bounds=-5,0,10,2"}}) {
    Result set = Run("set " + project_ + " Adorio1 '" + c.assignment + "'");
    ASSERT_EQ(set.status, 0) << c.assignment << ": " << set.err;
    EXPECT_NE(Run("show " + project_ + " Adorio1").out.find(c.shown + "\n"), std::string::npos) << c.assignment;
  }
  Run("set " + project_ + " Adorio1 IconColor=#0F8 TextColor=navy");
  // The colour reference: red in the low byte.
  EXPECT_EQ(Run("record " + project_ + " Adorio1").out.substr(24, 24), "00 FF 88 00 FF 00 00 00\n");
  EXPECT_EQ(Run("record " + project_ + " Adorio1").out.substr(48, 12), "00 00 80 00 ");

  // Every shown value set again leaves the record byte for byte as it was.
  std::string record = Run("record " + project_ + " Adorio1").out;
  std::istringstream shown(Run("show " + project_ + " Adorio1").out);
  std::string all;
  for (std::string line; std::getline(shown, line);) {
    if (line.rfind("ID=", 0) != 0) all += " '" + line + "'";  // the host's own number is not set by hand
  }
  Result again = Run("set " + project_ + " Adorio1" + all);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Run("record " + project_ + " Adorio1").out, record);
}

TEST_F(HostCommands, LibrariesAndIconsAreListed) {
  Result libraries = Run("libraries");
  EXPECT_EQ(libraries.out,
            "Font Awesome\nFoundation Icons\nGlyphicons Halflings\nIonicons\nMaterial Icons\nOpen Iconic\n");
  EXPECT_EQ(Run("icons 'Font Awesome' heart").out, "heart\nheart-o\nheartbeat\n");
  EXPECT_EQ(Run("icons 'Material Icons' 'THUMB UP'").out, "thumb up\n");
  EXPECT_EQ(Run("icons 'Glyphicons Halflings' e00").out.substr(0, 15), "e001\ne002\ne003\n");
  Result ionicons = Run("icons Ionicons");
  EXPECT_NE(ionicons.out.find("\nthumbsup\n"), std::string::npos);
  Result unknown = Run("icons Ionicon");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("no icon library \"Ionicon\" in "), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("; nearest: Ionicons, "), std::string::npos) << unknown.err;
}

// A name that is not in the library is no error: the command succeeds, stores the name and warns
// on stderr.
TEST_F(HostCommands, UnknownIconNamesAreStoredWithAWarning) {
  Run("new " + project_);
  struct Case {
    std::string assignments;
    std::string warning;  // empty for none
  };
  // Each case adds one button, so the case's place in the list is the number in its warning;
  // inserting a case shifts the later ones. THUMBSUP passes in Ionicons while Heart is warned
  // about in Font Awesome, and an empty icon name gives no warning.
  for (const Case& c : std::vector<Case>{
           {"IconName=hart", "adorio-host: warning: Adorio1: no icon \"hart\" in Font Awesome; nearest: heart, "},
           {"'IconLibrary=Material Icon'", "adorio-host: warning: Adorio2: no icon library \"Material Icon\" in "},
           {"IconLibrary=Ionicons IconName=THUMBSUP", ""},
           {"IconName=Heart", "adorio-host: warning: Adorio4: no icon \"Heart\" in Font Awesome; nearest: heart"},
           {"IconName=", ""}}) {
    Result add = Run("add " + project_ + " " + c.assignments);
    EXPECT_EQ(add.status, 0) << c.assignments << ": " << add.err;
    if (c.warning.empty()) {
      EXPECT_EQ(add.err, "") << c.assignments;
    } else {
      EXPECT_EQ(add.err.rfind(c.warning, 0), 0u) << c.assignments << ": " << add.err;
    }
  }
  EXPECT_NE(Run("show " + project_ + " Adorio1").out.find("\nIconName=hart\n"), std::string::npos);
  // Adorio3 was added with Ionicons above, so the new name has to be looked up in the button's
  // stored library and not in the default one.
  Result set = Run("set " + project_ + " Adorio3 IconName=thumbsupp");
  EXPECT_NE(set.err.find("no icon \"thumbsupp\" in Ionicons; nearest: thumbsup"), std::string::npos) << set.err;
}

}  // namespace
