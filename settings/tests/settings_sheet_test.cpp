// The settings sheet opened through the button's own Properties, driven as a
// user drives it, and the button checked afterwards.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "extension/pagewright_extension.h"
#include "platform/window/window.h"
#include "settings/find_control.h"
#include "settings/icon_combobox.h"
#include "settings/properties.h"
#include "settings/settings_template.h"
#include "settings/tests/dialog_driver.h"
#include "settings/tests/font_library_fixture.h"
#include "settings/wx_text.h"

namespace settings::tests {
namespace {

// The sheet as the user sees it.
class Sheet {
 public:
  // Keeps a reference and no more, so a Sheet is usable only while its dialog exists; in Edit that
  // is the length of the `user` call.
  explicit Sheet(wxDialog& dialog) : dialog_(dialog) {}

  wxTextCtrl& Field(int id) const { return FindControl<wxTextCtrl>(dialog_, id); }
  wxChoice& List(int id) const { return FindControl<wxChoice>(dialog_, id); }
  CIconComboBox& IconNames() const { return FindControl<CIconComboBox>(dialog_, IDC_ICON_NAME); }

  std::string FieldText(int id) const { return Field(id).GetValue().utf8_string(); }
  std::string Selected(int id) const { return List(id).GetStringSelection().utf8_string(); }
  std::string SelectedIconName() const {
    return IconNames().wxItemContainerImmutable::GetStringSelection().utf8_string();
  }
  std::vector<std::string> Entries(int id) const {
    std::vector<std::string> entries;
    for (const wxString& entry : List(id).GetStrings()) entries.push_back(entry.utf8_string());
    return entries;
  }
  void ChooseEntry(int id, const std::string& text) const {
    int index = List(id).FindString(wxString::FromUTF8(text), true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    Choose(List(id), index);
  }
  void ChooseIconName(const std::string& text) const {
    int index = IconNames().FindString(wxString::FromUTF8(text), true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    Choose(IconNames(), index);
  }

  void Ok() const { Press(dialog_, wxID_OK); }
  void Cancel() const { Press(dialog_, wxID_CANCEL); }
  // Turns false once a button has ended the modal loop, so it tells within the `user` call whether
  // OK was accepted.
  bool IsOpen() const { return dialog_.IsModal(); }
  wxDialog& Dialog() const { return dialog_; }

 private:
  wxDialog& dialog_;
};

// Throws when no palette is open, because gtest's ASSERT macros work only in functions that return
// void.
wxWindow& OpenPopup(wxWindow& colour_button) {
  if (wxWindow* palette = OpenPalette(colour_button)) return *palette;
  throw std::logic_error("the colour button has no palette open");
}

// Every test starts with a new host window and a new button. It sets the button's members, lets
// Edit open the sheet, and reads the members afterwards; several tests open the sheet twice to see
// how a stored value is shown again.
class SettingsSheetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = new FontLibraryFixture(); }
  static void TearDownTestSuite() { delete library_; }

  void SetUp() override {
    host_window_ = new wxFrame(nullptr, wxID_ANY, "Host");
    host_window_->Show();
    button_.SetFontLibraryFolder(library_->Folder().c_str(), u"");
  }
  void TearDown() override { host_window_->Destroy(); }

  // Opens the button's settings with the host's window as the parent; `user`
  // acts once the sheet is on the screen and closes it. The texts of any
  // message boxes shown meanwhile are returned.
  std::vector<std::string> Edit(const std::function<void(const Sheet&)>& user) {
    // The driver must exist before Properties is called, since the sheet runs its modal loop
    // inside that call and `user` acts from within the loop. Checks written after Edit therefore
    // see the button as the closed sheet left it.
    DialogDriver driver([&](wxDialog& dialog) { user(Sheet(dialog)); });
    platform::Window host{host_window_};
    button_.Properties(&host);
    // Returned by value, so the texts are copied before the driver is destroyed.
    return driver.Messages();
  }

