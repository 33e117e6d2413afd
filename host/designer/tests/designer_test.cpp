// The designer driven through its own events, as the toolbar, the mouse and
// the keyboard deliver them; then the saved project file is read back.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "host/designer/designer_frame.h"
#include "host/designer/page_canvas.h"
#include "host/designer/tests/answer_dialogs.h"
#include "host/project/record_fields.h"
#include "host/system/tests/host_fixture.h"
#include "platform/application_fonts.h"

namespace host {
namespace {

class Designer : public HostCommands {
 protected:
  void SetUp() override {
    HostCommands::SetUp();
    // What wx logs goes to the test's output instead of a dialog nobody answers.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // Set before the frame exists, so that whatever is looked up through this variable lands in
    // the test's own directory and not in the user's configuration.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    frame_ = new DesignerFrame(session_, project_, std::nullopt);
    frame_->Show();
    wxYield();
  }
  void TearDown() override {
    // Destroy only queues a top-level window for deletion. The wxYield after it lets that deletion
    // run while session_ and the base fixture still exist.
    if (frame_) frame_->Destroy();
    wxYield();
    HostCommands::TearDown();
  }

  void Command(wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(frame_);
    frame_->ProcessWindowEvent(event);
  }

  void Mouse(wxEventType type, int x, int y, bool left_down) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown(left_down);
    event.SetEventObject(frame_->Canvas());
    frame_->Canvas()->HandleWindowEvent(event);
  }

  // Passes through the halfway point, so a move that added up offsets wrongly would show. From
  // (100,100) to (130,125) the steps are (115,112) and (130,125), and the button must end up
  // shifted by exactly (30,25).
  void Drag(int x, int y, int to_x, int to_y) {
    Mouse(wxEVT_LEFT_DOWN, x, y, true);
    Mouse(wxEVT_MOTION, (x + to_x) / 2, (y + to_y) / 2, true);
    Mouse(wxEVT_MOTION, to_x, to_y, true);
    Mouse(wxEVT_LEFT_UP, to_x, to_y, false);
  }

  // The display's answers to what was asked of it, such as a new window size.
  static void Settle() {
    for (int i = 0; i < 10; ++i) {
      wxMilliSleep(20);
      wxYield();
    }
  }

  // The canvas as the screen shows it, taken from the X server.
  wxImage CanvasOnScreen() const {
    Settle();
    const wxRect area = frame_->Canvas()->GetScreenRect();
    const std::string png = (dir_ / "canvas.png").string();
    const std::string command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage '%s'", area.width,
                                                 area.height, area.x, area.y, png)
                                    .utf8_string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    EXPECT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    return image;
  }
  // The pixel's red, green and blue when they are equal, else -1.
  static int Grey(const wxImage& image, const wxPoint& at) {
    const unsigned char r = image.GetRed(at.x, at.y);
    return r == image.GetGreen(at.x, at.y) && r == image.GetBlue(at.x, at.y) ? r : -1;
  }

  void Key(int code, bool shift = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetShiftDown(shift);
    event.SetEventObject(frame_->Canvas());
    frame_->Canvas()->HandleWindowEvent(event);
  }

  // Left, top, right, bottom as a vector, which EXPECT_EQ can compare and print.
  static std::vector<int> Edges(const platform::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

  ExtensionLibrary library_{ADORIO_LIBRARY};
  HostSession session_{library_,
                       {std::string(ADORIO_FONTLIB) + "/libraries", std::string(ADORIO_FONTLIB) + "/fontawesome"}};
  DesignerFrame* frame_ = nullptr;
};

TEST_F(Designer, AddsMovesResizesDeletesAndSaves) {
  // New buttons are 200 by 40 and stacked 60 apart: their tops are at 20, 80 and 140.
  for (int i = 0; i < 3; ++i) Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  ASSERT_EQ(frame_->Document().Buttons().size(), 3u);
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::optional<std::size_t>(2));
  EXPECT_TRUE(frame_->GetTitle().Contains("*"));

