#include "colorpicker/color_picker.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <stdexcept>

#include "colorpicker/color_popup.h"
#include "colorpicker/theme_library.h"
#include "message_recorder.h"
#include "platform/window/wx_colour.h"

namespace colorpicker {
namespace {

constexpr int kTextColorId = 151;
// A COLORREF keeps red in its lowest byte and blue in its third: midnight blue, with red 0x19,
// green 0x19 and blue 0x70, is 0x701919.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kMidnightBlue = 0x701919;

class PickerTest : public WindowTest {
 protected:
  CColorPicker* AttachTo(const wxSize& template_size, const wxPoint& at = {10, 10}) {
    auto* button = new wxButton(window, kTextColorId, "Text", at, template_size);
    picker = CColorPicker::Attach(button);
    Pump();
    return picker;
  }
  // The popup is a child window of the picker. One that has reported its outcome may still be in
  // the child list until it is freed, so closed popups are passed over and the result is null as
  // soon as the choice is made.
  CColorPopup* OpenPopup() {
    for (wxWindow* child : picker->GetChildren())
      if (auto* popup = dynamic_cast<CColorPopup*>(child); popup && !popup->IsClosed()) return popup;
    return nullptr;
  }
  // A red picker, clicked with the real pointer; its popup once shown.
  CColorPopup* ClickOpenRedPicker() {
    AttachTo({80, 21});
    picker->SetColor(kRed);
    wxUIActionSimulator user;
    // The point (20, 10) is left of the arrow, which starts at x 61 in a picker 80 wide, so the
    // click also shows that the popup opens from the body of the button.
    user.MouseMove(picker->GetScreenRect().GetPosition() + wxPoint(20, 10));
    user.MouseClick();
    PumpUntil([&] { return OpenPopup() != nullptr; });
    return OpenPopup();
  }
  // What the picker's parent should get: the third field is the picker's control id, where the
  // popup's own messages carry 0.
  Message Sent(ColorMessage message, COLORREF color) const { return {message, color, kTextColorId}; }
  COLORREF SwatchPixel() { return platform::FromWxColour(ScreenPixel(picker, wxPoint(8, picker->GetSize().y / 2))); }
  // Until a window's first paint, GTK 3 paints only in the event loop.
  COLORREF PaintedSwatch(COLORREF expected) {
    PumpUntil([&] { return SwatchPixel() == expected; });
    // Read again after the wait, so that a swatch that did not take the colour shows its real
    // value in the caller's comparison.
    return SwatchPixel();
  }
  static COLORREF Face() { return platform::GetSysColor(platform::SysColor::ButtonFace); }

