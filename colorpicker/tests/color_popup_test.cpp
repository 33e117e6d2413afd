#include "colorpicker/color_popup.h"

// wx on GTK 3 shows the older colour selection dialog.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <optional>

#include "colorpicker/named_colors.h"
#include "message_recorder.h"

namespace colorpicker {
namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kMidnightBlue = 0x701919;

class PopupTest : public WindowTest {
 protected:
  CColorPopup* Open(COLORREF initial, const wxString& text = "More Colors...") {
    popup = CColorPopup::Open(window->ClientToScreen(wxPoint(20, 40)), initial, window, text);
    Pump();
    return popup.get();
  }
  // The centre of cell i in client coordinates.
  wxPoint CellCentre(int index) const {
    const wxRect cell = CellRect(index, popup->Metrics());
    return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
  }
  void PressKeys(std::initializer_list<int> keys) {
    for (int key : keys) SendKey(popup.get(), key);
  }
  // The call's parentheses keep the commas of the list together; a bare braced list would be split
  // into several arguments of EXPECT_EQ.
  std::vector<Message> Expect(std::initializer_list<Message> messages) { return messages; }
  // The popup has reported, its window went and the object freed itself.
  void ExpectFreed() {
    // The popup is not deleted inside the event that ended it but later, so the event loop has to
    // run before the check.
    Pump();
    EXPECT_FALSE(popup) << "the popup outlived its outcome";
  }

  // Becomes null by itself when the popup is deleted, so it can be tested after the popup is gone,
  // where a plain pointer would dangle.
  wxWeakRef<CColorPopup> popup;
};

TEST_F(PopupTest, OpensWithTheInitialColoursCellMarked) {
  struct Case {
    COLORREF initial;
    int chosen;
  };
  // Magenta is row 3, column 12, so 3 * 14 + 12 = 54, and Fuchsia, one step off, is 2 * 14 + 12 =
  // 40. A colour outside the palette marks the custom box.
  const Case cases[] = {{0xFF00FF, 54}, {0xFE00FE, 40}, {kBlack, 0}, {0x123456, kCustomBox}};
  for (const Case& c : cases) {
    Open(c.initial);
    EXPECT_EQ(popup->ChosenIndex(), c.chosen) << std::hex << c.initial;
    EXPECT_EQ(popup->HotIndex(), kNothing);
    EXPECT_TRUE(popup->IsShown());
    SendKey(popup.get(), WXK_ESCAPE);
    ExpectFreed();
  }
}

TEST_F(PopupTest, ChoosingWithTheMouseReportsEveryBrowsedCellThenTheChoice) {
  Open(kRed);
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(0));
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(0) + wxPoint(2, 2));  // same cell: no report
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(1));
  // The release is over the cell already browsed, so it adds the choice but no further TRACK.
  SendMouse(popup.get(), wxEVT_LEFT_UP, CellCentre(1));
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kBlack, 0},
                                      {WMU_COLOR_TRACK, kMidnightBlue, 0},
                                      {WMU_COLOR_SELECT, kMidnightBlue, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, ChoosingWithKeysWalksThroughTheCustomBox) {
  Open(kRed);
  // The first arrow key goes to the custom box whatever its direction; only the second enters the
  // grid, at cell 0.
  PressKeys({WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_RETURN});
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kRed, 0},  // the custom box shows the initial colour
                                      {WMU_COLOR_TRACK, kBlack, 0},
                                      {WMU_COLOR_TRACK, kMidnightBlue, 0},
                                      {WMU_COLOR_SELECT, kMidnightBlue, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, SpaceChoosesLikeEnter) {
  Open(kRed);
  PressKeys({WXK_UP, WXK_UP, WXK_SPACE});  // the custom box, then the last cell
  EXPECT_EQ(window->messages.back(), (Message{WMU_COLOR_SELECT, NamedColors[139].color, 0}));
  ExpectFreed();
}

