// The race result window from the main window over a store the import filled from a generated
// service: opened from the card's 過去１０年 tab, stepped through the day by keys and buttons,
// its history of five, its views and memos. A snapshot of the window is saved as PNG.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_handlers.h"
#include "cardview/forms/history_tabs.h"
#include "app/forms/main_form.h"
#include "app/forms/detail_wiring.h"
#include "app/forms/startup_forms.h"
#include "card/card_result.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/day_loader.h"
#include "card/detail_windows.h"
#include "card/race_opening.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/system/clock.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "racehistory/history_state.h"
#include "result/forms/seiseki_form.h"
#include "result/result_state.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

class ResultWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_result_window", end - 380, end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    Result.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.UserFolder = (store_->root / "Yosou").string();
    Core.RankingFolder = (store_->root / "own").string();
    Core.SetToday(TodayText());
    Core.UiReady = 1;
    Core.StartupDone = 1;
    gSettings.DataSourceMode = 14;
    MainForm = &form;
    Family.MainForm = &form;
    SeisekiForm = &result;
    Family.SeisekiForm = &result;
    form.Show();
    InstallCardHooks();
    InstallResultWiring();
    InstallHistoryTabHooks();
    ASSERT_TRUE(testing::OpenFirstListedRaceDay("2024"));  // the newest race day of the store
  }
  void TearDown() override {
    result.Hide();
    ResetCardHooks();
    ResultWindowHooks.Reset();
    History.Reset();
    Card.Reset();
    Result.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    MainForm = nullptr;
    SeisekiForm = nullptr;
    Family.Reset();
    gSettings.Reset();
  }
  // The race keys of the loaded day's first racecourse.
  std::vector<std::string> DayKeys() const {
    std::vector<std::string> keys;
    for (int s = 1; s <= Card.CourseRaceCounts[1]; ++s) {
      SelectRace(1, s);
      keys.push_back(Card.RaceKey);
    }
    return keys;
  }
  std::string Shown() const { return DetailWindows.ResultHistory[WindowFlags.ResultHistoryDepth].raceKey; }

  static testing::SuiteStore* store_;
  ManualClock clock_{LocalDateTime{2024, 6, 24, 12, 0, 0, 0}};
  TMainForm form{nullptr};
  TSeisekiForm result{nullptr};
  testing::ScriptedDialogs dialogs;
};

testing::SuiteStore* ResultWindow::store_ = nullptr;

TEST_F(ResultWindow, OpensFromThePastTenYearsTabAndStepsThroughTheDay) {
  form.MainPage->SetActivePage(form.ShutsuSht);
  // A race of the day whose race of last year the tab finds.
  bool found = false;
  for (int s = 1; s <= Card.CourseRaceCounts[1] && !found; ++s) {
    SelectRace(1, s);
    if (Card.RaceName3.empty() || Card.RaceName3 == J("　　　")) continue;
    form.ShutsuPage->SetActivePage(form.KakoSht);
    RefreshCardTab();
    found = History.PastTenYearsRows.rows[0].state == PastTenYearsRow::State::kFound;
  }
  if (!found) GTEST_SKIP() << "no named race of last year in the store";
  const std::string lastYear = History.PastTenYearsRows.rows[0].raceKey;
  const int y = 18 + 9 * 45 + 20;  // the row of last year
  testing::MouseMoveTo(*form.KakoImg, 120, y);
  testing::ClickAt(*form.KakoImg, 120, y);
  ASSERT_TRUE(result.Visible());
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(Shown(), lastYear);
  EXPECT_EQ(Result.RaceKey, lastYear);
  EXPECT_TRUE(Result.RaceFound);
  EXPECT_EQ(result.SeiGrid->Cells(0, 1), J("１着"));
  EXPECT_EQ(result.SeiGrid->Cells(2, 1).substr(0, 2), J("＞"));  // the winner, with no name asked for
  EXPECT_EQ(result.HaitouMemo->Lines()[0].substr(0, 5), J(" 前半"));
  // A final race with the course's base time: the winner's speed index in two full-width digits.
  EXPECT_GT(Result.BaseTime, 0);
  EXPECT_EQ(result.SeiGrid->Cells(16, 1).size(), 4u);
  EXPECT_NE(result.SeiGrid->Cells(16, 1), J("　　"));
  EXPECT_EQ(result.HaitouMemo->Lines()[3].substr(0, 5), J(" 単勝"));
  testing::SavePng(result, testing::TempDir() + "/result_window.png");
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(result, std::string(dir) + "/result_window.png");

  // F12 through the racecourse's races back to the first one; each step restarts the history.
  const std::string start = Shown();
  std::vector<std::string> seen;
  for (int k = 0; k < 12; ++k) {
    testing::PressKey(result, VK_F12);
    seen.push_back(Shown());
    EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
    EXPECT_EQ(Result.RaceKey, Shown());
    if (Shown() == start) break;
  }
  EXPECT_EQ(seen.back(), start);
  EXPECT_GT(seen.size(), 1u);
  for (const std::string& key : seen) EXPECT_EQ(key.substr(0, 10), start.substr(0, 10));
  testing::Click(*result.RaceUpBtn);
  EXPECT_NE(Shown(), start);
  testing::PressKey(result, VK_F12);
  EXPECT_EQ(Shown(), start);
  // Ctrl+F12 to the next racecourse of the day when it has more than one.
  testing::PressKey(result, VK_F12, ssCtrl);
  EXPECT_EQ(Shown().substr(0, 8), start.substr(0, 8));
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ResultWindow, FiveDeepHistoryStepsBackAndCloses) {
  const std::vector<std::string> keys = DayKeys();
  ASSERT_GE(keys.size(), 6u);
  for (int k = 0; k < 6; ++k) OpenRaceResultWindow(keys[static_cast<std::size_t>(k)], {}, {}, 0, 0);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 5);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, keys[1]);  // the first opening dropped
  for (int k = 4; k >= 1; --k) {
    testing::Click(*result.TojiruBtn);
    ASSERT_TRUE(result.Visible()) << k;
    EXPECT_EQ(Result.RaceKey, keys[static_cast<std::size_t>(k)]);
  }
  testing::Click(*result.TojiruBtn);
  EXPECT_FALSE(result.Visible());
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 0);
  EXPECT_EQ(WindowFlags.FrontDetailWindow, 0);

  // The title bar closes at once, whatever the history holds.
  for (int k = 0; k < 3; ++k) OpenRaceResultWindow(keys[static_cast<std::size_t>(k)], {}, {}, 0, 0);
  testing::CloseWindow(result);
  EXPECT_FALSE(result.Visible());
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 0);
}