  static FontLibraryFixture* library_;
  wxFrame* host_window_ = nullptr;
  CPagewrightExtension button_;
};

FontLibraryFixture* SettingsSheetTest::library_ = nullptr;

TEST_F(SettingsSheetTest, OpensOnTheDefaultsWithTheFirstFieldFocused) {
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.Dialog().GetTitle(), "Adorio");
    EXPECT_EQ(sheet.FieldText(IDC_LIKES), "Likes");
    EXPECT_EQ(sheet.FieldText(IDC_THANKYOU), "Thank you!");
    EXPECT_EQ(sheet.FieldText(IDC_UNLIKED), "Unliked");
    EXPECT_EQ(sheet.FieldText(IDC_VOTING), "Voting...");
    EXPECT_EQ(sheet.Selected(IDC_FONT), "Arial");
    EXPECT_EQ(sheet.Selected(IDC_SIZE), "10");
    EXPECT_EQ(sheet.Selected(IDC_ALIGNMENT), "left");
    EXPECT_EQ(sheet.FieldText(IDC_PADDING), "0");
    EXPECT_EQ(sheet.FieldText(IDC_ICON_SIZE), "24");
    EXPECT_EQ(sheet.Selected(IDC_LIBRARY), "Font Awesome");
    EXPECT_EQ(sheet.SelectedIconName(), "heart");
    EXPECT_EQ(wxWindow::FindFocus(), &sheet.Field(IDC_LIKES));
    EXPECT_EQ(sheet.Dialog().FindWindow(wxID_APPLY), nullptr);
    EXPECT_NE(sheet.Dialog().FindWindow(wxID_HELP), nullptr);
    // The picture has to be taken before OK, while the sheet is still on the screen.
    SavePicture(sheet.Dialog(), ADORIO_SCREENSHOT_DIR "/settings-defaults.png");
    sheet.Ok();
  });
  // OK without any change must leave the button with the same defaults the sheet displayed.
  EXPECT_EQ(button_.LikesText, u"Likes");
  EXPECT_EQ(button_.FontName, u"Arial");
  EXPECT_EQ(button_.FontSize, 10);
  EXPECT_EQ(button_.IconName, u"heart");
  EXPECT_EQ(button_.IconLibrary, u"Font Awesome");
  EXPECT_EQ(button_.IconColor, 0x0000FFu);
  EXPECT_EQ(button_.TextColor, 0u);
  EXPECT_EQ(button_.IconSize, 24);
}

TEST_F(SettingsSheetTest, ASizeNotInTheListShowsNoneAndIsKept) {
  // With 17 missing from the list nothing is selected, and OK must not turn that empty selection
  // into a size. The second visit shows that a real choice does replace it.
  button_.FontSize = 17;
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.List(IDC_SIZE).GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(sheet.List(IDC_SIZE).GetCount(), 35u);
    sheet.Ok();
  });
  EXPECT_EQ(button_.FontSize, 17);
  Edit([](const Sheet& sheet) {
    sheet.ChooseEntry(IDC_SIZE, "160");
    sheet.Ok();
  });
  EXPECT_EQ(button_.FontSize, 160);
}

TEST_F(SettingsSheetTest, AFontNotInstalledShowsArialAndIsKeptUntilTheUserPicks) {
  // What the list shows and what the button stores differ here: Arial is merely displayed, and
  // accepting the sheet must not write it over the stored name.
  button_.FontName = u"No Such Font";
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.Selected(IDC_FONT), "Arial");
    sheet.Ok();
  });
  EXPECT_EQ(button_.FontName, u"No Such Font");
  Edit([](const Sheet& sheet) {
    sheet.ChooseEntry(IDC_FONT, "Adorio Glyphs");
    sheet.Ok();
  });
  EXPECT_EQ(button_.FontName, u"Adorio Glyphs");
}

// Neither the button's font nor Arial installed: the field still names the
// button's font, marked, and OK keeps it; picking the marked entry keeps it too.
TEST_F(SettingsSheetTest, WithoutArialTheFontFieldNamesTheFontAsNotInstalled) {
  WithoutTestFonts without;
  for (const char16_t* font : {u"Arial", u"No Such Font"}) {
    button_.FontName = font;
    const std::string name = platform::ToUtf8(font);
    Edit([&](const Sheet& sheet) {
      EXPECT_EQ(sheet.Selected(IDC_FONT), name + " (not installed)");
      SavePicture(sheet.Dialog(), ADORIO_SCREENSHOT_DIR "/settings-font-not-installed.png");
      sheet.ChooseEntry(IDC_FONT, name + " (not installed)");
      sheet.Ok();
    });
    EXPECT_EQ(button_.FontName, font);
  }
}

