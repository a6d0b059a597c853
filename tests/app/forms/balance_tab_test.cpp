// The balance page on the main window: the year's race days with the chosen day's row and the
// rows in view, a second click on the day opening the results page, the day's figures, the
// yearly table computed, sorted by a heading and cleared by the mark option, a row of an
// unregistered jockey refusing its window, and the files the balance could not read named.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../betting/balance_fixture.h"
#include "analysis/analysis_state.h"
#include "app/forms/main_form.h"
#include "betting/balance_state.h"
#include "betting/forms/balance_tab.h"
#include "core/data_store.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "predict/line_file.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using namespace balance_fixture;

class BalanceTab : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    gSettings = Settings();
    Balance.Reset();
    Analysis.Reset();
    Core.DataFolder = dir.str() + "/JraData";
    Core.UserFolder = dir.str() + "/Yosou";
    Core.SetToday("20241231");
    Core.UiReady = 1;
    WriteLineFile(YearListFile(), {J(" 2024年 ")});
    // Forty race days, newest first; day 3 (row 4) is a holiday.
    std::vector<std::string> days;
    for (int k = 0; k < 40; ++k) {
      const int m = 12 - k / 4, d = 1 + (k % 4) * 7;
      days.push_back("2024" + Two(m) + Two(d) + (k == 3 ? J("祝") : J("日")) + "24" + Race("東京", "Ａ", "1000") +
                     Race("京都", "Ｂ", "ＧⅢ"));
    }
    WriteLineFile(RaceDayListFile("2024"), days);
    form = std::make_unique<TMainForm>(nullptr);
    MainForm = form.get();
    InitPages(*form, nullptr);
    form->MainPage->SetActivePage(form->ShuushiSht);
  }
  void TearDown() override {
    MainForm = nullptr;
    form.reset();
    Core.Reset();
    gSettings = Settings();
    Balance.Reset();
    Analysis.Reset();
  }
  static std::string Race(const char* course, const char* name, const char* grade) {
    std::string t = J(course) + "(" + J(name) + J("・") + J(grade) + ")";
    t.resize(28, ' ');
    return t;
  }

  testing::TempFolder dir;
  testing::ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(BalanceTab, TheDayListKeepsTheChosenDayInViewAndASecondClickOpensIt) {
  Balance.BalanceDayRow = 34;
  InitBalanceTab(*form);
  TStringGrid& g = *form->IShutsuGrid;
  EXPECT_EQ(g.RowCount(), 41);
  EXPECT_EQ(g.Row(), 35);
  EXPECT_EQ(g.TopRow(), 12);
  EXPECT_EQ(g.Cells(0, 1), "12/01");
  EXPECT_EQ(g.Cells(2, 1), Race("京都", "Ｂ", "ＧⅢ"));  // the headline race

  testing::ClickCell(g, 0, 4);  // a first click shows the day
  EXPECT_EQ(Balance.BalanceDayRow, 3);
  EXPECT_EQ(form->IHidukeLbl->Caption(), J("2024/12/22 祝日"));
  EXPECT_EQ(form->IKounyuuLbl->Caption(), J("      0円"));
  EXPECT_EQ(form->MainPage->ActivePage(), form->ShuushiSht);
  testing::ClickCell(g, 0, 4);  // a second click opens it in the results page
  EXPECT_EQ(form->MainPage->ActivePage(), form->SeisekiSht);
  EXPECT_EQ(Analysis.ResultsDayRow, 3);
  EXPECT_EQ(Analysis.ResultsYearIndex, 0);
}

// A bet-list file that is not a bet list is named by the day's figures and by the yearly table.
TEST_F(BalanceTab, TheDayAndTheTableNameTheFilesTheyCouldNotRead) {
  const std::string day = "20241201";
  Store(Payout(day, "05", 11).Pay(layout::HR.win, 0, "02", 500).rec);
  Bets(day, "05", 11, {J("単勝　02"), "1", J("○")});
  WriteLineFile(Core.UserFolder + "/2024/NK/NK202412010512.dat", {J("単勝　02"), "9", J("○")});
  const auto told = [this] {
    int n = 0;
    for (const auto& box : dialogs.shown()) {
      if (box.lines.size() == 3 && box.lines[0] == J("形式を読み取れない買い目ファイルがあります。") &&
          box.lines[2] == "NK202412010512.dat")
        ++n;
    }
    return n;
  };
  InitBalanceTab(*form);  // the newest day, the day of the bets, is shown
  EXPECT_EQ(form->IKounyuuLbl->Caption(), "         100" + J("円"));
  EXPECT_EQ(told(), 1);
  gSettings.BalanceGrouping = 0;  // per month
  form->IKoumokuBox->SetItemIndex(0);
  testing::Click(*form->ShuushiKoushinBtn);
  ASSERT_TRUE(Balance.BalanceTableShown);
  EXPECT_EQ(told(), 2);
}

TEST_F(BalanceTab, TheYearlyTableIsComputedSortedAndClearedByTheMarkOption) {
  const std::string day = "20241201";
  Runner(day, "05", 11, 1, "2020100001", "01001", "00001");
  Runner(day, "05", 11, 2, "2020100002", "01002", "00001");
  Jockey("2024", "01001", J("騎手　一"), J("ｱ"));
  Store(Payout(day, "05", 11).Pay(layout::HR.win, 0, "02", 500).rec);
  Bets(day, "05", 11, {J("単勝　01"), "3", J("○"), J("単勝　02"), "1", J("○")});
  InitBalanceTab(*form);
  testing::ClickCell(*form->IShutsuGrid, 0, 2);
  testing::ClickCell(*form->IShutsuGrid, 0, 1);  // the day of the bets
  EXPECT_EQ(form->IKounyuuLbl->Caption(), "         400" + J("円"));
  EXPECT_EQ(form->IHaraimodoshiLbl->Caption(), "         500" + J("円"));

  gSettings.BalanceGrouping = 1;  // per jockey
  form->IKoumokuBox->SetItemIndex(1);
  testing::Click(*form->ShuushiKoushinBtn);
  TStringGrid& g = *form->ShuushiGrid;
  ASSERT_TRUE(Balance.BalanceTableShown);
  EXPECT_EQ(form->ShuushiKoushinBtn->Caption(), J("更新"));
  EXPECT_EQ(g.Cells(0, 1), " (01002)");  // by return: the winner's jockey first
  EXPECT_EQ(g.Cells(0, 2), J(" 騎手　一"));
  EXPECT_EQ(form->IKoushinHidukeLbl->Caption(), J("（１２月１日の成績まで集計済み）"));

  SortYearTableView(*form, 0);  // by name: a row without a record sorts last
  EXPECT_EQ(g.Cells(0, 1), J(" 騎手　一"));

  testing::ClickCell(g, 0, 2);
  testing::ClickCell(g, 0, 2);  // a second click on an unregistered jockey's row
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().lines[0], J("この騎手のデータは登録されていません。"));

  testing::MouseDownAt(*form->Label146, 2, 2);  // a press on the note parks the selection
  EXPECT_EQ(Balance.BalanceTableRow, 0);
  EXPECT_EQ(g.Row(), g.RowCount() - 1);

  testing::MouseDownAt(*form->ShuukeiMarkChk, 2, 2);  // the mark option clears the table
  EXPECT_EQ(gSettings.BalanceMarkOption, 1);
  EXPECT_FALSE(Balance.BalanceTableShown);
  EXPECT_EQ(form->ShuushiKoushinBtn->Caption(), J("表示"));
  EXPECT_EQ(g.Cells(0, 1), " ");
}

}  // namespace
}  // namespace zk
