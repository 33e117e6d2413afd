// The designer driven by real key presses and mouse moves on its virtual
// display (XTest, through wxUIActionSimulator), as a user drives it; then
// the saved project is read back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/designer/counts_window.h"
#include "host/designer/designer_frame.h"
#include "host/designer/page_canvas.h"
#include "host/designer/page_picture.h"
#include "host/designer/tests/answer_dialogs.h"
#include "host/system/tests/host_fixture.h"
#include "platform/application_fonts.h"

namespace host {
namespace {

std::vector<int> Edges(const platform::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class DesignerInput : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    // SetActiveTarget hands back the previous target, which the caller then owns. With the log on
    // stderr, a logged error does not open a message window that would hold up the test.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Set before the first window opens, so that settings go below the test's folder and not into
    // the user's own; RemembersTheProjectsOpenedLast reads them there.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    static const int fonts = platform::AddApplicationFonts(ADORIO_FONTLIB);
    (void)fonts;
    frame_ = Open(project_);
  }
  void TearDown() override {
    // Destroy, unlike Close, sends no close event that a window with changes could answer with a
    // question or a veto.
    for (DesignerFrame* frame : frames_) frame->Destroy();
    Settle();
    HostCommands::TearDown();
  }

  DesignerFrame* Open(const std::string& path) {
    std::optional<Project> project;
    if (std::filesystem::exists(path)) project = LoadProject(path);
    auto* frame = new DesignerFrame(session_, path, std::move(project));
    frame->SetPosition(wxPoint(0, 0));
    frame->Show();
    frames_.push_back(frame);
    Settle();
    Focus(frame);
    return frame;
  }

  // Lets the display deliver what was sent and the windows answer it.
  static void Settle() {
    // Input comes back from the display some time after it was sent, so one yield could find
    // nothing yet. Eight rounds of 15 ms give it about 120 ms.
    for (int i = 0; i < 8; ++i) {
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }

  // The pointer over the page, so that the display gives that window the keys.
  void Focus(DesignerFrame* frame) {
    // (600, 400) lies clear of the column from x 20 to 220 where new buttons land.
    sim_.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(600, 400)));
    Settle();
    frame->Raise();
    frame->Canvas()->SetFocus();
    Settle();
  }

  // A point of the page, as the screen shows it at the canvas's zoom.
  wxPoint Screen(DesignerFrame* frame, int x, int y) const {
    PageCanvas* canvas = frame->Canvas();
    // Zoom first, then scroll, then the window's place on the screen: at zoom 2 the page point
    // (100, 100) becomes (200, 200) before the scroll offset is taken off.
    const wxPoint scrolled = canvas->CalcScrolledPosition(
        wxPoint(static_cast<int>(x * canvas->Zoom()), static_cast<int>(y * canvas->Zoom())));
    return canvas->ClientToScreen(scrolled);
  }

  // The modifiers go down once the pointer has arrived and come up after the click was handled, so
  // the click itself carries them.
  void Click(int x, int y, int modifiers = wxMOD_NONE, DesignerFrame* frame = nullptr) {
    frame = frame ? frame : frame_;
    sim_.MouseMove(Screen(frame, x, y));
    Settle();
    Hold(modifiers, true);
    sim_.MouseClick();
    Settle();
    Hold(modifiers, false);
  }

  void Drag(int x, int y, int to_x, int to_y, int modifiers = wxMOD_NONE) {
    sim_.MouseMove(Screen(frame_, x, y));
    Settle();
    Hold(modifiers, true);
    sim_.MouseDown();
    Settle();
    // A stop halfway gives the canvas two moves with the button down: a drag from (100, 100) to
    // (150, 130) passes through (125, 115).
    sim_.MouseMove(Screen(frame_, (x + to_x) / 2, (y + to_y) / 2));
    Settle();
    sim_.MouseMove(Screen(frame_, to_x, to_y));
    Settle();
    sim_.MouseUp();
    Settle();
    Hold(modifiers, false);
  }

  void Hold(int modifiers, bool down) {
    for (auto [flag, key] : {std::pair{wxMOD_SHIFT, WXK_SHIFT}, {wxMOD_CONTROL, WXK_CONTROL}, {wxMOD_ALT, WXK_ALT}}) {
      if (!(modifiers & flag)) continue;
      if (down) {
        sim_.KeyDown(key);
      } else {
        sim_.KeyUp(key);
      }
    }
    Settle();
  }