TEST_F(PopupTest, EnterBeforeAnyBrowsingChoosesTheInitialColour) {
  Open(kRed);
  // Nothing has been browsed, so the result is still the initial colour; it counts as a choice and
  // not as a cancel.
  SendKey(popup.get(), WXK_RETURN);
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_SELECT, kRed, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, EscapeCancelsWithTheInitialColour) {
  Open(kRed);
  PressKeys({WXK_DOWN, WXK_DOWN, WXK_ESCAPE});
  EXPECT_EQ(window->messages,
            Expect({{WMU_COLOR_TRACK, kRed, 0}, {WMU_COLOR_TRACK, kBlack, 0}, {WMU_COLOR_CANCEL, kRed, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, AReleaseOutsideCancels) {
  Open(kRed);
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(1));
  // Far enough out to be off the grid for PositionAt too: at margin 2 and cells of 18, -42 / 18
  // gives row -2. A cell browsed earlier does not save the choice.
  SendMouse(popup.get(), wxEVT_LEFT_UP, wxPoint(-40, -40));
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kMidnightBlue, 0}, {WMU_COLOR_CANCEL, kRed, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, AReleaseInsideOverNoCellChoosesTheLastBrowsedCell) {
  Open(kRed);
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(1));
  // At margin 2 this point is inside the window but left of and above the first drawn cell. No
  // motion is sent there, so cell 1 is still the one browsed last.
  SendMouse(popup.get(), wxEVT_LEFT_UP, wxPoint(1, 1));
  EXPECT_EQ(window->messages.back(), (Message{WMU_COLOR_SELECT, kMidnightBlue, 0}));
  ExpectFreed();
}

TEST_F(PopupTest, SwitchingToAnotherApplicationCancels) {
  Open(kRed);
  // Coming back to the application must change nothing; only the event with false cancels.
  wxActivateEvent coming_back(wxEVT_ACTIVATE_APP, true);
  wxTheApp->ProcessEvent(coming_back);
  EXPECT_TRUE(window->messages.empty());
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(0));
  wxActivateEvent leaving(wxEVT_ACTIVATE_APP, false);
  wxTheApp->ProcessEvent(leaving);
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kBlack, 0}, {WMU_COLOR_CANCEL, kRed, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, ArrowKeysWrapAtTheGridsEnds) {
  struct Case {
    std::initializer_list<int> keys;
    int hot;
  };
  const Case cases[] = {
      {{WXK_LEFT}, kCustomBox},                               // from nothing
      {{WXK_UP, WXK_UP}, 139},                                // Up from the custom box
      {{WXK_UP, WXK_LEFT}, 139},                              // Left from the custom box
      {{WXK_DOWN, WXK_DOWN, WXK_LEFT}, kCustomBox},           // Left on cell 0
      {{WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_UP}, kCustomBox},  // Up on row 0
      {{WXK_UP, WXK_RIGHT}, 0},                               // Right from the custom box
      {{WXK_DOWN, WXK_LEFT, WXK_LEFT}, 138},                  // Left from the custom box, then on
  };
  for (const Case& c : cases) {
    Open(kRed);
    PressKeys(c.keys);
    EXPECT_EQ(popup->HotIndex(), c.hot);
    SendKey(popup.get(), WXK_ESCAPE);
    ExpectFreed();
  }
}

TEST_F(PopupTest, PointingAtTheCustomBoxKeepsTheLastBrowsedColour) {
  Open(kRed);
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(5));
  const wxRect box = popup->CustomBox();
  SendMouse(popup.get(), wxEVT_MOTION, box.GetPosition() + wxPoint(box.width / 2, box.height / 2));
  EXPECT_EQ(popup->HotIndex(), kCustomBox);
  // Two values part here: the box reports the initial red for preview, while the result keeps the
  // colour of cell 5.
  EXPECT_EQ(window->messages.back(), (Message{WMU_COLOR_TRACK, kRed, 0}));
  EXPECT_EQ(popup->ResultColor(), NamedColors[5].color);
  SendKey(popup.get(), WXK_ESCAPE);
  ExpectFreed();
}

TEST_F(PopupTest, EachCellIsNamedInItsToolTip) {
  Open(kRed);
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(54));
  // Magenta and Fuchsia are the same colour in CSS, so this pair shows that the name follows the
  // cell and not a lookup by CSS value.
  EXPECT_EQ(popup->GetToolTipText(), "Magenta");
  SendMouse(popup.get(), wxEVT_MOTION, CellCentre(40));
  EXPECT_EQ(popup->GetToolTipText(), "Fuchsia");
  SendMouse(popup.get(), wxEVT_MOTION, popup->CustomBox().GetPosition() + wxPoint(20, 10));
  EXPECT_EQ(popup->GetToolTipText(), "") << "the custom box has none";
  SendKey(popup.get(), WXK_ESCAPE);
  ExpectFreed();
}

TEST_F(PopupTest, GridGeometryFollowsTheScreenResolution) {
  struct Case {
    int dpi;
    int width;       // 14 cells and two margins
    wxRect cell15;   // row 1, column 1
    int custom_top;  // 10 rows and two margins
  };
  // At 120 dpi the scale is 1.25: cells are 22.5 rounded to 23 and the margin 2.5 rounded to 3.
  // That gives a width of 14 * 23 + 6 = 328, cell 15 at 23 + 3 = 26 and the custom box at 10 * 23
  // + 6 = 236. The widths hold as long as the text is narrower than the grid.
  const Case cases[] = {
      {96, 256, wxRect(20, 20, 18, 18), 184},
      {120, 328, wxRect(26, 26, 23, 23), 236},
      {144, 384, wxRect(30, 30, 27, 27), 276},
      {192, 512, wxRect(40, 40, 36, 36), 368},
  };
  for (const Case& c : cases) {
    platform::ScreenMetrics metrics = kClassicMetrics;
    metrics.dpi_x = metrics.dpi_y = c.dpi;
    // Set before Open, since the popup is checked as it was laid out on opening.
    platform::SetScreenMetrics(metrics);
    Open(kRed);
    EXPECT_EQ(popup->GetSize().x, c.width) << c.dpi;
    EXPECT_EQ(CellRect(15, popup->Metrics()), c.cell15) << c.dpi;
    EXPECT_EQ(popup->CustomBox().y, c.custom_top) << c.dpi;
    EXPECT_EQ(popup->GetPosition(), window->ClientToScreen(wxPoint(20, 40))) << c.dpi;
    SendKey(popup.get(), WXK_ESCAPE);
    ExpectFreed();
  }
}

