// Steps kept as the changes they made, undone and redone back to every state shown.
#include "host/designer/undo_history.h"

#include <gtest/gtest.h>

namespace host {
namespace {

PlacedButton Button(std::int32_t id, int top, std::uint8_t property = 0) {
  return {"Adorio" + std::to_string(id), id, {20, top, 220, top + 40}, {1, 2, property}};
}

// Each state as one line: the element ids, their tops and the last record byte, and the next number.
std::string Shown(const Project& project) {
  std::string shown;
  for (const PlacedButton& b : project.buttons) {
    shown += b.element_id + "@" + std::to_string(b.bounds.top) + "/" + std::to_string(b.record.back()) + " ";
  }
  return shown + "next " + std::to_string(project.next_number);
}

TEST(UndoHistory, EveryStateShowsAgainWhenUndoneAndRedone) {
  Project page{4, {Button(1, 20), Button(2, 80), Button(3, 140)}};
  UndoHistory history(page, 100);
  std::vector<Project> states = {page};
  auto change = [&](auto&& edit) {
    edit(page);
    EXPECT_TRUE(history.Record(page));
    states.push_back(page);
  };
  change([](Project& p) { p.buttons[1].bounds = {30, 90, 230, 130}; });           // a move
  change([](Project& p) { p.buttons.erase(p.buttons.begin()); });                 // a removal
  change([](Project& p) { p.buttons.push_back(Button(p.next_number++, 200)); });  // an addition
  change([](Project& p) { p.buttons[1].record.back() = 7; });                     // a property
  change([](Project& p) {                                                         // several at once
    p.buttons.erase(p.buttons.begin() + 1);
    p.buttons.insert(p.buttons.begin(), Button(p.next_number++, 260));
    p.buttons.back().bounds.top = 300;
  });
  EXPECT_FALSE(history.Record(page)) << "no change, no step";
  EXPECT_EQ(Shown(history.Current()), Shown(page));

  for (std::size_t i = states.size() - 1; i-- > 0;) EXPECT_EQ(Shown(history.Undo()), Shown(states[i])) << i;
  EXPECT_FALSE(history.CanUndo());
  for (std::size_t i = 1; i < states.size(); ++i) EXPECT_EQ(Shown(history.Redo()), Shown(states[i])) << i;
  EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistory, AStateUndoneAndReplacedNeverShowsAgain) {
  Project page{3, {Button(1, 20), Button(2, 80)}};
  UndoHistory history(page, 2);
  const std::uint64_t opened = history.CurrentId();
  page.buttons[0].bounds.top = 30;
  history.Record(page);
  const std::uint64_t moved = history.CurrentId();
  history.Undo();
  EXPECT_EQ(history.CurrentId(), opened);
  page.buttons[0].bounds.top = 40;
  history.Record(page);
  EXPECT_NE(history.CurrentId(), moved);
  EXPECT_FALSE(history.CanRedo());

  // Past two steps the oldest is dropped: the opened state cannot be reached any more.
  page.buttons[0].bounds.top = 50;
  history.Record(page);
  page.buttons[0].bounds.top = 60;
  history.Record(page);
  history.Undo();
  history.Undo();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Current().buttons[0].bounds.top, 40);
  EXPECT_NE(history.CurrentId(), opened);
}

}  // namespace
}  // namespace host
