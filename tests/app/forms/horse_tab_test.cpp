// The 競走馬 page of the main window on a generated store: a cohort computed on the user's word
// and shown, a group on dirt with JRA horses only, the name search, and rows that open the
// horse window. Saves the page as PNG files when ZERKA_SNAPSHOT_DIR names a folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "analysis/analysis_state.h"
#include "analysis/horse_ranking.h"
#include "app/forms/main_form.h"
#include "card/detail_windows.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

// A generated store covering the 60 days up to 2024-06-16 is shared by the suite's tests. Each
// test gets an empty own folder for rankings, wiped before and after, so every test starts with no
// ranking computed.
class HorseTab : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_horse_tab", end - 60, end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    gSettings = Settings();
    Analysis.Reset();
    Ranking.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Core.DataFolder = store_->dataFolder;
    // The rankings folder sits beside the data folder in the store's root.
    own_ = std::filesystem::path(store_->dataFolder).parent_path() / "own";
    std::filesystem::remove_all(own_);
    std::filesystem::create_directories(own_);
    Core.RankingFolder = own_.string();
    Core.SetToday("20240617");
    form_ = std::make_unique<TMainForm>(nullptr);
    MainForm = form_.get();
    InitPages(*form_, nullptr);
    // Opening a detail window shows nothing on screen, while the history state that the tests
    // check is still set.
    DetailWindowHooks.Show = [](DetailWindow) {};
    Core.UiReady = 1;
    form_->Show();
  }
  void TearDown() override {
    MainForm = nullptr;
    form_.reset();
    std::filesystem::remove_all(own_);
    Core.Reset();
    gSettings = Settings();
    Analysis.Reset();
    Ranking.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
  }
  void ShowPage() {
    form_->MainPage->SetActivePage(form_->UmaSht);
    RefreshMainTab();
  }
  void Shot(const char* name) {
    if (const char* folder = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(*form_->UmaSht, std::string(folder) + "/" + name);
  }
  // Returns the cell in UTF-8 for comparison with literals.
  std::string Cell(int col, int row) const { return Cp932ToUtf8(form_->URankGrid->Cells(col, row)); }

  static testing::SuiteStore* store_;
  std::filesystem::path own_;
  testing::ScriptedDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
};

testing::SuiteStore* HorseTab::store_ = nullptr;

TEST_F(HorseTab, CohortComputedOnAskingThenShownAndOpened) {
  ShowPage();
  TMainForm& f = *form_;
  EXPECT_EQ(Cp932ToUtf8(f.UKoushinBtn->Caption()), "表示");  // no ranking yet
  EXPECT_EQ(f.UBameiLst->Items().Count(), 36);
  ASSERT_EQ(Cp932ToUtf8(f.USeirekiBoxR->Items()[f.USeirekiBoxR->ItemIndex()]), " ３歳馬 ");

  // Answers yes to the question about computing the ranking. Choosing the already selected cohort
  // is enough to raise it.
  dialogs_.Answer(1);  // "ランキング算出には…": yes
  testing::ChooseItem(*f.USeirekiBoxR, f.USeirekiBoxR->ItemIndex());
  ASSERT_GT(Ranking.ShownRows.size(), 10u);
  EXPECT_EQ(Analysis.RankingCohort, 4);
  EXPECT_EQ(Cp932ToUtf8(f.UKoushinBtn->Caption()), "更新");

  EXPECT_NE(Cp932ToUtf8(f.UHidukeLbl->Caption()).find("現在）"), std::string::npos);
  EXPECT_EQ(Cell(0, 1), "  １");
  EXPECT_EQ(Cp932ToUtf8(f.URankHaniLbl->Caption()), "競走馬「芝（中長距離）」スピード指数ランキング");
  EXPECT_GE(f.URankGrid->RowCount(), 35);
  // The grid ends in a blank spare row.
  EXPECT_EQ(f.URankGrid->Cells(1, f.URankGrid->RowCount() - 1), " ");
  Shot("horse_tab_3yo_turf.png");

  // A second click on a row opens the horse window with the ranking's surface.
  testing::ClickCell(*f.URankGrid, 1, 2);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 0);
  testing::ClickCell(*f.URankGrid, 1, 2);
  ASSERT_EQ(WindowFlags.HorseHistoryDepth, 1);
  // The grid's row 2 shows ShownRows[1], since the grid's row 0 is its header; history entries
  // count from 1.
  EXPECT_EQ(DetailWindows.HorseHistory[1].left.horseId, Ranking.ShownRows[1].horseId);
  EXPECT_EQ(DetailWindows.HorseHistory[1].surface, J("芝"));
  EXPECT_EQ(DetailWindows.HorseHistory[1].distance, 1800);

  // The page shown again keeps the loaded ranking.
  const std::size_t shown = Ranking.ShownRows.size();
  // Showing the page again keeps the loaded ranking, without asking again. unansweredLeft checks
  // that the single scripted answer was used.
  ShowPage();
  EXPECT_EQ(Ranking.ShownRows.size(), shown);
  EXPECT_TRUE(dialogs_.unansweredLeft() == 0);
}