TEST_F(SettingsSheetTest, NoneEmptiesTheIconNameAndIsSelectedAgain) {
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.IconNames().GetString(0), "(none)");
    // The 636 names of Font Awesome come after the "(none)" entry, which takes index 0.
    EXPECT_EQ(sheet.IconNames().GetCount(), 1u + 636u);
    sheet.ChooseIconName("(none)");
    sheet.Ok();
  });
  // "(none)" is a label of the list and is stored as an empty name. The next visit turns the empty
  // name back into entry 0.
  EXPECT_EQ(button_.IconName, u"");
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.IconNames().GetSelection(), 0);
    sheet.ChooseIconName("heart-o");
    sheet.Ok();
  });
  EXPECT_EQ(button_.IconName, u"heart-o");
}

// Font Awesome comes first although the fixture has no folder for it. The plain file in the
// library folder must not appear either.
TEST_F(SettingsSheetTest, TheLibraryListOffersTheFoldersByTheirNames) {
  Edit([](const Sheet& sheet) {
    // "_private" is left out; "Linea.Basic" is offered without its extension.
    EXPECT_EQ(sheet.Entries(IDC_LIBRARY),
              (std::vector<std::string>{"Font Awesome", "Adorio Glyphs", "Linea", "Material Icons"}));
    sheet.Cancel();
  });
}

// A library folder named as the list's own first entry is offered once.
TEST_F(SettingsSheetTest, EachLibraryIsListedOnce) {
  iconfont::tests::TestFolder folder;
  for (const char* library : {"Font Awesome", "Ionicons", "font awesome.old"}) folder.MakeFolder(library);
  button_.SetFontLibraryFolder(folder.Text().c_str(), u"");
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.Entries(IDC_LIBRARY), (std::vector<std::string>{"Font Awesome", "Ionicons"}));
    sheet.Cancel();
  });
}

TEST_F(SettingsSheetTest, ChangingTheLibraryRefillsTheIconNames) {
  // Chosen because Font Awesome and the fixture's glyph map both have this name while Linea does
  // not, so the two changes of library below show both outcomes.
  button_.IconName = u"square";
  Edit([](const Sheet& sheet) {
    EXPECT_EQ(sheet.SelectedIconName(), "square");
    sheet.ChooseEntry(IDC_LIBRARY, "Adorio Glyphs");
    EXPECT_EQ(sheet.IconNames().GetString(0), "(none)");
    // The four glyphs of the map and "(none)".
    EXPECT_EQ(sheet.IconNames().GetCount(), 5u);
    EXPECT_EQ(sheet.SelectedIconName(), "square") << "the new library has a glyph of that name";
    SavePicture(sheet.Dialog(), ADORIO_SCREENSHOT_DIR "/settings-glyph-map.png");
    CIconComboBox& names = sheet.IconNames();
    // Eight pixels in from the right edge, at half height, is where the list's drop-down button
    // lies.
    Click(names, wxPoint(names.GetSize().x - 8, names.GetSize().y / 2));
    ASSERT_TRUE(names.IsPopupShown());
    // The open list is a window of its own and may reach outside the sheet, so the picture covers
    // the rectangle around both.
    SavePicture(sheet.Dialog().GetScreenRect().Union(names.GetPopupWindow()->GetScreenRect()),
                ADORIO_SCREENSHOT_DIR "/settings-glyph-map-open.png");
    names.Dismiss();
    sheet.ChooseEntry(IDC_LIBRARY, "Linea");
    // No map file: the 94 printable characters, none named "square".
    EXPECT_EQ(sheet.IconNames().GetCount(), 95u);
    EXPECT_EQ(sheet.IconNames().GetString(1), "a");
    EXPECT_EQ(sheet.SelectedIconName(), "(none)");
    sheet.Ok();
  });
  EXPECT_EQ(button_.IconLibrary, u"Linea");
  EXPECT_EQ(button_.IconName, u"square") << "only the user's choice of an icon changes it";
}

