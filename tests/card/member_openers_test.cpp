// The member openers: which subject goes where, and the horse window brought back unchanged.

#include <gtest/gtest.h>

#include <vector>

#include "card/detail_windows.h"
#include "card/member_openers.h"
#include "card_fixture.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"

namespace zk {
namespace {

// Fixture that resets the global window state and hooks around each test, so one test's open
// windows or history do not carry into the next; its hooks record what the openers ask the
// interface to do.
class MemberOpeners : public test::CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    // The hooks are installed after these resets, so the recorders below are in place for the
    // whole test.
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    // Each shown window is appended in call order, so a test can check both which windows appeared
    // and their sequence, such as result before horse.
    DetailWindowHooks.Show = [this](DetailWindow w) { shown_.push_back(w); };
    DetailWindowHooks.ClosePedigreeWindow = [this] { ++pedigreeClosed_; };
    DetailWindowHooks.CloseHorseExploreWindow = [this] { ++exploreClosed_; };
    // Two horse records the openers can find by id. Any other id, such as 2020100009, has no
    // record and must raise the not-registered dialog.
    for (const auto& [id, name] : {std::pair{"2020100001", "アカイウマ"}, std::pair{"2020100002", "アオイウマ"}}) {
      testing::AddRecord(testing::ServiceRecord("UM", '1', {{layout::UM.horseId, id}, {layout::UM.name, J(name)}}));
    }
  }
  void TearDown() override {
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    CardStoreTest::TearDown();
  }
  // Reads the history slot at the current depth. Every test here expects depth 1 after an open, so
  // slot 1 is the one checked.
  const HorseRequest& Current() const { return DetailWindows.HorseHistory[WindowFlags.HorseHistoryDepth]; }

  testing::ScriptedDialogs dialogs_;
  std::vector<DetailWindow> shown_;
  int pedigreeClosed_ = 0, exploreClosed_ = 0;
};

// A first open fills the left pane with the defaults pinned here: an all-zero date, 1800, turf and
// flag 1.
TEST_F(MemberOpeners, NewHorseGoesLeftAndTheFormerMovesRight) {
  const std::string a = J("アカイウマ"), b = J("アオイウマ");
  ShowHorseById(a, "2020100001");
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(Current().left.horseId, "2020100001");
  EXPECT_TRUE(Current().right.horseId.empty());
  EXPECT_EQ(Current().date, "00000000");
  EXPECT_EQ(Current().distance, 1800);
  EXPECT_EQ(Current().surface, J("芝"));
  EXPECT_EQ(Current().flag, 1);

  // Opening a second horse restarts the history at depth 1. The former left subject, name
  // included, moves into the right pane.
  ShowHorseById(b, "2020100002");
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);  // the history starts afresh
  EXPECT_EQ(Current().left.horseId, "2020100002");
  EXPECT_EQ(Current().right.horseId, "2020100001");
  EXPECT_EQ(Current().right.name, a);

  // B again: brought back as it is, not a second copy of B and no reload.
  shown_.clear();
  // With the explore flag set, the reopen must call its close hook once and clear the flag, while
  // the right pane stays as it was.
  WindowFlags.HorseExploreOpen = 1;
  ShowHorseById(b, "2020100002");
  EXPECT_EQ(exploreClosed_, 1);
  EXPECT_EQ(WindowFlags.HorseExploreOpen, 0);
  EXPECT_EQ(Current().right.horseId, "2020100001");
  EXPECT_EQ(shown_, std::vector<DetailWindow>{DetailWindow::kHorse});

  // Over the pedigree window: that one closes, the deep-dive flag is cleared.
  WindowFlags.PedigreeOpen = 1;
  WindowFlags.HorseExploreOpen = 1;
  ShowHorseById(b, "2020100002");
  // exploreClosed_ is still 1 although the flag was set again: over the pedigree window only the
  // pedigree close hook runs, and the explore flag is cleared without a close call.
  EXPECT_EQ(pedigreeClosed_, 1);
  EXPECT_EQ(exploreClosed_, 1);
  EXPECT_EQ(WindowFlags.HorseExploreOpen, 0);
  EXPECT_TRUE(dialogs_.shown().empty());
}

// A horse window opened for a race carries that race's date. Reopening the same horse by id gives
// a fresh entry with an all-zero date and cuts the result history by one.
TEST_F(MemberOpeners, HorseShownForARaceIsOpenedAfreshAndTheResultHistoryCut) {
  HorseRequest raced;
  raced.left = {"2020100001", J("アカイウマ"), "01234", J("調教師"), "  "};
  raced.date = "20240526";
  OpenHorseWindow(raced);
  // Two result-history entries at depth 2. After the open the test expects depth 1, with the
  // second entry's key moved into slot 1.
  DetailWindows.ResultHistory[1].raceKey = "2024052605020101";
  DetailWindows.ResultHistory[2].raceKey = "2024052605020102";
  WindowFlags.ResultHistoryDepth = 2;
  shown_.clear();

  ShowHorseById(J("アカイウマ"), "2020100001");
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2024052605020102");
  EXPECT_EQ(shown_, (std::vector<DetailWindow>{DetailWindow::kResult, DetailWindow::kHorse}));
  EXPECT_EQ(Current().date, "00000000");
  EXPECT_TRUE(Current().right.horseId.empty());  // the same horse: its right pane (none) kept
}

// Dirt at 1200 is expected to give band 1 for both the surface and the distance.
TEST_F(MemberOpeners, RankingContextChoosesTheDistanceTable) {
  ShowHorseById(J("アカイウマ"), "2020100001", J("ダ"), 1200);
  EXPECT_EQ(Current().surface, J("ダ"));
  EXPECT_EQ(Current().distance, 1200);
  EXPECT_EQ(Current().surfaceBand, 1);
  EXPECT_EQ(Current().distanceBand, 1);
}

// The unknown id shows exactly one dialog. The depth and the left subject from the first open stay
// untouched.
TEST_F(MemberOpeners, UnknownHorseIsToldAndNothingChanges) {
  ShowHorseById(J("アカイウマ"), "2020100001");
  ShowHorseById(J("シラナイウマ"), "2020100009");
  ASSERT_EQ(dialogs_.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "この競走馬のデータは、登録されていません。");
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(Current().left.horseId, "2020100001");
}

// Opening a new code moves the former one into the second slot. Reopening the current code leaves
// the second slot as it was, yet every call still shows the window, five in all.
TEST_F(MemberOpeners, JockeyAndTrainerSwapTheirSubjects) {
  OpenJockeyByCode("01001");
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01001");
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "");
  EXPECT_EQ(DetailWindows.JockeyWindowDate, "20240601");
  OpenJockeyByCode("01002");
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01002");
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "01001");
  OpenJockeyByCode("01002");
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "01001");

  OpenTrainerByCode("02001");
  OpenTrainerByCode("02002");
  EXPECT_EQ(DetailWindows.TrainerWindowCode, "02002");
  EXPECT_EQ(DetailWindows.TrainerWindowSecondCode, "02001");
  EXPECT_EQ(shown_, (std::vector<DetailWindow>{DetailWindow::kJockey, DetailWindow::kJockey, DetailWindow::kJockey,
                                               DetailWindow::kTrainer, DetailWindow::kTrainer}));
}

}  // namespace
}  // namespace zk