// Answers the colour dialog the popup opens, once it is up.
class DialogAnswer : public wxTimer {
 public:
  // Must be created before the key that opens the dialog, because the test's own code stands still
  // from then on. The meanwhile function runs while the dialog is up and unanswered.
  DialogAnswer(int response, COLORREF color, std::function<void()> meanwhile = {})
      : response_(response), color_(color), meanwhile_(std::move(meanwhile)) {
    StartOnce(300);
  }
  void Notify() override {
    GtkWidget* dialog = ShownColourDialog();
    if (!dialog) {
      // The timer fires once per start, so it is started again until the dialog is visible.
      StartOnce(100);
      return;
    }
    shown = true;
    if (meanwhile_) meanwhile_();
    // GDK wants each part from 0 to 1: 0x336699 has red 0x99, or 153, which becomes 0.6, with
    // green 0.4 and blue 0.2.
    const GdkRGBA rgba{platform::GetRValue(color_) / 255.0, platform::GetGValue(color_) / 255.0,
                       platform::GetBValue(color_) / 255.0, 1.0};
    GtkWidget* selection = gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(dialog));
    gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
    gtk_dialog_response(GTK_DIALOG(dialog), response_);
  }
  // wx keeps the desktop's colour dialog out of its own window list.
  static GtkWidget* ShownColourDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = windows; item; item = item->next)
      if (GTK_IS_COLOR_SELECTION_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
        found = GTK_WIDGET(item->data);
    // Frees only the list; the windows in it belong to GTK, so the widget found stays valid.
    g_list_free(windows);
    return found;
  }
  bool shown = false;

 private:
  int response_;
  COLORREF color_;
  std::function<void()> meanwhile_;
};

TEST_F(PopupTest, TheCustomBoxOpensTheColourDialog) {
  constexpr COLORREF kPicked = 0x336699;
  Open(kRed);
  DialogAnswer answer(GTK_RESPONSE_OK, kPicked);
  PressKeys({WXK_UP, WXK_RETURN});
  EXPECT_TRUE(answer.shown);
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kRed, 0}, {WMU_COLOR_SELECT, kPicked, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, CancellingTheColourDialogCancelsTheChoice) {
  Open(kRed);
  DialogAnswer answer(GTK_RESPONSE_CANCEL, 0x336699);
  PressKeys({WXK_UP, WXK_RETURN});
  // The dialog was given another colour before it was cancelled, yet the popup reports the initial
  // one.
  EXPECT_EQ(window->messages, Expect({{WMU_COLOR_TRACK, kRed, 0}, {WMU_COLOR_CANCEL, kRed, 0}}));
  ExpectFreed();
}

TEST_F(PopupTest, SwitchingAwayDuringTheDialogCancelsAtOnceYetTheDialogStillChooses) {
  constexpr COLORREF kPicked = 0x336699;
  Open(kRed);
  std::vector<Message> at_switch;
  bool alive_after_switch = false;
  // Empty until the dialog is up, then kept to the end of the test, so that the switch happens
  // during the dialog.
  std::optional<OtherApplication> other;
  DialogAnswer answer(GTK_RESPONSE_OK, kPicked, [&] {
    // A window manager gives the dialog the focus; then the user leaves it.
    GtkWidget* dialog = DialogAnswer::ShownColourDialog();
    gtk_window_present(GTK_WINDOW(dialog));
    // The dialog can lose the focus only after it has had it, so the other application must wait
    // for this.
    PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(dialog)); });
    other.emplace();
    PumpUntil([&] { return window->messages.size() == 2; });
    // Copied now, because the choice made later adds to the same list. At this moment the owner
    // has been told of the cancel while the popup is still open behind its dialog.
    at_switch = window->messages;
    alive_after_switch = popup && !popup->IsClosed();
  });
  PressKeys({WXK_UP, WXK_RETURN});
  EXPECT_EQ(at_switch, Expect({{WMU_COLOR_TRACK, kRed, 0}, {WMU_COLOR_CANCEL, kRed, 0}}));
  EXPECT_TRUE(alive_after_switch);
  // The owner therefore gets a SELECT after the CANCEL and has to cope with that order.
  EXPECT_EQ(window->messages.back(), (Message{WMU_COLOR_SELECT, kPicked, 0}));
  ExpectFreed();
}

}  // namespace
}  // namespace colorpicker
