// The analyse buttons and race lists of the data-analysis page driven as a user would, over the
// small analysis store: each set's own result, the memo and list filled, a line opening the race
// result window, and nothing while the program is busy.

#include "../analysis_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/forms/analysis_page.h"
#include "analysis/forms/analysis_run_page.h"
#include "card/detail_windows.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class AnalysisPageTest : public test::AnalysisStoreTest {
 protected:
  void SetUp() override {
    test::AnalysisStoreTest::SetUp();
    host_ = std::make_unique<TForm>(nullptr, "Host");
    host_->SetBounds(0, 0, 1024, 700);
    auto* pages = new TPageControl(host_.get(), "MainPage");
    pages->SetBounds(0, 0, 1020, 690);
    auto* sheet = new TTabSheet(pages, "BunsekiSht");
    BuildAnalysisPage(pages_, sheet);
    InitAnalysisPage(pages_);
    Core.UiReady = 1;
  }
  void TearDown() override {
    host_.reset();
    test::AnalysisStoreTest::TearDown();
  }

  std::string MemoText(int set) {
    std::string all;
    for (const std::string& l : pages_.AnalysisSet(set).BKekkaMemo->Lines().Lines()) all += Cp932ToUtf8(l) + "\n";
    return all;
  }

  DatabasePages pages_;
  std::unique_ptr<TForm> host_;
  zk::testing::ScriptedDialogs dialogs_;
};

TEST_F(AnalysisPageTest, EachSetShowsItsOwnRunAndOpensItsOwnRaces) {
  AnalysisSetControls& upper = pages_.AnalysisSet(1);
  AnalysisSetControls& lower = pages_.AnalysisSet(2);
  upper.BKeibajouBox->SetItemIndex(1);  // 中山
  upper.BDaysBox->SetItemIndex(0);      // 前２日開催
  testing::Click(*upper.BunsekiBtn);
  EXPECT_EQ(upper.BRaceLst->Items().Count(), 12);
  EXPECT_EQ(Cp932ToUtf8(upper.BRaceLst->Items()[0]), "2021/12/31 中山11Ｒ(３/16頭)");
  const std::string memo = MemoText(1);
  EXPECT_EQ(memo.rfind("\n 【2021/12/26～2021/12/31 (２日開催ぶん)】\n   レースを絞る『中山』\n", 0), 0u) << memo;
  EXPECT_EQ(Analysis.Set(1).AnalysisRaceCount, 3);
  EXPECT_EQ(lower.BRaceLst->Items().Count(), 0);  // the lower set is not run

  lower.BUmabanBoxA->SetItemIndex(7);  // horse number 8
  lower.BUmabanBoxB->SetItemIndex(7);
  testing::Click(*lower.BunsekiBtn);
  EXPECT_EQ(Analysis.Set(2).AnalysisRaceCount, 1);
  EXPECT_EQ(Analysis.Set(1).AnalysisRaceCount, 3);
  EXPECT_EQ(Cp932ToUtf8(upper.BRaceLst->Items()[0]), "2021/12/31 中山11Ｒ(３/16頭)");

  // Two clicks on a line of the upper list open its race with the upper set's runners marked.
  upper.BRaceLst->SetItemIndex(1);
  upper.BRaceLst->OnClick(upper.BRaceLst);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 0);
  upper.BRaceLst->OnClick(upper.BRaceLst);
  ASSERT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2021123106050901");
  EXPECT_EQ(DetailWindows.ResultHistory[1].windowState[1], 1);  // horse number 2
  // A double click on the lower list's line opens the lower set's race.
  lower.BRaceLst->SetItemIndex(0);
  lower.BRaceLst->OnDblClick(lower.BRaceLst);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2021111405040211");
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) {
    host_->Show();
    testing::SavePng(*host_, std::string(dir) + "/analysis_page.png");
  }
}

// The page after a run, with the fonts the program ships: every line of the result memo and
// every item of the condition boxes (the distances among them) shows whole, no label runs into
// another.
TEST_F(AnalysisPageTest, TheResultAndTheConditionBoxesShowTheirTextsWhole) {
  AnalysisSetControls& upper = pages_.AnalysisSet(1);
  upper.BKeibajouBox->SetItemIndex(1);  // 中山
  upper.BKeibajouBox->OnSelect(upper.BKeibajouBox);
  ASSERT_GT(upper.BKyoriBoxA->Items().Count(), 1);
  upper.BDaysBox->SetItemIndex(0);
  host_->Show();
  testing::Click(*upper.BunsekiBtn);
  ASSERT_GT(upper.BKekkaMemo->Lines().Count(), 5);
  for (const std::string& fault : testing::ControlTextsOutOfTheirBoxes(*host_)) ADD_FAILURE() << fault;
}

TEST_F(AnalysisPageTest, FreeBoundsOffTheirFreeItemAreDroppedAndABusyProgramRunsNothing) {
  Analysis.Set(1).AnalysisFreeBodyLow = 4600;  // the box stands on "全て"
  Analysis.Set(1).AnalysisFreeOddsHigh = 99;
  AnalysisSetControls& upper = pages_.AnalysisSet(1);
  upper.BOddsBoxB->SetItemIndex(24);
  upper.BOddsBoxB->Items().Put(24, J("9.9倍"));
  const AnalysisRequest r = AnalysisRequestOf(pages_, 1);
  EXPECT_EQ(r.OddsTextTo, J("9.9倍"));
  EXPECT_EQ(r.DistanceFrom, 0);
  testing::Click(*upper.BunsekiBtn);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeBodyLow, 0);
  EXPECT_EQ(Analysis.Set(1).AnalysisFreeOddsHigh, 99);
  EXPECT_NE(MemoText(1).find("単ｵｯｽﾞ～9.9倍"), std::string::npos) << MemoText(1);

  Core.UiReady = 0;
  pages_.AnalysisSet(2).BunsekiBtn->OnClick(pages_.AnalysisSet(2).BunsekiBtn);
  EXPECT_EQ(pages_.AnalysisSet(2).BRaceLst->Items().Count(), 0);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The copy button gives the lower set the upper set's conditions: both sets' runs write the
// same lines and list the same races.
TEST_F(AnalysisPageTest, ACopiedSetAnalysesLikeTheUpperOne) {
  AnalysisSetControls& upper = pages_.AnalysisSet(1);
  testing::ChooseItem(*upper.BKeibajouBox, 1);  // 中山
  testing::ChooseItem(*upper.BDaysBox, 0);      // 前２日開催
  testing::ChooseItem(*upper.BUmabanBoxA, 7);   // horse number 8 onwards
  testing::ChooseItem(*upper.BUmabanBoxB, 17);
  testing::Click(*pages_.DoujouBtn);
  testing::Click(*upper.BunsekiBtn);
  testing::Click(*pages_.AnalysisSet(2).BunsekiBtn);
  EXPECT_GT(Analysis.Set(1).AnalysisRaceCount, 0);
  EXPECT_EQ(Analysis.Set(2).AnalysisRaceCount, Analysis.Set(1).AnalysisRaceCount);
  EXPECT_EQ(MemoText(2), MemoText(1));
  EXPECT_EQ(pages_.AnalysisSet(2).BRaceLst->Items().Lines(), upper.BRaceLst->Items().Lines());
}

}  // namespace
}  // namespace zk
