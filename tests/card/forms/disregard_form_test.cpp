// The runs-to-disregard window as the user works it: clicks on the painted rows, Esc, 決定,
// 度外視解除 and 全ての馬を解除, and what reaches the card's flags and the race's indices.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "card/card_state.h"
#include "card/forms/disregard_form.h"
#include "card/prediction_services.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using Flags = Slots<bool, kPastRunSlots>;

// Slot n is set for each run n listed and every other slot stays false, so RunsSet({}) equals
// Flags{}.
Flags RunsSet(std::initializer_list<int> runs) {
  Flags f{};
  for (int n : runs) f[static_cast<std::size_t>(n)] = true;
  return f;
}

// A click on the run cell of past run n (run 5 is the top row).
void ClickRun(TForm& form, int n) {
  // Rows are 44 apart going down from run 5: run 5 gives y = 47 and run 1 gives y = 223, always at
  // x = 100, and the mouse is moved there before the click.
  const int x = 100, y = 27 + (5 - n) * 44 + 20;
  testing::MouseMoveTo(form, x, y);
  testing::ClickAt(form, x, y);
}

// Each test gets a loaded card of three runners, each on the entry of its own number, with row 2
// selected and hooks that record every index computation.
class DisregardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Card.Reset();
    Core.UiReady = 1;
    Card.CardLoaded = 1;
    Card.RunnerCount = 3;
    Card.EntryCount = 3;
    for (int r = 1; r <= 3; ++r) Card.RunnerEntryIndex[static_cast<std::size_t>(r)] = r;
    Card.SelectedCardRow = 2;
    Card.RunnerBrackets[2] = 2;
    // The name holds a full-width space, which the window's caption leaves out.
    Card.RunnerNames[2] = J("テスト　ホース");
    // Only runs 1 to 3 get a course name, so runs 4 and 5 count as absent for the selected runner.
    for (int n = 1; n <= 3; ++n) Card.PastRunCourseNames[2][static_cast<std::size_t>(n)] = J("東京");
    PredictionHooks.Reset();
    PredictionHooks.ForgetComputedIndices = [this] { forgotten = true; };
    PredictionHooks.ComputeIndices = [this] {
      // Each computation stores whether the forget hook ran before it and a copy of every runner's
      // flags at that moment.
      computeCalls.push_back({forgotten, Card.DisregardFlags});
      return true;
    };
  }
  void TearDown() override {
    PredictionHooks.Reset();
    Card.Reset();
  }
  struct Call {
    bool afterForget;
    PerEntry<Flags> flags;
  };
  bool forgotten = false;
  std::vector<Call> computeCalls;
  testing::ScriptedDialogs boxes;
};