  void Key(int code, int modifiers = wxMOD_NONE) {
    sim_.Char(code, modifiers);
    Settle();
  }

  std::vector<std::vector<int>> Placed(DesignerFrame* frame = nullptr) const {
    std::vector<std::vector<int>> all;
    for (const auto& button : (frame ? frame : frame_)->Document().Buttons())
      all.push_back(Edges(button.placed.bounds));
    return all;
  }

  // With ADORIO_SCREENSHOTS set, the screen as PNG into that folder, to be looked at.
  static void Screenshot(const std::string& name) {
    const char* folder = std::getenv("ADORIO_SCREENSHOTS");
    if (!folder) return;
    Settle();
    const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Answers each modal dialog with OK; with ADORIO_SCREENSHOTS set it is shown
  // first, photographed as `shot` and closed with Return, as a user closes it.
  class Shown : public wxModalDialogHook {
   public:
    Shown(DesignerInput& test, std::string shot) : test_(test), shot_(std::move(shot)) { Register(); }
    ~Shown() override { Unregister(); }
    std::vector<wxString> messages;

   protected:
    int Enter(wxDialog* dialog) override {
      if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(message->GetMessage());
      if (!std::getenv("ADORIO_SCREENSHOTS")) return wxID_OK;
      wxTheApp->CallAfter([this] {
        Screenshot(shot_);
        test_.sim_.Char(WXK_RETURN);
      });
      return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

   private:
    DesignerInput& test_;
    std::string shot_;
  };

  // Right-clicks the page at the point and chooses the menu's item by its key
  // once the pointer went to `then`, as it does on its way to the item.
  void ChooseFromMenu(int x, int y, int item_key, wxPoint then) {
    sim_.MouseMove(Screen(frame_, x, y));
    Settle();
    wxTheApp->CallAfter([this, item_key, then] {  // runs while the menu is open
      Settle();
      sim_.MouseMove(Screen(frame_, then.x, then.y));
      Settle();
      sim_.Char(item_key);
    });
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    Settle();
    Settle();
  }

  bool Marked(DesignerFrame* frame = nullptr) const { return (frame ? frame : frame_)->GetTitle().Contains("*"); }

  ExtensionLibrary library_{ADORIO_LIBRARY};
  HostSession session_{library_,
                       {std::string(ADORIO_FONTLIB) + "/libraries", std::string(ADORIO_FONTLIB) + "/fontawesome"}};
  wxUIActionSimulator sim_;
  DesignerFrame* frame_ = nullptr;
  std::vector<DesignerFrame*> frames_;
};

TEST_F(DesignerInput, UndoAndRedoEveryChange) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);  // places a button
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  ASSERT_EQ(Placed(), (std::vector<std::vector<int>>{{20, 20, 220, 60}, {20, 80, 220, 120}}));
  Key('S', wxMOD_CONTROL);
  EXPECT_FALSE(Marked());

  Drag(100, 100, 150, 130);  // the second button, by its body
  EXPECT_EQ(Placed()[1], (std::vector<int>{70, 110, 270, 150}));
  EXPECT_TRUE(Marked());
  Key(WXK_RIGHT);
  Key(WXK_DELETE);
  ASSERT_EQ(Placed().size(), 1u);

  Key('Z', wxMOD_CONTROL);  // the removal
  ASSERT_EQ(Placed().size(), 2u);
  EXPECT_EQ(Placed()[1], (std::vector<int>{71, 110, 271, 150}));
  Key('Z', wxMOD_CONTROL);  // the nudge
  Key('Z', wxMOD_CONTROL);  // the drag, whole
  EXPECT_EQ(Placed()[1], (std::vector<int>{20, 80, 220, 120}));
  EXPECT_FALSE(Marked());  // back where it was saved
  Key('Z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Placed()[1], (std::vector<int>{70, 110, 270, 150}));
  EXPECT_TRUE(Marked());
  Key('Y', wxMOD_CONTROL);
  EXPECT_EQ(Placed()[1], (std::vector<int>{71, 110, 271, 150}));
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(Edges(LoadProject(project_).buttons[1].bounds), (std::vector<int>{71, 110, 271, 150}));

  Click(150, 130);
  // The grip is the corner point itself, where the handle is centred; right and bottom follow by
  // 30 and 20 while left and top stay.
  Drag(271, 150, 301, 170);  // its bottom right handle
  EXPECT_EQ(Placed()[1], (std::vector<int>{71, 110, 301, 170}));
  Key('Z', wxMOD_CONTROL);
  EXPECT_EQ(Placed()[1], (std::vector<int>{71, 110, 271, 150}));
  // The save above took the nudged place at x 71, so undoing the resize lands on the saved state
  // again.
  EXPECT_FALSE(Marked());
}

TEST_F(DesignerInput, TheStatusBarShowsEachMenuItemsHelp) {
  // The event a menu sends for the item under the pointer, made by hand so that no menu has to
  // open.
  wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, wxID_UNDO);
  frame_->ProcessWindowEvent(highlight);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0), "Take the last change back");
}