  CColorPicker* picker = nullptr;
};

TEST_F(PickerTest, AttachingSizesTheButtonToTheArrow) {
  struct Case {
    wxSize template_size;
    wxSize size;
  };
  // Edges of 2 and thumbs of 17: an arrow of 17, 21 high, at least 38 wide.
  const Case cases[] = {{{30, 12}, {38, 21}}, {{100, 30}, {100, 21}}, {{38, 21}, {38, 21}}};
  for (const Case& c : cases) {
    // The position stays and the height becomes 21 whether the template had 12 or 30; only a width
    // below 38 is raised.
    AttachTo(c.template_size);
    EXPECT_EQ(picker->GetRect(), wxRect(wxPoint(10, 10), c.size)) << c.template_size.x;
    EXPECT_EQ(picker->ArrowRect(), wxRect(c.size.x - 19, 2, 17, 17)) << c.template_size.x;
    EXPECT_EQ(window->FindWindow(kTextColorId), picker);
    EXPECT_EQ(picker->GetLabel(), "Text");
    // Without this the next round's FindWindow could find the old picker, which has the same id.
    picker->Destroy();
  }
}

TEST_F(PickerTest, SizingFollowsTheEdgeAndThumbMetrics) {
  struct Case {
    int cx, cy, hthumb, vthumb;
    wxSize size;
    wxRect arrow;
  };
  const Case cases[] = {
      {4, 4, 17, 17, {48, 28}, wxRect(24, 4, 20, 20)},  // five edges outgrow the thumb
      {2, 3, 17, 25, {54, 31}, wxRect(27, 3, 25, 25)},  // the taller thumb rules
  };
  for (const Case& c : cases) {
    platform::ScreenMetrics metrics = kClassicMetrics;
    metrics.cx_edge = c.cx;
    metrics.cy_edge = c.cy;
    metrics.cx_hthumb = c.hthumb;
    metrics.cy_vthumb = c.vthumb;
    platform::SetScreenMetrics(metrics);
    picker = new CColorPicker(window, kTextColorId, wxPoint(5, 5), wxSize(20, 50));
    EXPECT_EQ(picker->GetSize(), c.size) << c.cx << "," << c.cy;
    EXPECT_EQ(picker->ArrowRect(), c.arrow) << c.cx << "," << c.cy;
    picker->Destroy();
  }
}

TEST_F(PickerTest, ChoosingWithKeysTellsTheParentEachStep) {
  AttachTo({80, 21});
  picker->SetColor(kRed);
  SendKey(picker, WXK_SPACE);
  ASSERT_TRUE(OpenPopup());
  EXPECT_TRUE(picker->IsOpen());
  // Down from nothing reaches the custom box, which tracks the initial red; the second Down
  // reaches cell 0 and Right reaches cell 1.
  for (int key : {WXK_DOWN, WXK_DOWN, WXK_RIGHT}) SendKey(OpenPopup(), key);
  EXPECT_EQ(picker->GetColor(), kRed) << "browsing leaves the colour alone";
  SendKey(OpenPopup(), WXK_RETURN);
  // CLOSEUP comes before SELECT and already carries the chosen colour.
  EXPECT_EQ(window->messages,
            (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_TRACK, kRed),
                                  Sent(WMU_COLOR_TRACK, kBlack), Sent(WMU_COLOR_TRACK, kMidnightBlue),
                                  Sent(WMU_COLOR_CLOSEUP, kMidnightBlue), Sent(WMU_COLOR_SELECT, kMidnightBlue)}));
  EXPECT_EQ(picker->GetColor(), kMidnightBlue);
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(window->button_clicks, 0);
}

TEST_F(PickerTest, ChoosingWithTheMouse) {
  CColorPopup* popup = ClickOpenRedPicker();
  ASSERT_TRUE(popup);
  wxUIActionSimulator user;
  // GetBottomLeft is the last pixel row inside the picker, so one further down is the first row
  // below it.
  EXPECT_EQ(popup->GetPosition(), picker->GetScreenRect().GetBottomLeft() + wxPoint(0, 1));
  const wxRect cell = CellRect(1, popup->Metrics());
  user.MouseMove(popup->ClientToScreen(cell.GetPosition() + wxPoint(9, 9)));
  // The hover has to be reported, as the second message after DROPDOWN, before the click;
  // otherwise the click could arrive with nothing browsed.
  PumpUntil([&] { return window->messages.size() == 2; });
  user.MouseClick();
  PumpUntil([&] { return window->messages.size() == 4; });
  EXPECT_EQ(window->messages,
            (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_TRACK, kMidnightBlue),
                                  Sent(WMU_COLOR_CLOSEUP, kMidnightBlue), Sent(WMU_COLOR_SELECT, kMidnightBlue)}));
  EXPECT_EQ(picker->GetColor(), kMidnightBlue);
  EXPECT_EQ(window->button_clicks, 0);
}