  // The second button, placed at (20,80)-(220,120): dragged by its body, then by its corner handle.
  Drag(100, 100, 130, 125);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{50, 105, 250, 145}));
  // Pressing on the bottom-right corner resizes instead of moving: right goes from 250 to 300 and
  // bottom from 145 to 165, while left and top stay.
  Drag(250, 145, 300, 165);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{50, 105, 300, 165}));
  // Never below the object's minimum size, 24 by 24; the opposite corner stays.
  Drag(300, 165, 0, 0);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{50, 105, 74, 129}));
  // Moving this corner inwards would leave less than 24 by 24. Left is held at 74 - 24 = 50 and
  // top at 129 - 24 = 105, so nothing changes.
  Drag(50, 105, 60, 200);  // the top-left handle
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{50, 105, 74, 129}));
  Drag(50, 105, 30, 95);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{30, 95, 74, 129}));

  // Shift with an arrow moves by 10 pixels and a plain arrow by 1: left goes from 30 to 40, top
  // from 95 to 96, and the size stays.
  Key(WXK_RIGHT, true);
  Key(WXK_DOWN);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{40, 96, 84, 130}));
  // Off the page a project file holds: not moved.
  Mouse(wxEVT_LEFT_DOWN, 60, 110, true);
  // Sent by hand because Drag would add a halfway step at y 15055, a smaller move of its own. The
  // move is refused as a whole, not cut off at the page's edge.
  Mouse(wxEVT_MOTION, 60, 30000, true);
  Mouse(wxEVT_LEFT_UP, 60, 30000, false);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[1].placed.bounds), (std::vector<int>{40, 96, 84, 130}));

  // Click the first one, press Delete.
  Mouse(wxEVT_LEFT_DOWN, 30, 30, true);
  Mouse(wxEVT_LEFT_UP, 30, 30, false);
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::optional<std::size_t>(0));
  Key(WXK_DELETE);
  ASSERT_EQ(frame_->Document().Buttons().size(), 2u);

  Command(wxEVT_MENU, wxID_SAVE);
  EXPECT_FALSE(frame_->Document().Modified());
  EXPECT_FALSE(frame_->GetTitle().Contains("*"));

  Project saved = LoadProject(project_);
  ASSERT_EQ(saved.buttons.size(), 2u);
  // Numbers 1 to 3 were handed out, and deleting Adorio1 does not give its number back.
  EXPECT_EQ(saved.next_number, 4);
  EXPECT_EQ(saved.buttons[0].element_id, "Adorio2");
  EXPECT_EQ(Edges(saved.buttons[0].bounds), (std::vector<int>{40, 96, 84, 130}));
  EXPECT_EQ(saved.buttons[1].element_id, "Adorio3");
  EXPECT_EQ(Edges(saved.buttons[1].bounds), (std::vector<int>{20, 140, 220, 180}));
}

// Shrunk as small as the user may drag it, the window still has room for its
// toolbar, its status bar's fields and the page's scrollbars: GTK complains on
// stderr (which fails the test) of any laid out at a negative size.
TEST_F(Designer, AShrunkWindowLaysOutNothingAtANegativeSize) {
  for (const wxSize size : {wxSize(300, 120), wxSize(120, 640), wxSize(60, 60)}) {
    frame_->SetSize(size);
    Settle();
    Command(wxEVT_TOOL, DesignerFrame::kAddButton);
    Settle();
    const wxSize canvas = frame_->Canvas()->GetClientSize();
    EXPECT_GE(canvas.x, 0) << size.x << " by " << size.y;
    EXPECT_GE(canvas.y, 0) << size.x << " by " << size.y;
  }
}

// The page is white up to its edge and the desk grey beyond, so that one sees
// where it ends: 640 by 480 at 100 %, in a window larger than that.
TEST_F(Designer, ThePageShowsWhereItEnds) {
  struct Case {
    double zoom;
    wxPoint on_page, beyond_right, beyond_bottom;
  };
  for (const Case& c : {Case{1.0, {600, 400}, {700, 100}, {100, 500}}, Case{0.5, {300, 200}, {340, 100}, {100, 260}}}) {
    frame_->Canvas()->SetZoom(c.zoom);
    const wxImage canvas = CanvasOnScreen();
    ASSERT_TRUE(canvas.IsOk());
    ASSERT_GT(canvas.GetWidth(), 700);
    ASSERT_GT(canvas.GetHeight(), 500);
    EXPECT_EQ(Grey(canvas, c.on_page), 0xFF) << c.zoom;
    EXPECT_EQ(Grey(canvas, c.beyond_right), 0xD0) << c.zoom;
    EXPECT_EQ(Grey(canvas, c.beyond_bottom), 0xD0) << c.zoom;
  }
}