TEST_F(DesignerInput, SelectsSeveralAndActsOnAll) {
  for (int i = 0; i < 4; ++i) Key('B', wxMOD_CONTROL | wxMOD_SHIFT);  // at y 20, 80, 140, 200
  Click(100, 40);
  Click(100, 160, wxMOD_SHIFT);
  Click(100, 220, wxMOD_CONTROL);
  Click(100, 220, wxMOD_CONTROL);  // and off again
  EXPECT_EQ(frame_->Canvas()->Selected().Indices(), (std::vector<std::size_t>{0, 2}));
  Key(WXK_DOWN, wxMOD_SHIFT);
  EXPECT_EQ(Placed()[0], (std::vector<int>{20, 30, 220, 70}));
  EXPECT_EQ(Placed()[2], (std::vector<int>{20, 150, 220, 190}));
  // The rectangle around both buttons: from (20, 30) to (220, 190), so 200 by 160.
  EXPECT_TRUE(frame_->GetStatusBar()->GetStatusText(1).Contains("2 buttons: 20, 30  200 x 160"));
  // Moving one of them moves both, and none goes above or left of the page.
  Drag(100, 40, 30, 0);
  // The drag asks for (-70, -40), but button 0 at (20, 30) allows just (-20, -30). Both buttons
  // take that reduced shift, so their distance stays 120.
  EXPECT_EQ(Placed()[0], (std::vector<int>{0, 0, 200, 40}));
  EXPECT_EQ(Placed()[2], (std::vector<int>{0, 120, 200, 160}));
  Key(WXK_LEFT, wxMOD_SHIFT);
  EXPECT_EQ(Placed()[0], (std::vector<int>{0, 0, 200, 40}));

  // A rubber band from the empty page selects what it touches.
  Drag(400, 90, 210, 210);
  // Buttons 0 and 2 now end at x 200, short of the band's left edge at 210; buttons 1 and 3 reach
  // to 220.
  EXPECT_EQ(frame_->Canvas()->Selected().Indices(), (std::vector<std::size_t>{1, 3}));
  Screenshot("designer-selection");
  Key(WXK_TAB);
  // Button 3 was the last selected of four, so Tab goes round to 0 and Shift+Tab from there back
  // to 3.
  EXPECT_EQ(frame_->Canvas()->Selected().Indices(), (std::vector<std::size_t>{0}));
  Key(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(frame_->Canvas()->Selected().Indices(), (std::vector<std::size_t>{3}));
  Key('A', wxMOD_CONTROL);
  EXPECT_EQ(frame_->Canvas()->Selected().Indices().size(), 4u);
  Key(WXK_DELETE);
  EXPECT_TRUE(Placed().empty());
  Key('Z', wxMOD_CONTROL);
  EXPECT_EQ(Placed().size(), 4u);
}

TEST_F(DesignerInput, CopiesAndPastesBetweenWindowsAndProjects) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('A', wxMOD_CONTROL);
  Key('D', wxMOD_CONTROL);  // copies beside the originals, selected
  ASSERT_EQ(Placed().size(), 4u);
  EXPECT_EQ(Placed()[2], (std::vector<int>{30, 30, 230, 70}));
  EXPECT_EQ(frame_->Document().Buttons()[3].placed.element_id, "Adorio4");
  Key('C', wxMOD_CONTROL);
  Key('S', wxMOD_CONTROL);

  ASSERT_EQ(Run("new " + (dir_ / "other.prj").string()).status, 0);
  ASSERT_EQ(Run("add " + (dir_ / "other.prj").string() + " LikesText=Stars").status, 0);
  DesignerFrame* other = Open((dir_ / "other.prj").string());
  Key('V', wxMOD_CONTROL);
  ASSERT_EQ(Placed(other).size(), 3u);
  // Pasted ids follow the numbering of the receiving project, which had given out Adorio1.
  EXPECT_EQ(other->Document().Buttons()[1].placed.element_id, "Adorio2");
  EXPECT_EQ(other->Document().Buttons()[2].placed.element_id, "Adorio3");
  EXPECT_EQ(Placed(other)[1], (std::vector<int>{30, 30, 230, 70}));
  Key('X', wxMOD_CONTROL);  // the pasted ones are selected
  EXPECT_EQ(Placed(other).size(), 1u);
  Key('V', wxMOD_CONTROL);
  EXPECT_EQ(Placed(other).size(), 3u);
  // Cutting does not free Adorio2 and Adorio3: the second paste gives Adorio4 and Adorio5.
  EXPECT_EQ(other->Document().Buttons()[2].placed.element_id, "Adorio5");
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(LoadProject((dir_ / "other.prj").string()).buttons.size(), 3u);
  // Every property came along; the rectangle and the id are the new button's own.
  auto properties = [this](const std::string& project, const std::string& element) {
    // The command reads the saved files, which is why both windows saved first. grep drops the
    // lines that differ by design.
    Result shown = Run("show " + project + " " + element + " | grep -v -e '^Bounds=' -e '^ID=' -e '^Adorio'");
    EXPECT_EQ(shown.status, 0) << shown.err;
    return shown.out;
  };
  // A difference made on purpose, so that the last check shows the comparison can tell two buttons
  // apart.
  ASSERT_EQ(Run("set " + project_ + " Adorio3 LikesText=Copied").status, 0);
  EXPECT_EQ(properties((dir_ / "other.prj").string(), "Adorio5"), properties(project_, "Adorio4"));
  EXPECT_NE(properties((dir_ / "other.prj").string(), "Adorio5"), properties(project_, "Adorio3"));
}

