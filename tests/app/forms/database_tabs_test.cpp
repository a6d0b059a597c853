// The results, jockey and trainer pages of the main window over a store the import filled from
// a generated service: a race's result panel and its opening, the leading tables, a name search
// and the detail windows they open. Snapshots of the pages are saved as PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "analysis/analysis_state.h"
#include "analysis/leading_tables.h"
#include "analysis/results_tab.h"
#include "app/forms/main_form.h"
#include "card/detail_windows.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/system/clock.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class DatabaseTabs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_database_tabs", end - 200, end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    Analysis.Reset();
    Leading.Reset();
    ResultsTab.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.UserFolder = (store_->root / "Yosou").string();
    Core.RankingFolder = (store_->root / "own").string();
    Core.SetToday("20240617");  // the day after the store's last results
    Core.StartupDone = 1;
    gSettings.DataSourceMode = 14;
    MainForm = &form;
    Family.MainForm = &form;
    InitPages(form, nullptr);
    form.Show();
    Core.UiReady = 1;
  }
  void TearDown() override {
    MainForm = nullptr;
    Family.Reset();
    Analysis.Reset();
    Leading.Reset();
    ResultsTab.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    gSettings.Reset();
    Core.Reset();
  }
  void Snapshot(const char* name) {
    testing::SavePng(form, testing::TempDir() + "/" + name + ".png");
    if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(form, std::string(dir) + "/" + name + ".png");
  }

  static testing::SuiteStore* store_;
  ManualClock clock_{LocalDateTime{2024, 6, 17, 12, 0, 0, 0}};
  TMainForm form{nullptr};
  testing::ScriptedDialogs dialogs;
};

testing::SuiteStore* DatabaseTabs::store_ = nullptr;

TEST_F(DatabaseTabs, ResultsPageShowsARaceAndASecondClickOpensIt) {
  testing::SelectTab(*form.MainPage, form.SeisekiSht->PageIndex());
  ASSERT_GT(form.SSeirekiBox->Items().Count(), 0);
  EXPECT_EQ(form.SSeirekiBox->ItemIndex(), 0);
  ASSERT_NE(form.SShutsuGrid->Cells(0, 1), " ");
  EXPECT_NE(form.SHidukeLbl->Caption(), "");
  ASSERT_NE(form.SRaceGrid->Cells(0, 0), " ");

  // A final race with the winner's speed index, by the user's first clicks on the days and races
  // (the newest day may be a card still to run).
  int col = -1, row = -1;
  for (int day = 1; day <= 4 && col < 0; ++day) {
    testing::ClickCell(*form.SShutsuGrid, 0, day);
    for (int c = 0; c < 3 && col < 0; ++c) {
      for (int r = 12; r >= 1 && col < 0; --r) {
        const bool chosen = Analysis.ResultsRaceCol == c + 1 && Analysis.ResultsRaceRow == r;
        if (chosen || form.SRaceGrid->Cells(c, r) == " ") continue;
        testing::ClickCell(*form.SRaceGrid, c, r);
        if (!form.SSpeedLbl->Caption().empty()) col = c, row = r;
      }
    }
  }
  ASSERT_GE(col, 0) << "no race with a speed index in the newest days";
  EXPECT_EQ(form.SRNameLbl->Caption(), form.SRaceGrid->Cells(col, 0) + form.SRaceGrid->Cells(col, row));
  EXPECT_EQ(form.SChakuLbl[1]->Caption().substr(0, 5), J("１着 "));
  EXPECT_EQ(form.STanLbl->Caption().substr(0, 2), J("単"));
  EXPECT_EQ(form.SUmarenLbl->Caption().substr(0, 4), J("馬連"));
  EXPECT_EQ(form.SSpeedLbl->Caption().substr(0, 12), J("１着SP指数…"));
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 0);  // a first click only shows the panel
  Snapshot("results_page");

  testing::ClickCell(*form.SRaceGrid, col, row);
  ASSERT_EQ(WindowFlags.ResultHistoryDepth, 1);
  const std::string key = DetailWindows.ResultHistory[1].raceKey;
  EXPECT_EQ(key, ResultsRaceKey(ResultsTab.day.courses[static_cast<std::size_t>(col)], row));

  // The choices survive a page change; another year goes back to its newest day.
  testing::SelectTab(*form.MainPage, form.KishuSht->PageIndex());
  testing::SelectTab(*form.MainPage, form.SeisekiSht->PageIndex());
  EXPECT_EQ(Analysis.ResultsRaceCol, col + 1);
  EXPECT_EQ(Analysis.ResultsRaceRow, row);
  EXPECT_EQ(form.SRNameLbl->Caption(), form.SRaceGrid->Cells(col, 0) + form.SRaceGrid->Cells(col, row));
}

TEST_F(DatabaseTabs, LeadingPagesRankSearchAndOpenTheirWindows) {
  struct Page {
    TTabSheet* sheet;
    TStringGrid* grid;
    TLabel* asOf;
    TEdit* edit;
    TButton* search;
    TListBox* list;
    const std::string* shown;
    const char* png;
  };
  const Page pages[] = {
      {form.KishuSht, form.KRankGrid, form.KHidukeLbl, form.KKishumeiEdit, form.KKensakuBtn, form.KKishumeiLst,
       &DetailWindows.JockeyWindowCode, "jockey_page"},
      {form.ChouSht, form.CRankGrid, form.CHidukeLbl, form.CChoumeiEdit, form.CKensakuBtn, form.CChoumeiLst,
       &DetailWindows.TrainerWindowCode, "trainer_page"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.png);
    testing::SelectTab(*form.MainPage, p.sheet->PageIndex());
    ASSERT_EQ(p.grid->Cells(0, 1), J("  １"));
    EXPECT_NE(p.asOf->Caption(), "");

    // Two clicks on the first row open its subject.
    testing::ClickCell(*p.grid, 1, 1);
    testing::ClickCell(*p.grid, 1, 1);
    EXPECT_FALSE(p.shown->empty());

    // A search by the second character of the first row's name (a mid-name match).
    const std::string name = p.grid->Cells(1, 1).substr(1, 12);
    const std::string key = name.substr(2, 2);
    p.edit->SetText(key);
    testing::Click(*p.search);
    ASSERT_NE(p.list->Items()[0], " ");
    EXPECT_NE(p.list->Items()[0].find(key), std::string::npos);
    Snapshot(p.png);
    p.list->SetItemIndex(0);
    p.list->OnClick(p.list);
    p.list->OnClick(p.list);
    EXPECT_FALSE(p.shown->empty());
  }
}

}  // namespace
}  // namespace zk
