// The card's history tabs from the main window over a store the import filled from a generated
// service: the course tab's list, statistics, boxes and paging; the head-to-head matrix and its
// details; the past-ten-years page of a named race.

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/history_tabs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cardview/forms/card_handlers.h"
#include "app/forms/main_form.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/day_loader.h"
#include "card/race_opening.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "platform/system/clock.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "racehistory/history_state.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class HistoryTabs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_history_tabs", end - 60, end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.SetToday(TodayText());
    Core.UiReady = 1;
    Core.StartupDone = 1;
    gSettings.DataSourceMode = 14;
    MainForm = &form;
    Family.MainForm = &form;
    form.Show();
    InstallCardHooks();
    InstallHistoryTabHooks();
    ASSERT_TRUE(testing::OpenFirstListedRaceDay("2024"));  // the newest race day of the store
  }
  void TearDown() override {
    ResetCardHooks();
    History.Reset();
    Card.Reset();
    MainForm = nullptr;
    Family.MainForm = nullptr;
    gSettings.Reset();
  }
  void ShowTab(TTabSheet* sheet) {
    form.ShutsuPage->SetActivePage(sheet);
    RefreshCardTab();
  }

  static testing::SuiteStore* store_;
  // Today is the day after the store's last race day, whenever the window reads the clock.
  ManualClock clock_{LocalDateTime{2024, 6, 24, 12, 0, 0, 0}};
  TMainForm form{nullptr};
  testing::ScriptedDialogs dialogs;
};

testing::SuiteStore* HistoryTabs::store_ = nullptr;

TEST_F(HistoryTabs, CourseTabListsTheCoursesRacesWithStatisticsAndPaging) {
  form.MainPage->SetActivePage(form.ShutsuSht);
  ShowTab(form.CourseSht);
  const RaceHistoryState& h = History;
  ASSERT_TRUE(h.CourseTabShown);
  ASSERT_FALSE(h.CourseRaces.races.empty());
  EXPECT_EQ(h.CourseRaces.races[0].raceKey, Card.RaceKey);  // the loaded race comes first
  EXPECT_GE(form.CSKikanBox->Items().Count(), 6);
  EXPECT_EQ(form.CSSensekiLbl->Caption(), J("最近20週の当該コースレース一覧"));
  EXPECT_EQ(form.CSKikanLbl2->Caption(), J("上記条件"));
  EXPECT_EQ(form.ChakudoLbls[1]->Caption().substr(0, 4), J("１番"));
  EXPECT_FALSE(form.CSCourseMidashiLbl->Caption().empty());
  // The description's white lines stand on the tab's green, not on white.
  for (TLabel* line : {form.CSCourseMidashiLbl, form.CSMawariLbl, form.CSSakaLbl}) {
    EXPECT_EQ(line->Font().Color(), clWhite);
    EXPECT_EQ(testing::PixelAt(*form.CourseSht, line->Left() - 2, line->Top() + 1), clGreen);
  }

  form.CSBabaBox->SetItemIndex(2);
  form.CSBabaBox->OnSelect(form.CSBabaBox);
  EXPECT_EQ(form.OmoSenpouLbl->Caption(), J("良・稍重時"));

  const int count = static_cast<int>(h.CourseRaces.races.size());
  testing::Click(*form.CSTopBtn);
  EXPECT_EQ(h.CourseListTop, std::max(count - 10, 0));
  testing::Click(*form.CSEndBtn);
  EXPECT_EQ(h.CourseListTop, 0);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The course tab's race list and its statistics, with the fonts the program ships: no text is
// cut, runs into another or crosses a column line; on the newest page and the oldest.
TEST_F(HistoryTabs, CourseTabKeepsEveryTextInItsCell) {
  form.MainPage->SetActivePage(form.ShutsuSht);
  TCanvasRecording rec;
  form.CourseImg->Canvas().SetRecording(&rec);
  auto check = [&](const char* page) {
    SCOPED_TRACE(page);
    // The page shows its races (up to ten), each a row of several texts.
    const auto shown = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(History.CourseRaces.races.size()), 10);
    ASSERT_GT(shown, 0);
    ASSERT_GT(std::count_if(rec.ops.begin(), rec.ops.end(), [](const TCanvasOp& op) { return op.kind == TCanvasOp::Text; }),
              5 * shown);
    for (const std::string& fault : testing::TextsOutOfTheirCells(rec)) ADD_FAILURE() << fault;
    rec.ops.clear();
  };
  ShowTab(form.CourseSht);
  ASSERT_TRUE(History.CourseTabShown);
  check("newest");
  if (History.CourseRaces.races.size() > 10) {  // a second page
    testing::Click(*form.CSTopBtn);
    check("oldest");
  }
  form.CourseImg->Canvas().SetRecording(nullptr);
  for (const std::string& fault : testing::ControlTextsOutOfTheirBoxes(*form.CourseSht)) ADD_FAILURE() << fault;
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(*form.CourseSht, std::string(dir) + "/course_tab.png");
}

TEST_F(HistoryTabs, HeadToHeadMatrixAndTheDetailsOfAClickedPair) {
  form.MainPage->SetActivePage(form.ShutsuSht);
  ShowTab(form.TaisenSht);
  ASSERT_GE(Card.RunnerCount, 2);
  EXPECT_EQ(form.TaisenGrid->Cells(2, 1), J("１"));
  EXPECT_EQ(form.TaisenGrid->Cells(4, 1), " ");  // the runner against itself
  for (int r = 1; r <= Card.RunnerCount; ++r) {
    for (int c = 1; c <= Card.RunnerCount; ++c) {
      EXPECT_EQ(form.TaisenGrid->Cells(c + 3, r), History.HeadToHead.CellText(r, c));
    }
  }
  testing::ClickCell(*form.TaisenGrid, 5, 1);
  EXPECT_EQ(History.HeadToHeadRow, 1);
  EXPECT_EQ(History.HeadToHeadCol, 5);
  EXPECT_EQ(form.TaisenBameiLbl1->Caption().substr(0, 2), J("１"));
  EXPECT_EQ(form.TaisenBameiLbl2->Left() + form.TaisenBameiLbl2->Width(), 398);
  testing::ClickCell(*form.TaisenGrid, 2, 1);  // a runner's own number: no pair, no details
  EXPECT_TRUE(form.TaisenBameiLbl1->Caption().empty());
}

TEST_F(HistoryTabs, PastTenYearsOfANamedRaceSearchesEveryYear) {
  form.MainPage->SetActivePage(form.ShutsuSht);
  int slot = 0;
  for (int s = 1; s <= Card.CourseRaceCounts[1] && slot == 0; ++s) {
    SelectRace(1, s);
    if (Card.RaceName3 != J("　　　") && !Card.RaceName3.empty()) slot = s;
  }
  if (slot == 0) GTEST_SKIP() << "no named race on the day";
  ShowTab(form.KakoSht);
  ASSERT_TRUE(History.PastTenYearsShown);
  EXPECT_EQ(History.PastTenYearsRows.searched, 10);
  EXPECT_EQ(History.PastTenYearsRows.rows[0].year, std::to_string(std::stoi(Card.RaceYear) - 1));
  EXPECT_EQ(form.KKHeikinTanLbl->Caption().substr(0, 12), J("平均単勝配当"));
  // A newly opened race searches again at the next showing.
  SelectRace(1, slot);
  EXPECT_FALSE(History.PastTenYearsShown);
}

}  // namespace
}  // namespace zk