TEST_F(DesignerInput, ZoomsAndSnapsToTheGrid) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('=', wxMOD_CONTROL);
  Key('=', wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(frame_->Canvas()->Zoom(), 2.0);
  EXPECT_GE(frame_->Canvas()->GetVirtualSize().x, 2 * 640);
  Click(100, 100);  // the second button, where the zoomed page shows it
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::optional<std::size_t>(1));
  Screenshot("designer-zoom-200");
  Key('0', wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(frame_->Canvas()->Zoom(), 1.0);
  for (int i = 0; i < 8; ++i) Key('-', wxMOD_CONTROL);
  EXPECT_DOUBLE_EQ(frame_->Canvas()->Zoom(), 0.25);
  Key('0', wxMOD_CONTROL);

  Key('G', wxMOD_CONTROL);
  EXPECT_TRUE(frame_->Canvas()->Grid());
  Drag(100, 100, 113, 121);  // by 13, 21: the left top corner snaps to 32, 104
  // 20 + 13 = 33 goes to 32 and 80 + 21 = 101 to 104, the nearest multiples of 8; the size is
  // kept.
  EXPECT_EQ(Placed()[1], (std::vector<int>{32, 104, 232, 144}));
  Drag(100, 120, 103, 125, wxMOD_ALT);  // Alt: not snapped
  EXPECT_EQ(Placed()[1], (std::vector<int>{35, 109, 235, 149}));
  Screenshot("designer-grid");
}

// The settings sheet itself, typed into while it is open: its OK is one step to undo.
TEST_F(DesignerInput, TheSettingsOkIsOneStepToUndo) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('S', wxMOD_CONTROL);
  // Queued before the key below is sent, because the sheet runs its own loop and that Key call
  // does not return until the sheet closes.
  wxTheApp->CallAfter([this] {  // runs inside the sheet's modal loop
    Settle();
    // Typed without choosing a field, so this relies on the sheet opening with the focus on the
    // likes text.
    sim_.Text("Hearts");
    Settle();
    sim_.Char(WXK_RETURN);
  });
  Key(WXK_RETURN);
  Settle();
  auto likes_text = [this](const std::string& element) {
    // The command reads the project file, not the window, so the checks below save before they
    // ask.
    Result shown = Run("show " + project_ + " " + element + " | grep '^LikesText='");
    return shown.out;
  };
  EXPECT_TRUE(Marked());
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(likes_text("Adorio1"), "LikesText=Hearts\n");
  Key('Z', wxMOD_CONTROL);
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(likes_text("Adorio1"), "LikesText=Likes\n");
  Key('Y', wxMOD_CONTROL);
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(likes_text("Adorio1"), "LikesText=Hearts\n");
}