TEST_F(PickerTest, ThePopupTakesTheKeyboard) {
  ASSERT_TRUE(ClickOpenRedPicker());
  wxUIActionSimulator user;
  for (int key : {WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_RETURN}) {
    // No target is named here: the key goes wherever the keyboard input goes, so the list below is
    // complete only if that is the popup.
    user.Char(key);
    Pump();
  }
  PumpUntil([&] { return window->messages.size() == 6; });
  EXPECT_EQ(window->messages,
            (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_TRACK, kRed),
                                  Sent(WMU_COLOR_TRACK, kBlack), Sent(WMU_COLOR_TRACK, kMidnightBlue),
                                  Sent(WMU_COLOR_CLOSEUP, kMidnightBlue), Sent(WMU_COLOR_SELECT, kMidnightBlue)}));
}

// The settings sheet runs modally; its grab must not keep pointer and keys
// from the popup, and Escape in the popup must not end the sheet.
TEST_F(PickerTest, InsideAModalDialog) {
  wxDialog dialog(window, wxID_ANY, "Adorio", wxPoint(0, 0), wxSize(300, 200));
  // In a wxDialog Escape acts as the button with wxID_CANCEL. This button makes an Escape that
  // slips past the popup visible, as it would end the dialog.
  new wxButton(&dialog, wxID_CANCEL, "Cancel", wxPoint(200, 150));
  picker = CColorPicker::Attach(new wxButton(&dialog, kTextColorId, "Text", wxPoint(10, 10), wxSize(80, 21)));
  picker->SetColor(kRed);
  std::vector<Message> messages;
  for (ColorMessage message : {WMU_COLOR_DROPDOWN, WMU_COLOR_TRACK, WMU_COLOR_CLOSEUP, WMU_COLOR_CANCEL})
    dialog.Bind(ColorMessageEventType(message), [&](wxCommandEvent& event) {
      messages.push_back({ColorMessageOf(event.GetEventType()), ColorMessageWParam(event), ColorMessageLParam(event)});
    });
  bool still_modal = false;
  // ShowModal does not return until the dialog ends, so the user's part has to run from a timer
  // inside the dialog's own event loop.
  wxTimer user_turn;
  user_turn.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxUIActionSimulator user;
    user.MouseMove(picker->GetScreenRect().GetPosition() + wxPoint(20, 10));
    user.MouseClick();
    PumpUntil([&] { return OpenPopup() != nullptr; });
    user.MouseMove(OpenPopup()->ClientToScreen(CellRect(1, OpenPopup()->Metrics()).GetPosition() + wxPoint(9, 9)));
    PumpUntil([&] { return messages.size() == 2; });
    user.Char(WXK_ESCAPE);
    PumpUntil([&] { return messages.size() == 4; });
    // Read before EndModal, which ends the modal state in any case.
    still_modal = dialog.IsModal();
    dialog.EndModal(wxID_OK);
  });
  user_turn.StartOnce(200);
  EXPECT_EQ(dialog.ShowModal(), wxID_OK) << "Escape ended the dialog, not the popup";
  EXPECT_TRUE(still_modal);
  EXPECT_EQ(messages, (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_TRACK, kMidnightBlue),
                                            Sent(WMU_COLOR_CLOSEUP, kRed), Sent(WMU_COLOR_CANCEL, kRed)}));
}

TEST_F(PickerTest, AClickOutsideThePopupCancels) {
  ASSERT_TRUE(ClickOpenRedPicker());
  wxUIActionSimulator user;
  user.MouseMove(window->ClientToScreen(wxPoint(500, 350)));
  user.MouseClick();
  // Waits for at least three messages, so that a surplus one is caught by the comparison. No TRACK
  // is expected, since a point outside the popup browses nothing.
  PumpUntil([&] { return window->messages.size() >= 3; });
  EXPECT_EQ(window->messages, (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_CLOSEUP, kRed),
                                                    Sent(WMU_COLOR_CANCEL, kRed)}));
  EXPECT_EQ(picker->GetColor(), kRed);
}