TEST_F(ResultWindow, ViewsByKeysAndMemosSavedOnTheWayOut) {
  // The card's result command opens the loaded race on its post-race memo.
  OpenCurrentRaceResult(true, 2);
  ASSERT_TRUE(result.Visible());
  EXPECT_TRUE(result.MemoBtn->Checked());
  EXPECT_TRUE(result.MemoMemo2->Visible());
  EXPECT_EQ(result.CommentLbl2->Caption(), J("レース後の反省用メモ"));
  testing::TypeText(*result.MemoMemo2, J("出遅れ"));
  // Letters typed into a memo stay there.
  testing::PressKey(result, 'H');
  EXPECT_TRUE(result.MemoBtn->Checked());
  EXPECT_EQ(result.MemoMemo2->Lines()[0], J("出遅れ") + "h");
  result.TojiruBtn->SetFocus();
  testing::PressKey(result, 'T');
  EXPECT_TRUE(result.TenkaiBtn->Checked());
  EXPECT_TRUE(result.KaimeMemo->Visible());
  EXPECT_EQ(result.KaimeMemo->Lines()[0].substr(0, 5), J(" ｢＝｣"));
  testing::SavePng(result, testing::TempDir() + "/result_corners.png");
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(result, std::string(dir) + "/result_corners.png");
  testing::PressKey(result, 'K');
  EXPECT_TRUE(result.KaimeBtn->Checked());
  EXPECT_EQ(result.KaimeMemo->Lines()[0], J(" (買い目は入力されていません)"));
  // 更新 of the race not yet final reaches the import, which has no data-service control here.
  ASSERT_EQ(Result.DataKind, "2");
  testing::Click(*result.KoushinBtn);
  ASSERT_FALSE(dialogs.ShownUtf8().empty());
  EXPECT_EQ(dialogs.ShownUtf8().back(), "速報成績データを取得できませんでした。\nエラーコード-201");
  EXPECT_TRUE(result.KaimeBtn->Checked());
  EXPECT_EQ(Screen.Cursor(), crDefault);
  testing::PressKey(result, 'C');
  EXPECT_TRUE(result.CommentMemo->Visible());
  EXPECT_EQ(result.CommentMemo->Lines()[1], J("(データ未登録)"));
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(result, std::string(dir) + "/result_comments.png");
  testing::PressKey(result, 'H');
  EXPECT_TRUE(result.HaitouMemo->Visible());

  // The memo is saved when the window closes, and read back the next time.
  const std::string file = Core.UserFolder + "/" + Card.RaceKey.substr(0, 4) + "/MM/MM" + Card.RaceKey.substr(0, 10) +
                           Card.RaceKey.substr(14, 2) + "B.dat";
  testing::Click(*result.TojiruBtn);
  EXPECT_FALSE(result.Visible());
  ASSERT_TRUE(fs::exists(file));
  OpenCurrentRaceResult(true, 2);
  EXPECT_EQ(result.MemoMemo2->Lines()[0], J("出遅れ") + "h");
  // Cleared after asking, then saved at the program's end: the file goes.
  dialogs.Answer(1);
  testing::Click(*result.MemoClearBtn2);
  EXPECT_EQ(result.MemoMemo2->Lines().Count(), 0);
  SaveRaceMemos();
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace zk