TEST_F(DesignerInput, RemembersTheProjectsOpenedLast) {
  Key('S', wxMOD_CONTROL);  // saved, so that it can be opened again
  Open(project_);
  for (DesignerFrame* frame : frames_) frame->Destroy();
  frames_.clear();
  for (int i = 0; i < 20 && !std::filesystem::exists(dir_ / "config" / "adorio" / "adorio.conf"); ++i) {
    wxTheApp->ProcessIdle();  // where windows closed are deleted
    Settle();
  }
  const std::string kept = Slurp(dir_ / "config" / "adorio" / "adorio.conf");
  EXPECT_NE(kept.find(std::filesystem::absolute(project_).string()), std::string::npos) << kept;
}

TEST_F(DesignerInput, CtrlAndTheWheelZoomAndTheContextMenuEdits) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  sim_.MouseMove(Screen(frame_, 300, 300));
  Settle();
  // The wheel is buttons 4 and 5 of the display's pointer.
  ASSERT_EQ(std::system("xdotool keydown ctrl click 4 keyup ctrl"), 0);
  Settle();
  // One notch up from 1.0 is 1.5; the two down after it pass 1.0 and end at 0.75.
  EXPECT_DOUBLE_EQ(frame_->Canvas()->Zoom(), 1.5);
  ASSERT_EQ(std::system("xdotool keydown ctrl click 5 click 5 keyup ctrl"), 0);
  Settle();
  EXPECT_DOUBLE_EQ(frame_->Canvas()->Zoom(), 0.75);
  Key('0', wxMOD_CONTROL);

  // A right click on the button, then D for Duplicate in its menu.
  sim_.MouseMove(Screen(frame_, 100, 40));
  Settle();
  // Queued ahead of the right click, as an open menu has its own loop and would otherwise wait for
  // a choice.
  wxTheApp->CallAfter([this] {  // runs while the menu is open
    Settle();
    sim_.Char('u');  // D&uplicate
  });
  sim_.MouseClick(wxMOUSE_BTN_RIGHT);
  Settle();
  Settle();
  ASSERT_EQ(Placed().size(), 2u);
  EXPECT_EQ(Placed()[1], (std::vector<int>{30, 30, 230, 70}));
}

TEST_F(DesignerInput, EnterOpensTheSettings) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Answer cancel(wxID_CANCEL);
  Key(WXK_RETURN);
  EXPECT_EQ(cancel.asked, 1);
  Key(WXK_RETURN, wxMOD_ALT);
  EXPECT_EQ(cancel.asked, 2);
  // A cancelled sheet leaves no step behind, not even one that was made and taken back.
  EXPECT_FALSE(frame_->Document().CanRedo());
}

