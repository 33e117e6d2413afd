// The document the designer edits, without a window: every change one step
// to undo and redo, the saved mark, the clipboard text and the page's edges.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/designer/design_document.h"
#include "host/project/project_file.h"
#include "host/system/tests/host_fixture.h"

namespace host {
namespace {

std::vector<int> Edges(const platform::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

class Document : public HostCommands {
 protected:
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& button : document_.Buttons()) ids.push_back(button.placed.element_id);
    return ids;
  }
  std::vector<int> EdgesOf(std::size_t index) const { return Edges(document_.Buttons()[index].placed.bounds); }

  ExtensionLibrary library_{ADORIO_LIBRARY};
  HostSession session_{library_,
                       {std::string(ADORIO_FONTLIB) + "/libraries", std::string(ADORIO_FONTLIB) + "/fontawesome"}};
  DesignDocument document_{session_};
};

TEST_F(Document, EveryChangeIsOneStepToUndoAndRedo) {
  document_.Add();
  document_.Add();
  document_.SetBounds(1, {30, 90, 230, 130});  // a drag: two moves, one step
  document_.SetBounds(1, {40, 100, 240, 140});
  document_.Commit();
  document_.Duplicate({1});
  document_.Remove({0});
  ASSERT_EQ(Ids(), (std::vector<std::string>{"Adorio2", "Adorio3"}));

  document_.Undo();  // the removal
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Adorio1", "Adorio2", "Adorio3"}));
  document_.Undo();  // the duplicate
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Adorio1", "Adorio2"}));
  document_.Undo();  // the drag, whole
  EXPECT_EQ(EdgesOf(1), (std::vector<int>{20, 80, 220, 120}));
  document_.Redo();
  EXPECT_EQ(EdgesOf(1), (std::vector<int>{40, 100, 240, 140}));
  document_.Undo();
  document_.Undo();
  document_.Undo();
  EXPECT_TRUE(document_.Buttons().empty());
  EXPECT_FALSE(document_.CanUndo());
  // A number once given is not given again: counts may be kept under it.
  document_.Add();
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Adorio4"}));
  EXPECT_FALSE(document_.CanRedo());  // a new change drops what was undone
}

TEST_F(Document, UndoingBackToTheSavedStateClearsTheMark) {
  document_.Add();
  document_.Save(project_);
  EXPECT_FALSE(document_.Modified());
  document_.SetBounds(0, {50, 50, 250, 90});
  EXPECT_TRUE(document_.Modified());  // while the drag goes on
  document_.Commit();
  document_.Undo();
  EXPECT_FALSE(document_.Modified());
  document_.Undo();  // before the save
  EXPECT_TRUE(document_.Modified());
  document_.Redo();
  EXPECT_FALSE(document_.Modified());
  // A step that changes nothing is no step.
  document_.SetBounds(0, document_.Buttons()[0].placed.bounds);
  document_.Commit();
  EXPECT_FALSE(document_.Modified());
}

TEST_F(Document, ButtonsStayOnThePage) {
  document_.Add();
  document_.SetBounds(0, {-30, -5, 170, 35});
  EXPECT_EQ(EdgesOf(0), (std::vector<int>{0, 0, 200, 40}));
  // A saved project with buttons off the page opens with them on it, to be saved.
  ASSERT_EQ(Run("new " + project_).status, 0);
  ASSERT_EQ(Run("add " + project_ + " Bounds=-500,40,-300,80").status, 0);
  ASSERT_EQ(Run("add " + project_ + " Bounds=10,-90,210,-50").status, 0);
  ASSERT_EQ(Run("add " + project_ + " Bounds=10,200,210,240").status, 0);
  document_.Open(project_);
  EXPECT_EQ(EdgesOf(0), (std::vector<int>{0, 40, 200, 80}));
  EXPECT_EQ(EdgesOf(1), (std::vector<int>{10, 0, 210, 40}));
  EXPECT_EQ(EdgesOf(2), (std::vector<int>{10, 200, 210, 240}));
  EXPECT_EQ(document_.MovedOntoPage(), 2u);
  EXPECT_TRUE(document_.Modified());
}

TEST_F(Document, NewButtonsLandOnAFreePlaceOrAtThePoint) {
  document_.Add();
  document_.Add();
  document_.Add();
  document_.Remove({1});
  EXPECT_EQ(EdgesOf(document_.Add()), (std::vector<int>{20, 80, 220, 120}));  // the gap
  EXPECT_EQ(EdgesOf(document_.Add()), (std::vector<int>{20, 200, 220, 240}));
  EXPECT_EQ(EdgesOf(document_.AddAt(300, 310)), (std::vector<int>{300, 310, 500, 350}));
}

TEST_F(Document, PastedButtonsKeepTheirRecordsAndGetNewIds) {
  document_.Add();
  document_.Add();
  ASSERT_EQ(Run("new " + project_).status, 0);
  ASSERT_EQ(Run("add " + project_ + " LikesText=Hearts IconColor=crimson").status, 0);
  DesignDocument other(session_);
  other.Open(project_);
  const std::string text = other.Copy({0});

  // Into this project, where Adorio1 lies on the copy's spot.
  std::vector<std::size_t> pasted = document_.Paste(text);
  ASSERT_EQ(pasted, (std::vector<std::size_t>{2}));
  EXPECT_EQ(document_.Buttons()[2].placed.element_id, "Adorio3");
  EXPECT_EQ(EdgesOf(2), (std::vector<int>{30, 30, 230, 70}));
  EXPECT_EQ(document_.Buttons()[2].placed.record, other.Buttons()[0].placed.record);
  // Pasted again: moved on until it covers no button.
  document_.Paste(text);
  EXPECT_EQ(EdgesOf(3), (std::vector<int>{40, 40, 240, 80}));
  document_.Undo();
  document_.Undo();
  EXPECT_EQ(document_.Buttons().size(), 2u);

  // Cut, then pasted into the project it came from: back on its spot.
  const std::string cut = other.Copy({0});
  other.Remove({0});
  other.Paste(cut);
  EXPECT_EQ(Edges(other.Buttons()[0].placed.bounds), (std::vector<int>{20, 20, 220, 60}));
  EXPECT_EQ(other.Buttons()[0].placed.element_id, "Adorio2");

  for (const std::string& bad :
       {std::string("hello"), std::string("adorio-project 1\nnext 1 buttons 0\n"),
        std::string("adorio-project 1\nnext 2 buttons 1\nbutton Adorio1 1 0 0 9 9 3\nxyz\n")}) {
    EXPECT_THROW(document_.Paste(bad), std::runtime_error) << bad;
  }
  EXPECT_EQ(document_.Buttons().size(), 2u);
  document_.Add();
  EXPECT_EQ(document_.Buttons().back().placed.element_id, "Adorio5");
}

// A copy beyond the page a project holds would make the whole project unsaveable: none is made.
TEST_F(Document, CopiesBeyondThePagesEdgeAreNotMade) {
  document_.Add();
  document_.SetBounds(0, {19800, 19960, 20000, 20000});
  document_.Commit();
  const std::string copied = document_.Copy({0});
  EXPECT_THROW(document_.Duplicate({0}), std::runtime_error);
  EXPECT_THROW(document_.Paste(copied), std::runtime_error);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"Adorio1"}));
  document_.Save(project_);
  EXPECT_EQ(LoadProject(project_).buttons.size(), 1u);
  // Where the copy fits, it is made.
  document_.SetBounds(0, {19790, 19950, 19990, 19990});
  document_.Commit();
  ASSERT_EQ(document_.Duplicate({0}).size(), 1u);
  EXPECT_EQ(EdgesOf(1), (std::vector<int>{19800, 19960, 20000, 20000}));
  document_.Save();
}

TEST_F(Document, ClosingTheProjectRemovesItsLockFile) {
  const std::string other = (dir_ / "other.prj").string();
  {
    DesignDocument document(session_);
    document.Add();
    document.Save(project_);
    document.Save();  // the file is there: saved under its lock
    EXPECT_TRUE(std::filesystem::exists(project_ + ".lock"));
    document.Save(other);
    document.Save();
    EXPECT_FALSE(std::filesystem::exists(project_ + ".lock"));  // no longer its project
    EXPECT_TRUE(std::filesystem::exists(other + ".lock"));
  }
  EXPECT_FALSE(std::filesystem::exists(other + ".lock"));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace host
