// The user mark and comment windows as the user works them: clicks on the mark list, Enter,
// Esc and the right button, the two buttons with their questions, and the comment's 決定,
// 閉じる and クリア.

#include <gtest/gtest.h>

#include <functional>

#include "card/card_state.h"
#include "card/forms/user_mark_forms.h"
#include "card/user_marks.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

// Three runners on the entries of their own numbers, with only runner 2 named; that name is the
// window's caption.
class UserMarkWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Card.Reset();
    Card.RunnerCount = 3;
    Card.EntryCount = 3;
    for (int r = 1; r <= 3; ++r) Card.RunnerEntryIndex[static_cast<std::size_t>(r)] = r;
    Card.RunnerNames[2] = J("テストホース");
  }
  void TearDown() override { Card.Reset(); }
  testing::ScriptedDialogs boxes;
};

TEST_F(UserMarkWindows, MarksAreSetByASecondClickOrAtOnceOnTheCurrentOneAndLeftByEscOrTheRightButton) {
  struct Case {
    const char* name;
    const char* before;
    std::function<void(testing::ModalAnswer&)> user;
    bool changed;
    const char* after;
  } cases[] = {
      {"first click selects, second sets", "", [](auto& a) { a.Choose("ShirushiLst", 0).Choose("ShirushiLst", 0); },
       true, "◎"},
      {"a click on the mark set sets it", "▲", [](auto& a) { a.Choose("ShirushiLst", 2); }, true, "▲"},
      {"another mark and Enter", "▲", [](auto& a) { a.Choose("ShirushiLst", 5).Key(VK_RETURN); }, true, "注"},
      {"no mark chosen twice clears", "◎", [](auto& a) { a.Choose("ShirushiLst", 8).Choose("ShirushiLst", 8); },
       true, ""},
      {"Esc", "○", [](auto& a) { a.Choose("ShirushiLst", 3).Key(VK_ESCAPE); }, false, "○"},
      {"right button", "○",
       [](auto& a) {
         // A right-button press on the list closes the window and keeps the old mark.
         a.Do([](TForm& form) {
           testing::ClickAt(*static_cast<TYUserForm&>(form).ShirushiLst, 10, 10, mbRight);
         });
       },
       false, "○"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUserMark(2, J(c.before));
    testing::ModalDriver driver;
    int selectedAtShow = -1;
    std::string caption;
    // Runs when the window shows, before the case's steps, which are appended to the same answer
    // afterwards.
    testing::ModalAnswer& answer = driver.Answer("YUserForm").Do([&](TForm& form) {
      selectedAtShow = static_cast<TYUserForm&>(form).ShirushiLst->ItemIndex();
      caption = form.Caption();
    });
    c.user(answer);
    // The result is true whenever a mark is set, even the same one: choosing ▲ over ▲ returns
    // true.
    EXPECT_EQ(ShowUserMarkWindow(2, 100, 100), c.changed);
    // The list opens on the current mark's entry.
    EXPECT_EQ(selectedAtShow, UserMarkListIndex(J(c.before)));
    EXPECT_EQ(caption, J("テストホース"));
    EXPECT_EQ(UserMarkOf(2), J(c.after));
  }
}

TEST_F(UserMarkWindows, TheButtonsActOnlyAfterYes) {
  for (int r = 1; r <= 3; ++r) {
    SetUserMark(r, J("△"));
    // Every runner starts with △; the program marks are ◎, ▲ and none for runners 1, 2 and 3.
    Card.ProgramMarks[static_cast<std::size_t>(r)] = J(r == 1 ? "◎" : r == 2 ? "▲" : "");
  }
  {
    testing::ModalDriver driver;
    boxes.Answer(2);
    driver.Answer("YUserForm").Click("ClearBtn").Key(VK_ESCAPE);  // "no": the window stays
    // Declining the clear question leaves every mark, and Esc then reports no change.
    EXPECT_FALSE(ShowUserMarkWindow(2, 0, 0));
    EXPECT_EQ(UserMarkOf(1), J("△"));
  }
  {
    testing::ModalDriver driver;
    boxes.Answer(1);
    driver.Answer("YUserForm").Click("HimoBtn");
    // Once accepted, runner 2 becomes ◎, runner 1 with a program mark gets ○ and runner 3 without
    // one is emptied.
    EXPECT_TRUE(ShowUserMarkWindow(2, 0, 0));
    EXPECT_EQ(UserMarkOf(1), J("○"));
    EXPECT_EQ(UserMarkOf(2), J("◎"));
    EXPECT_EQ(UserMarkOf(3), "");
  }
  {
    testing::ModalDriver driver;
    boxes.Answer(1);
    driver.Answer("YUserForm").Click("ClearBtn");
    // Opened for runner 3, the accepted clear still empties every runner.
    EXPECT_TRUE(ShowUserMarkWindow(3, 0, 0));
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(UserMarkOf(r), "") << r;
  }
  // Entry 0 is the declined clear question and entry 1 the ヒモ question.
  EXPECT_EQ(Cp932ToUtf8(boxes.shown()[1].lines[0]), "この馬を◎にして、ヒモ（相手馬）に「翠駆の予想印」");
}

TEST_F(UserMarkWindows, TheCommentIsStoredOnKetteiOnly) {
  SetUserComment(2, J("前走は不利"));
  struct Case {
    const char* name;
    std::function<void(testing::ModalAnswer&)> user;
    bool taken;
    const char* after;
  } cases[] = {
      {"閉じる", [](auto& a) { a.SetText("CommentEdit", J("新しい")).Click("TojiruBtn"); }, false, "前走は不利"},
      {"決定", [](auto& a) { a.SetText("CommentEdit", J("叩き二走目")).Click("KetteiBtn"); }, true, "叩き二走目"},
      {"クリア and 決定", [](auto& a) { a.Click("ClearBtn").Click("KetteiBtn"); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ModalDriver driver;
    std::string shown;
    testing::ModalAnswer& answer = driver.Answer("YCommentForm").Do([&](TForm& form) {
      shown = static_cast<TYCommentForm&>(form).CommentEdit->Text();
    });
    c.user(answer);
    // Taken after the previous case, so it is 前走は不利 for the first two cases and 叩き二走目 for the
    // third, which must be what the edit showed.
    const std::string before = UserCommentOf(2);
    // Only 決定 returns true and stores the text; 閉じる drops the edit.
    EXPECT_EQ(ShowUserCommentWindow(2), c.taken);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(UserCommentOf(2), J(c.after));
  }
}

}  // namespace
}  // namespace zk