// The desktop's opener, standing in: records what it was asked to open and fails as told.
class WithOpener : public DesignerInput {
 protected:
  void UseOpener(int status) {
    std::filesystem::create_directories(dir_ / "bin");
    const std::filesystem::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" >'" << (dir_ / "opened").string() << "'\nexit " << status
                          << "\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    path_ = std::getenv("PATH");
    setenv("PATH", ((dir_ / "bin").string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    if (!path_.empty()) setenv("PATH", path_.c_str(), 1);
    DesignerInput::TearDown();
  }
  // Until the opener has run and its end was seen.
  static void AwaitOpener(const Answer& answer, int asked) {
    for (int i = 0; i < 100 && answer.asked < asked; ++i) Settle();
  }
  std::string path_;
};

TEST_F(WithOpener, SaysWhenNothingOpensTheGuideOrThePage) {
  UseOpener(3);  // xdg-open: no program set up for it
  const std::string guide = std::filesystem::path(ADORIO_LIBRARY).replace_extension(".pdf").string();
  Answer seen(wxID_OK);
  Key(WXK_F1);
  AwaitOpener(seen, 1);
  EXPECT_EQ(seen.asked, 1);
  // Without the guide beside the library this compares the value with itself; the count of dialogs
  // and the empty record are then what is checked.
  EXPECT_EQ(seen.offered, std::filesystem::exists(guide) ? guide : seen.offered);
  EXPECT_EQ(Slurp(dir_ / "opened"), std::filesystem::exists(guide) ? guide : "");

  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key(WXK_F5);  // View in browser
  AwaitOpener(seen, 2);
  EXPECT_EQ(seen.asked, 2);
  // The port may differ from run to run, so just the start is fixed; the next check compares the
  // whole address with what the opener was given.
  EXPECT_EQ(seen.offered.rfind("http://127.0.0.1:", 0), 0u) << seen.offered;
  EXPECT_EQ(Slurp(dir_ / "opened"), seen.offered);
}

TEST_F(WithOpener, SaysNothingWhenTheOpenerWorks) {
  UseOpener(0);
  Answer seen(wxID_OK);
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key(WXK_F5);
  for (int i = 0; i < 40 && !std::filesystem::exists(dir_ / "opened"); ++i) Settle();
  // The record is written before the opener ends, so one more round leaves time for a message
  // about its end.
  Settle();
  EXPECT_EQ(seen.asked, 0);
  EXPECT_EQ(Slurp(dir_ / "opened").rfind("http://127.0.0.1:", 0), 0u);
}

TEST_F(DesignerInput, APaintDrawsOnlyTheButtonsItsRegionTouches) {
  ASSERT_EQ(Run("new " + project_).status, 0);
  Project page = LoadProject(project_);
  for (int i = 0; i < 1000; ++i) {
    PlacedButton button = session_.Place(page);
    // Ten columns 220 apart, a hundred rows 60 apart: button 13 is column 3, row 1, at (680, 80).
    button.bounds = {20 + (i % 10) * 220, 20 + (i / 10) * 60, 220 + (i % 10) * 220, 60 + (i / 10) * 60};
    page.buttons.push_back(button);
  }
  SaveProject(page, project_);
  DesignerFrame* large = Open(project_);
  for (int i = 0; i < 100 && large->Canvas()->ButtonsDrawn() == 0; ++i) Settle();  // the first, whole paint
  Settle();
  large->Canvas()->Update();  // nothing else waiting to be painted
  large->Canvas()->RefreshRect(wxRect(0, 0, 100, 50));
  large->Canvas()->Update();
  // The region reaches 64 pixels around: two rows of one column.
  EXPECT_GE(large->Canvas()->ButtonsDrawn(), 1u);
  // The corner (100, 50) grown by 64 is (164, 114), which touches the buttons at y 20 and 80 in
  // the first column but not those at x 240 or y 140. Up to four leaves some slack.
  EXPECT_LE(large->Canvas()->ButtonsDrawn(), 4u);
}

TEST_F(DesignerInput, AsksBeforePublishingReplacesFilesOfTheUsersOwn) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('S', wxMOD_CONTROL);
  std::ofstream(dir_ / "index.html") << "my own page";
  // The folder dialog is the desktop's own and is tried by hand.
  auto publish = [this] {
    frame_->PublishTo(dir_.string(), std::nullopt, std::nullopt);
    Settle();
  };
  {
    Answers keep({wxID_NO});
    publish();
    ASSERT_EQ(keep.asked, 1);
    ASSERT_EQ(keep.messages.size(), 1u);
    EXPECT_TRUE(keep.messages[0].Contains("index.html")) << keep.messages[0].utf8_string();
  }
  EXPECT_EQ(Slurp(dir_ / "index.html"), "my own page");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "adorio_update.php"));
  {
    Answers replace({wxID_YES});
    publish();
    EXPECT_EQ(replace.asked, 1);
  }
  EXPECT_NE(Slurp(dir_ / "index.html"), "my own page");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "adorio_update.php"));
  {
    Answers again({wxID_NO});  // its own files now: no question
    publish();
    EXPECT_EQ(again.asked, 0);
  }
}