TEST_F(DisregardWindow, ClicksReachTheCardOnlyThrough決定AndAbsentRunsStayOff) {
  struct Case {
    const char* name;
    std::function<void(TDogaishiInForm&)> user;
    Flags after;
    bool recomputed;
  } cases[] = {
      {"toggles then Esc",
       [](TDogaishiInForm& f) {
         // From {2} these clicks give {1}, but Esc throws the window's copy away, so the card
         // keeps {2}.
         ClickRun(f, 1);
         ClickRun(f, 2);
         testing::PressKey(f, VK_ESCAPE);
       },
       RunsSet({2}), false},
      {"toggles then 決定",
       [](TDogaishiInForm& f) {
         // Starting from {2}: run 1 on gives {1, 2}, run 3 on gives {1, 2, 3}, and run 2 off
         // leaves {1, 3}.
         ClickRun(f, 1);
         ClickRun(f, 3);
         ClickRun(f, 2);
         testing::Click(*f.KetteiBtn);
       },
       RunsSet({1, 3}), true},
      {"absent runs 4 and 5 ignore clicks",
       [](TDogaishiInForm& f) {
         ClickRun(f, 4);
         ClickRun(f, 5);
         testing::Click(*f.KetteiBtn);
       },
       RunsSet({2}), true},
      {"度外視解除 then Esc",
       [](TDogaishiInForm& f) {
         testing::Click(*f.KaijoBtn);
         testing::PressKey(f, VK_ESCAPE);
       },
       RunsSet({2}), false},
      {"度外視解除 then 決定",
       [](TDogaishiInForm& f) {
         testing::Click(*f.KaijoBtn);
         testing::Click(*f.KetteiBtn);
       },
       Flags{}, true},
      {"clicks while the program is busy",
       [](TDogaishiInForm& f) {
         // Clicks are ignored while UiReady is 0, yet 決定 still stores the unchanged flags and
         // recomputes.
         Core.UiReady = 0;
         ClickRun(f, 1);
         Core.UiReady = 1;
         testing::Click(*f.KetteiBtn);
       },
       RunsSet({2}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture, so the flags are set again each time; runner 3's {5} shows that
    // only the selected row's entry is written.
    Card.DisregardFlags[2] = RunsSet({2});
    Card.DisregardFlags[3] = RunsSet({5});
    forgotten = false;
    computeCalls.clear();
    testing::ModalDriver driver;
    std::string caption;
    bool openFlagWhileShown = false;
    // The driver runs this once the window is shown modally, capturing its caption and the open
    // flag before the case's steps close it.
    driver.Answer("DogaishiInForm").Do([&](TForm& form) {
      auto& f = static_cast<TDogaishiInForm&>(form);
      caption = f.UBameiLbl->Caption();
      openFlagWhileShown = WindowFlags.DisregardDialogOpen != 0;
      c.user(f);
    });
    OpenDisregardDialog();
    EXPECT_EQ(caption, J("２枠２番テストホース"));
    EXPECT_TRUE(openFlagWhileShown);
    EXPECT_EQ(WindowFlags.DisregardDialogOpen, 0);
    EXPECT_EQ(Card.DisregardFlags[2], c.after);
    EXPECT_EQ(Card.DisregardFlags[3], RunsSet({5}));  // other runners untouched
    ASSERT_EQ(computeCalls.size(), c.recomputed ? 1u : 0u);
    if (c.recomputed) {
      // Forgotten first, so the engine recomputes without asking, with the new flags.
      EXPECT_TRUE(computeCalls[0].afterForget);
      EXPECT_EQ(computeCalls[0].flags[2], c.after);
    }
    // None of these cases asks a question.
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(DisregardWindow, ClearingEveryRunnerReachesEveryNomineeOfAProjectedCardAfterYes) {
  Card.EntryCount = 40;  // nominees; the card shows three of them
  Card.RunnerEntryIndex = {};
  Card.RunnerEntryIndex[1] = 7;
  Card.RunnerEntryIndex[2] = 21;
  Card.RunnerEntryIndex[3] = 40;
  // Entry e gets run e % 5 + 1, so entry 1 and entry 41 both hold {2}.
  for (int e = 1; e <= 41; ++e) Card.DisregardFlags[static_cast<std::size_t>(e)] = RunsSet({e % 5 + 1});
  {
    testing::ModalDriver driver;
    // Answer 2 refuses the question, so the following Esc leaves every flag as it was and nothing
    // is recomputed.
    boxes.Answer(2);
    driver.Answer("DogaishiInForm").Click("AllKaijoBtn").Key(VK_ESCAPE);
    OpenDisregardDialog();
    EXPECT_EQ(Card.DisregardFlags[1], RunsSet({2}));
    EXPECT_TRUE(computeCalls.empty());
  }
  {
    testing::ModalDriver driver;
    boxes.Answer(1);
    driver.Answer("DogaishiInForm").Click("AllKaijoBtn");  // closes the window itself
    OpenDisregardDialog();
  }
  // Every entry up to EntryCount is cleared, including the 37 that are not on the card.
  for (int e = 1; e <= 40; ++e) EXPECT_EQ(Card.DisregardFlags[static_cast<std::size_t>(e)], Flags{}) << e;
  EXPECT_EQ(Card.DisregardFlags[41], RunsSet({2}));  // beyond the nominees
  ASSERT_EQ(computeCalls.size(), 1u);
  EXPECT_TRUE(computeCalls[0].afterForget);
  // Each press of AllKaijoBtn asks one question; index 1 is the accepted one.
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(boxes.shown()[1].lines[0]), "この馬だけでなく、出走全馬の度外視設定を");
}

TEST_F(DisregardWindow, OpensOnlyForASelectedRowOfALoadedCard) {
  // No row selected, an unloaded card and a row past RunnerCount; the unary plus turns each lambda
  // into a function pointer so the list has one type, and SetUp restores the card after each case.
  for (auto setUp : {+[] { Card.SelectedCardRow = 0; }, +[] { Card.CardLoaded = 0; }, +[] { Card.SelectedCardRow = 4; }}) {
    setUp();
    testing::ModalDriver driver;
    OpenDisregardDialog();  // an unexpected window would fail the driver
    EXPECT_TRUE(driver.Shown().empty());
    SetUp();
  }
}

}  // namespace
}  // namespace zk