TEST_F(SettingsSheetTest, CancelAfterAChangeOfLibraryChangesNothing) {
  // A change of library refills the icon names while the sheet is still open. Cancel must leave
  // the button untouched by that as well as by the typed text and the chosen icon.
  Edit([](const Sheet& sheet) {
    TypeInto(sheet.Field(IDC_LIKES), "Hearts");
    sheet.ChooseEntry(IDC_LIBRARY, "Adorio Glyphs");
    sheet.ChooseIconName("diamond");
    sheet.Cancel();
  });
  EXPECT_EQ(button_.LikesText, u"Likes");
  EXPECT_EQ(button_.IconLibrary, u"Font Awesome");
  EXPECT_EQ(button_.IconName, u"heart");
}

TEST_F(SettingsSheetTest, TypedValuesAreTakenOnOk) {
  Edit([](const Sheet& sheet) {
    TypeInto(sheet.Field(IDC_LIKES), "Hearts");
    TypeInto(sheet.Field(IDC_PADDING), "150");
    TypeInto(sheet.Field(IDC_ICON_SIZE), "1200");
    sheet.ChooseEntry(IDC_ALIGNMENT, "right");
    sheet.Ok();
  });
  EXPECT_EQ(button_.LikesText, u"Hearts");
  EXPECT_EQ(button_.Padding, 150) << "the arrows' range does not bound what is typed";
  EXPECT_EQ(button_.IconSize, 1200);
  // "right" is stored as 2.
  EXPECT_EQ(button_.Alignment, 2);
}

TEST_F(SettingsSheetTest, TheArrowsStayWithinTheirRange) {
  // One below the upper limit: the first Up reaches 99 and the second has to stay there.
  button_.Padding = 98;
  Edit([](const Sheet& sheet) {
    PressKey(sheet.Field(IDC_PADDING), WXK_UP);
    EXPECT_EQ(sheet.FieldText(IDC_PADDING), "99");
    PressKey(sheet.Field(IDC_PADDING), WXK_UP);
    EXPECT_EQ(sheet.FieldText(IDC_PADDING), "99");
    TypeInto(sheet.Field(IDC_ICON_SIZE), "1500");
    // The typed 1500 is first brought down to the limit of 999 and then lowered by one, which
    // gives 998 and not 1499.
    PressKey(sheet.Field(IDC_ICON_SIZE), WXK_DOWN);
    EXPECT_EQ(sheet.FieldText(IDC_ICON_SIZE), "998");
    wxWindow& arrows = *sheet.Dialog().FindWindow(IDC_ICON_SIZE_SPIN);
    // Two pixels from the top lies in the upper arrow. The first click goes from 998 to 999 and
    // the second is held at the limit.
    Click(arrows, wxPoint(arrows.GetSize().x / 2, 2));
    Click(arrows, wxPoint(arrows.GetSize().x / 2, 2));
    EXPECT_EQ(sheet.FieldText(IDC_ICON_SIZE), "999");
    // Three pixels from the bottom lies in the lower arrow.
    Click(arrows, wxPoint(arrows.GetSize().x / 2, arrows.GetSize().y - 3));
    EXPECT_EQ(sheet.FieldText(IDC_ICON_SIZE), "998");
    sheet.Ok();
  });
  EXPECT_EQ(button_.Padding, 99);
  EXPECT_EQ(button_.IconSize, 998);
}

// The host's window is asked first to open the guide, even one that is not shown, as a command
// line host's is not; one that opens it keeps the page from opening it too.
TEST_F(SettingsSheetTest, HelpAsksTheHostsWindowToOpenTheGuide) {
  host_window_->Hide();
  std::vector<wxString> asked;
  // The handler does not call Skip, so the event counts as handled, and that is how the host's
  // window says it has opened the guide.
  host_window_->Bind(wxEVT_HELP, [&](wxHelpEvent& request) {
    EXPECT_EQ(request.GetOrigin(), wxHelpEvent::Origin_HelpButton);
    asked.push_back(request.GetString());
  });
  Edit([](const Sheet& sheet) {
    Press(sheet.Dialog(), wxID_HELP);
    // Asking for help must not close the sheet, so the test has to cancel it itself.
    EXPECT_TRUE(sheet.IsOpen());
    sheet.Cancel();
  });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].StartsWith("/")) << asked[0];
}