TEST_F(DesignerInput, CountsShowTheLikesOfThePublishedSite) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  const std::filesystem::path site = dir_ / "site";
  frame_->PublishTo(site.string(), std::nullopt, std::nullopt);
  std::ofstream(site / "adorio_db.txt", std::ios::binary) << "Adorio2,7\r\nAdorio1,30\r\n";
  wxCommandEvent view(wxEVT_MENU, DesignerFrame::kCounts);
  frame_->ProcessWindowEvent(view);
  Settle();
  CountsWindow* counts = frame_->Counts();
  ASSERT_NE(counts, nullptr);
  ASSERT_EQ(counts->Report().buttons.size(), 2u);
  EXPECT_EQ(counts->Report().buttons[0].count, "30");
  EXPECT_EQ(counts->Report().buttons[1].count, "7");
  Screenshot("designer-counts");

  std::ofstream(site / "adorio_db.txt", std::ios::binary) << "Adorio2,8\r\nAdorio1,30\r\n";
  wxCommandEvent refresh(wxEVT_BUTTON, wxID_REFRESH);
  counts->ProcessWindowEvent(refresh);
  EXPECT_EQ(counts->Report().buttons[1].count, "8");
  EXPECT_TRUE(counts->ExportCsv((dir_ / "counts.csv").string()));
  EXPECT_NE(Slurp(dir_ / "counts.csv").find("Adorio2,Likes,Font Awesome/heart,8,yes"), std::string::npos)
      << Slurp(dir_ / "counts.csv");

  std::filesystem::create_directories(dir_ / "unvisited");
  counts->Refresh((dir_ / "unvisited").string());
  EXPECT_TRUE(counts->Problem().Contains("has no count file")) << counts->Problem();
  counts->Refresh((dir_ / "nowhere").string());
  EXPECT_TRUE(counts->Problem().Contains("is neither a publish folder")) << counts->Problem();
  counts->Refresh("http://127.0.0.1:1/");
  EXPECT_TRUE(counts->Problem().StartsWith("Cannot read the counts")) << counts->Problem();
}

// A window at GDK_SCALE=2 paints on a surface of twice its pixels, as this bitmap is.
TEST_F(DesignerInput, ButtonsDrawTwiceAsLargeOnADoubleScaleSurface) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  auto red_pixels = [this](double scale) {
    wxBitmap bitmap;
    // 240 by 80 units become 480 by 160 pixels at scale 2, while the button's rectangle stays (20,
    // 20) to (220, 60).
    bitmap.CreateWithDIPSize(wxSize(240, 80), scale, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      const auto& button = frame_->Document().Buttons()[0];
      // The dpi is 96 both times, so the larger drawing can come from the bitmap's scale alone.
      DrawButtons(dc, 96, {{button.placed.bounds, button.object.get()}});
    }
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
      const unsigned char* p = image.GetData() + 3 * i;
      // Counts strongly red pixels; the white ground is high in green and blue and falls out.
      count += p[0] > 200 && p[1] < 80 && p[2] < 80;
    }
    return count;
  };
  const double ratio = static_cast<double>(red_pixels(2.0)) / red_pixels(1.0);
  // Twice as large each way is four times the area; the margin of 0.5 is for smoothed edges, whose
  // pixels need not scale exactly.
  EXPECT_GT(ratio, 3.5);
  EXPECT_LT(ratio, 4.5);
}

TEST_F(DesignerInput, PlacesAButtonWhereTheMenuWasOpened) {
  ChooseFromMenu(299, 350, 'b', wxPoint(150, 200));  // Place a &button here
  EXPECT_EQ(Placed(), (std::vector<std::vector<int>>{{299, 350, 499, 390}}));
}

TEST_F(DesignerInput, AClickLeavesAButtonOffTheGridWhereItIs) {
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('B', wxMOD_CONTROL | wxMOD_SHIFT);
  Key('S', wxMOD_CONTROL);
  Key('G', wxMOD_CONTROL);
  Click(100, 100);
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::optional<std::size_t>(1));
  EXPECT_EQ(Placed()[1], (std::vector<int>{20, 80, 220, 120}));
  EXPECT_FALSE(Marked());
  Answer cancel(wxID_CANCEL);
  sim_.MouseDblClick();
  Settle();
  EXPECT_EQ(cancel.asked, 1);  // the settings
  EXPECT_EQ(Placed()[1], (std::vector<int>{20, 80, 220, 120}));
  EXPECT_FALSE(Marked());
}