TEST_F(Designer, ADoubleClickOpensTheSettingsAndCancelLeavesTheProjectSaved) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Command(wxEVT_MENU, wxID_SAVE);
  Answer cancel(wxID_CANCEL);  // the settings sheet
  Mouse(wxEVT_LEFT_DCLICK, 100, 40, true);
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::optional<std::size_t>(0));
  EXPECT_FALSE(frame_->Document().Modified());
  // Unmodified, so closing asks nothing.
  EXPECT_TRUE(frame_->Close());
  frame_ = nullptr;
}

TEST_F(Designer, ClosingWithUnsavedChangesAsksFirst) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Command(wxEVT_MENU, wxID_SAVE);
  // The file now holds one button and the document two, so the count loaded at the end shows
  // whether answering Yes really saved.
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  {
    Answer cancel(wxID_CANCEL);
    EXPECT_FALSE(frame_->Close());
    EXPECT_EQ(cancel.asked, 1);
  }
  EXPECT_EQ(frame_->Document().Buttons().size(), 2u);
  {
    Answer save(wxID_YES);
    EXPECT_TRUE(frame_->Close());
    EXPECT_EQ(save.asked, 1);
  }
  frame_ = nullptr;
  EXPECT_EQ(LoadProject(project_).buttons.size(), 2u);
}

TEST_F(Designer, ClosingWithoutSavingLeavesTheFileAsItWas) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Command(wxEVT_MENU, wxID_SAVE);
  // The added button is still selected after the save, so Delete empties the document while the
  // file keeps its one button.
  Key(WXK_DELETE);
  EXPECT_TRUE(frame_->Document().Modified());
  Answer discard(wxID_NO);
  EXPECT_TRUE(frame_->Close());
  frame_ = nullptr;
  EXPECT_EQ(discard.asked, 1);
  EXPECT_EQ(LoadProject(project_).buttons.size(), 1u);
}

TEST_F(Designer, ClickingThePageOutsideEveryButtonSelectsNothing) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Mouse(wxEVT_LEFT_DOWN, 400, 400, true);
  // With nothing under the press, the motion must not drag the existing button, and the Delete
  // that follows has no selection to act on.
  Mouse(wxEVT_MOTION, 420, 420, true);
  Mouse(wxEVT_LEFT_UP, 420, 420, false);
  EXPECT_EQ(frame_->Canvas()->SingleSelection(), std::nullopt);
  Key(WXK_DELETE);
  EXPECT_EQ(frame_->Document().Buttons().size(), 1u);
  EXPECT_EQ(Edges(frame_->Document().Buttons()[0].placed.bounds), (std::vector<int>{20, 20, 220, 60}));
}

// A handler that fails tells it in a message; the designer and its unsaved work stay.
TEST_F(Designer, AFailedActionIsToldAndTheWorkKept) {
  Project nearly_full;
  // Leaves room for exactly one button: the first add takes this number and moves next_number to
  // the maximum, where the second add is refused.
  nearly_full.next_number = std::numeric_limits<std::int32_t>::max() - 1;
  SaveProject(nearly_full, project_);
  // The frame from SetUp was given no project, so it is replaced by one that starts from the file
  // just written.
  frame_->Destroy();
  frame_ = new DesignerFrame(session_, project_, LoadProject(project_));
  frame_->Show();
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  {
    Answer ok(wxID_OK);
    Command(wxEVT_TOOL, DesignerFrame::kAddButton);  // no element number is left
    EXPECT_EQ(ok.asked, 1);
  }
  ASSERT_EQ(frame_->Document().Buttons().size(), 1u);
  EXPECT_TRUE(frame_->Document().Modified());
  Command(wxEVT_MENU, wxID_SAVE);
  EXPECT_EQ(LoadProject(project_).buttons.size(), 1u);
}

std::string LabelOf(const PlacedButton& button) { return TextFieldOf(ReadRecord(button), "LikesText"); }