TEST_F(SettingsSheetTest, APaddingThatIsNoNumberKeepsTheSheetOpen) {
  std::vector<std::string> messages = Edit([](const Sheet& sheet) {
    TypeInto(sheet.Field(IDC_PADDING), "abc");
    // The message box is answered by the driver while this press is being handled, so the next
    // lines already see the sheet after the refusal, with the keyboard back in the faulty field.
    sheet.Ok();
    EXPECT_TRUE(sheet.IsOpen());
    EXPECT_EQ(wxWindow::FindFocus(), &sheet.Field(IDC_PADDING));
    TypeInto(sheet.Field(IDC_PADDING), "12");
    // The corrected number lets this OK through, which ends the modal loop and lets Edit return.
    sheet.Ok();
  });
  EXPECT_EQ(messages, std::vector<std::string>{"Please enter an integer."});
  EXPECT_EQ(button_.Padding, 12);
}

TEST_F(SettingsSheetTest, ABadNumberStillLetsTheLibraryChange) {
  std::vector<std::string> messages = Edit([](const Sheet& sheet) {
    TypeInto(sheet.Field(IDC_ICON_SIZE), "12px");
    // The icon size is still unreadable at this point. The message about it must not stop the icon
    // names from being refilled with the four glyphs and "(none)".
    sheet.ChooseEntry(IDC_LIBRARY, "Adorio Glyphs");
    EXPECT_EQ(sheet.IconNames().GetCount(), 5u);
    sheet.Cancel();
  });
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SettingsSheetTest, TheColourButtonsChooseFromThePaletteByKeys) {
  Edit([](const Sheet& sheet) {
    wxWindow& text_colour = *sheet.Dialog().FindWindow(IDC_TEXT_COLOR);
    PressKey(text_colour, WXK_SPACE);
    wxWindow& palette = OpenPopup(text_colour);
    // From no cell the arrows go to "More Colors...", from there to the first cell.
    for (int step = 0; step < 3; ++step) PressKey(WXK_RIGHT);
    SavePicture(sheet.Dialog().GetScreenRect().Union(palette.GetScreenRect()),
                ADORIO_SCREENSHOT_DIR "/settings-colour-popup.png");
    // Sent without a target, because the open palette holds the keyboard and not the button.
    PressKey(WXK_RETURN);
    wxWindow& hover_colour = *sheet.Dialog().FindWindow(IDC_HOVER_COLOR);
    PressKey(hover_colour, WXK_SPACE);
    // Serves as a check that the second palette did open; otherwise the Escape below could reach
    // the sheet instead.
    OpenPopup(hover_colour);
    PressKey(WXK_ESCAPE);
    sheet.Ok();
  });
  EXPECT_EQ(button_.TextColor, platform::RGB(0x19, 0x19, 0x70)) << "Midnight Blue, right of Black";
  EXPECT_EQ(button_.IconHoverColor, 0x0000FFu) << "Escape keeps the colour";
}

// Escape in an open list closes that list only; the sheet and its edits stay.
TEST_F(SettingsSheetTest, EscapeInTheOpenIconListClosesTheListOnly) {
  Edit([](const Sheet& sheet) {
    TypeInto(sheet.Field(IDC_LIKES), "Hearts");
    CIconComboBox& names = sheet.IconNames();
    Click(names, wxPoint(names.GetSize().x / 2, names.GetSize().y / 2));
    ASSERT_TRUE(names.IsPopupShown());
    PressKey(WXK_ESCAPE);
    EXPECT_FALSE(names.IsPopupShown());
    ASSERT_TRUE(sheet.IsOpen());
    sheet.Ok();
  });
  EXPECT_EQ(button_.LikesText, u"Hearts");
}

TEST_F(SettingsSheetTest, WithoutAFontLibraryFolderTheLibraryListIsDisabled) {
  // Replaces the folder that SetUp has given the button, before the sheet is opened.
  button_.SetFontLibraryFolder(u"", u"");
  Edit([](const Sheet& sheet) {
    EXPECT_FALSE(sheet.List(IDC_LIBRARY).IsEnabled());
    EXPECT_EQ(sheet.Entries(IDC_LIBRARY), std::vector<std::string>{"Font Awesome"});
    sheet.Cancel();
  });
}

}  // namespace
}  // namespace settings::tests