TEST_F(PickerTest, EscapeAndSwitchingAwayCancelWithTheColourAsItWas) {
  AttachTo({80, 21});
  picker->SetColor(kRed);
  for (bool escape : {true, false}) {
    window->messages.clear();
    SendKey(picker, WXK_RETURN);
    SendKey(OpenPopup(), WXK_DOWN);
    if (escape) {
      SendKey(OpenPopup(), WXK_ESCAPE);
    } else {
      wxActivateEvent leaving(wxEVT_ACTIVATE_APP, false);
      wxTheApp->ProcessEvent(leaving);
    }
    EXPECT_EQ(window->messages, (std::vector<Message>{Sent(WMU_COLOR_DROPDOWN, kRed), Sent(WMU_COLOR_TRACK, kRed),
                                                      Sent(WMU_COLOR_CLOSEUP, kRed), Sent(WMU_COLOR_CANCEL, kRed)}))
        << (escape ? "Escape" : "switch");
    EXPECT_EQ(picker->GetColor(), kRed);
    EXPECT_FALSE(picker->IsOpen());
    Pump();
  }
}

TEST_F(PickerTest, TheSwatchShowsTheColourAtOnce) {
  AttachTo({80, 21});
  picker->SetColor(kRed);
  EXPECT_EQ(PaintedSwatch(kRed), kRed);
  picker->SetColor(0xFF000000);
  // Read without pumping, which works only because the line above the colour change has waited for
  // the first paint.
  EXPECT_EQ(SwatchPixel(), Face()) << "at once; no colour shows the face";
  EXPECT_EQ(picker->GetColor(), 0xFF000000u);
}

TEST_F(PickerTest, ADisabledPickerShowsTheFaceAndDoesNotOpen) {
  AttachTo({80, 21});
  picker->SetColor(kRed);
  EXPECT_EQ(PaintedSwatch(kRed), kRed);
  picker->Disable();
  EXPECT_EQ(PaintedSwatch(Face()), Face());
  // Both ways of opening are tried, the key and then a press with its release; neither may send
  // even a DROPDOWN.
  SendKey(picker, WXK_SPACE);
  SendMouse(picker, wxEVT_LEFT_DOWN, {20, 10});
  SendMouse(picker, wxEVT_LEFT_UP, {20, 10});
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_TRUE(window->messages.empty());
  EXPECT_EQ(picker->GetColor(), kRed);
}

TEST_F(PickerTest, DataExchangeMovesTheColourBothWays) {
  AttachTo({80, 21});
  // Gets the first paint over with, so that the swatch can be read right after loading below.
  PaintedSwatch(Face());
  COLORREF value = 0x00336699;
  // With false the value goes into the control, with true the control's colour goes into the
  // value. The colour is changed in between, so the second call cannot pass by leaving value as it
  // was.
  DDX_ColorPicker(window, false, kTextColorId, value);
  EXPECT_EQ(picker->GetColor(), 0x00336699u);
  EXPECT_EQ(SwatchPixel(), 0x336699u) << "loading repaints at once";
  picker->SetColor(0xFF000000);
  DDX_ColorPicker(window, true, kTextColorId, value);
  EXPECT_EQ(value, 0xFF000000u);
  EXPECT_THROW(DDX_ColorPicker(window, true, 999, value), std::invalid_argument);
}

// Opening order matters here: COMBOBOX comes first and its handle is kept. COMBO then equals the
// first five letters of the kept list and gets the same handle.
TEST(ThemeLibrary, KeepsOneHandlePerWindowAndClassList) {
  CThemeLibrary theme;
  const platform::HTHEME combo = theme.Open(nullptr, u"COMBOBOX");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(theme.Open(nullptr, u"combobox"), combo) << "case aside, the same list";
  EXPECT_EQ(theme.Open(nullptr, u"COMBO"), combo) << "compared over the new list's length";
  EXPECT_EQ(theme.Open(nullptr, u"BUTTON"), nullptr) << "a class the renderer does not draw";
}

}  // namespace
}  // namespace colorpicker