// A change made to the file meanwhile is never overwritten unasked: the user overwrites it or reloads.
TEST_F(Designer, SavingOverAFileChangedMeanwhileAsksFirst) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Command(wxEVT_MENU, wxID_SAVE);
  ASSERT_EQ(Run("set " + project_ + " Adorio1 LikesText=Typed").status, 0);
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  {
    Answer cancel(wxID_CANCEL);
    Command(wxEVT_MENU, wxID_SAVE);
    EXPECT_EQ(cancel.asked, 1);
    // Enter keeps both versions: Cancel is the default, not Overwrite.
    EXPECT_TRUE(cancel.message_style & wxCANCEL_DEFAULT) << std::hex << cancel.message_style;
  }
  EXPECT_TRUE(frame_->Document().Modified());
  EXPECT_EQ(LoadProject(project_).buttons.size(), 1u);
  {
    Answer reload(wxID_NO);
    Command(wxEVT_MENU, wxID_SAVE);
    EXPECT_EQ(reload.asked, 1);
  }
  ASSERT_EQ(frame_->Document().Buttons().size(), 1u);
  EXPECT_EQ(LabelOf(frame_->Document().Buttons()[0].placed), "Typed");
  EXPECT_FALSE(frame_->Document().Modified());

  // Unchanged since the reload: saved without a question.
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  Command(wxEVT_MENU, wxID_SAVE);
  EXPECT_EQ(LoadProject(project_).buttons.size(), 2u);

  ASSERT_EQ(Run("set " + project_ + " Adorio1 LikesText=Again").status, 0);
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  {
    Answer overwrite(wxID_YES);
    Command(wxEVT_MENU, wxID_SAVE);
    EXPECT_EQ(overwrite.asked, 1);
  }
  Project saved = LoadProject(project_);
  ASSERT_EQ(saved.buttons.size(), 3u);
  EXPECT_EQ(LabelOf(saved.buttons[0]), "Typed");
  EXPECT_FALSE(frame_->Document().Modified());
}

// The folder dialog is the desktop's own and is tried by hand; what the
// designer hands to publishing is checked here.
TEST_F(Designer, PublishesWithASharedStoreOrTheCountFile) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  const std::filesystem::path shared = dir_ / "shared";
  // With a store address, its host and port must turn up in the generated configuration.
  frame_->Document().Publish(shared.string(), ParseStoreAddress("redis://10.0.0.5:6380/2"));
  std::ifstream config(shared / "adorio_config.php");
  std::stringstream text;
  text << config.rdbuf();
  EXPECT_NE(text.str().find("'10.0.0.5'"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("6380"), std::string::npos) << text.str();
  EXPECT_TRUE(std::filesystem::exists(shared / ".htaccess"));

  const std::filesystem::path local = dir_ / "local";
  // Without a store address, the update script is still published but no configuration file is
  // written.
  frame_->Document().Publish(local.string(), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(local / "adorio_update.php"));
  EXPECT_FALSE(std::filesystem::exists(local / "adorio_config.php"));
}

TEST_F(Designer, TheLimitChosenInThePublishDialogReachesTheSite) {
  Command(wxEVT_TOOL, DesignerFrame::kAddButton);
  const std::filesystem::path limited = dir_ / "limited";
  {
    AnswerPublishDialog answer(limited.string(), 4);
    Command(wxEVT_MENU, DesignerFrame::kPublish);
    EXPECT_EQ(answer.asked, 1);
  }
  EXPECT_NE(Slurp(limited / "adorio_config.php").find("return array('per_address' => 4, 'address_secret' => '"),
            std::string::npos)
      << Slurp(limited / "adorio_config.php");
  EXPECT_NE(Slurp(limited / "adorio_ids.php").find("'Adorio1' => true,"), std::string::npos);

  const std::filesystem::path open = dir_ / "open";
  {
    AnswerPublishDialog answer(open.string(), std::nullopt);
    Command(wxEVT_MENU, DesignerFrame::kPublish);
  }
  EXPECT_TRUE(std::filesystem::exists(open / "adorio_update.php"));
  EXPECT_FALSE(std::filesystem::exists(open / "adorio_config.php"));
}

}  // namespace
}  // namespace host