// The page's own input goes through the same guard as the menus: a failure is told and the designer stays.
TEST_F(DesignerInput, AFailedPlaceFromThePageIsToldAndTheDesignerStays) {
  std::ofstream(project_, std::ios::binary) << "adorio-project 1\nnext 2147483647 buttons 0\n";
  frame_ = Open(project_);
  {
    Shown told(*this, "designer-place-failed");
    ChooseFromMenu(299, 350, 'b', wxPoint(150, 200));
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_TRUE(told.messages[0].Contains("every element number is used")) << told.messages[0].utf8_string();
  }
  EXPECT_TRUE(Placed().empty());
  EXPECT_TRUE(frame_->IsShown());
}

// Copies the project file could not hold are not made, and the project stays saveable.
TEST_F(DesignerInput, CopiesBeyondThePagesEdgeAreToldAndNotMade) {
  ASSERT_EQ(Run("new " + project_).status, 0);
  ASSERT_EQ(Run("add " + project_ + " Bounds=460,300,660,340").status, 0);
  ASSERT_EQ(Run("add " + project_ + " Bounds=19800,19960,20000,20000").status, 0);
  frame_ = Open(project_);
  Click(500, 320);
  Key('A', wxMOD_CONTROL);
  {
    Shown told(*this, "designer-copies-beyond-the-page");
    Key('D', wxMOD_CONTROL);
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_TRUE(told.messages[0].Contains("beyond the page's edge")) << told.messages[0].utf8_string();
  }
  EXPECT_EQ(Placed().size(), 2u);
  Key('S', wxMOD_CONTROL);
  EXPECT_EQ(LoadProject(project_).buttons.size(), 2u);
}

// What another program offers on the clipboard is bounded, and too much is told as too much.
TEST_F(DesignerInput, AClipboardTooLargeIsToldSo) {
  {
    wxClipboardLocker open;
    ASSERT_TRUE(!!open);
    auto* data = new wxCustomDataObject(wxDataFormat("application/x-adorio-buttons"));
    const std::string huge((17 << 20) + 1, 'x');
    data->SetData(huge.size(), huge.data());
    ASSERT_TRUE(wxTheClipboard->SetData(data));
  }
  Shown told(*this, "designer-clipboard-too-large");
  Key('V', wxMOD_CONTROL);
  ASSERT_EQ(told.messages.size(), 1u);
  EXPECT_TRUE(told.messages[0].Contains("too large")) << told.messages[0].utf8_string();
  EXPECT_TRUE(Placed().empty());
}

// Another program's clipboard is read through the X server up to the limit, and no further.
TEST_F(DesignerInput, AnotherProgramsClipboardIsReadUpToTheLimit) {
  ASSERT_EQ(Run("new " + (dir_ / "offered.prj").string()).status, 0);
  ASSERT_EQ(Run("add " + (dir_ / "offered.prj").string() + " LikesText=Offered").status, 0);
  struct Case {
    std::string offer;
    std::size_t pasted;
    bool too_large;
  };
  for (const Case& c : std::vector<Case>{{(dir_ / "offered.prj").string(), 1, false},  // sent whole
                                         {std::to_string(200 << 20), 0, true}}) {      // in pieces
    const std::string sent = (dir_ / "sent").string(), ready = (dir_ / "ready").string();
    std::filesystem::remove(ready);
    const std::string start = "'" + std::string(ADORIO_CLIPBOARD_OFFER) + "' '" + c.offer + "' '" + sent + "' >'" +
                              ready + "' & echo $! >'" + (dir_ / "pid").string() + "'";
    ASSERT_EQ(std::system(start.c_str()), 0);
    for (int i = 0; i < 200 && Slurp(ready) != "ready\n"; ++i) Settle();
    ASSERT_EQ(Slurp(ready), "ready\n");
    const std::size_t before = Placed().size();
    {
      Answers told({wxID_OK});
      Key('V', wxMOD_CONTROL);
      EXPECT_EQ(told.asked, c.too_large ? 1 : 0);
      if (c.too_large) {
        ASSERT_EQ(told.messages.size(), 1u);
        EXPECT_TRUE(told.messages[0].Contains("too large")) << told.messages[0].utf8_string();
      }
    }
    EXPECT_EQ(Placed().size(), before + c.pasted);
    EXPECT_LE(std::stoul(Slurp(sent)), (16u << 20) + 2 * (64u << 10)) << "read beyond the limit";
    EXPECT_EQ(std::system(("kill $(cat '" + (dir_ / "pid").string() + "') 2>/dev/null; true").c_str()), 0);
  }
}

}  // namespace
}  // namespace host