TEST_F(HorseTab, GroupOnDirtWithJraHorsesOnly) {
  ShowPage();
  TMainForm& f = *form_;
  testing::MouseDownAt(*f.UDartBtn, 2, 2);
  testing::MouseDownAt(*f.UJraOnlyChk, 2, 2);
  EXPECT_EQ(Analysis.RankingSurface, 2);
  EXPECT_TRUE(Analysis.RankingJraOnly);
  EXPECT_TRUE(f.UJraOnlyChk->Checked());
  dialogs_.Answer(1);  // "２歳馬のランキングは、まだ算出されていません。算出しますか？": yes, all
  testing::ChooseItem(*f.USeirekiBoxR, 0);  // " 2～6歳 "
  EXPECT_EQ(Analysis.RankingCohort, 0);
  ASSERT_FALSE(Ranking.ShownRows.empty());
  EXPECT_EQ(Cp932ToUtf8(f.URankHaniLbl->Caption()), "競走馬「ダート（中長距離）」SP指数ランキング");
  // Every shown horse must belong to one of the two JRA training centres.
  for (int r = 1; r <= static_cast<int>(Ranking.ShownRows.size()); ++r) {
    const std::string region = Cell(7, r);
    EXPECT_TRUE(region == " 美浦" || region == " 栗東") << region;
  }
  Shot("horse_tab_2to6_dirt_jra.png");
}

TEST_F(HorseTab, NameSearchListsSortsAndOpens) {
  ShowPage();
  TMainForm& f = *form_;
  // The first two characters of some stored two-year-old's name.
  const std::string name = testing::TextOf(*f.UBameiEdit);
  EXPECT_TRUE(name.empty());
  std::string key;
  {
    RecordReader reader;
    // Buckets are tried in order. The key is the first two bytes of the name in the first record
    // of the first file that opens.
    for (const std::string bucket : {"AA", "KA", "SA", "TA", "MA", "RA"}) {
      if (reader.Open(HorseRecordFile("2022", bucket), kHorseRecordLength)) {
        key = std::string(Read(reader.Next(), layout::UM.name).substr(0, 2));
        break;
      }
    }
  }
  ASSERT_FALSE(key.empty());
  f.UBameiEdit->SetText(key);
  testing::Click(*f.UKensakuBtn);
  ASSERT_FALSE(Ranking.HorseSearchResults.empty());
  EXPECT_GE(f.UBameiLst->Items().Count(), 36);
  // Each result's name begins with the key.
  for (const auto& [n, id] : Ranking.HorseSearchResults) EXPECT_EQ(n.substr(0, 2), key);
  Shot("horse_tab_search.png");

  f.UBameiLst->SetItemIndex(0);
  f.UBameiLst->OnDblClick(f.UBameiLst);
  ASSERT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.HorseHistory[1].left.horseId, Ranking.HorseSearchResults[0].second);

  // An empty key: 36 blank items, nothing searched.
  testing::Click(*f.UClearBtn);
  testing::Click(*f.UKensakuBtn);
  EXPECT_EQ(f.UBameiLst->Items().Count(), 36);
  EXPECT_TRUE(Ranking.HorseSearchResults.empty());
}

}  // namespace
}  // namespace zk
