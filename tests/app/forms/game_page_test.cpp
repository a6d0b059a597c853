// The game page on the main window: the first visit's welcome, a favourites list and its team
// made through the name dialogs, a team renamed to nothing and deleted, the rule and counting
// controls, the period dialog (the month's real days, an inverted period refused), the members
// shown and opened from the grids, and the ranking and award windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/forms/main_form.h"
#include "card/detail_windows.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "game/forms/game_dialogs.h"
#include "game/forms/game_tab.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/team_members.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using namespace layout;

// Each test gets a fresh main window over its own temporary folder tree. Core, gSettings and Game
// are reset both before and after the test, so no game, rule or period is carried from one test
// into the next.
class GamePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    gSettings = Settings();
    Game.Reset();
    // The Core folders set below all point into these four subfolders.
    for (const char* f : {"Game", "JraData", "Temp", "Desktop"}) std::filesystem::create_directories(dir.path() / f);
    Core.GameFolder = dir.str() + "/Game";
    Core.DataFolder = dir.str() + "/JraData";
    Core.RankingFolder = Core.DataFolder;
    Core.TempFolder = dir.str() + "/Temp";
    Core.DesktopFolder = dir.str() + "/Desktop";
    // Today is 2024-06-10, after the 2024-06-01..02 period that MakeScoredGame sets. The ranking
    // test relies on that period being over for the award button to be enabled.
    Core.SetToday("20240610");
    Core.UiReady = 1;
    form = std::make_unique<TMainForm>(nullptr);
    MainForm = form.get();
    InitPages(*form, nullptr);
  }
  void TearDown() override {
    // MainForm is cleared before the window is destroyed, so the global never points at a freed
    // form.
    MainForm = nullptr;
    form.reset();
    DetailWindows.Reset();
    Core.Reset();
    Game.Reset();
    gSettings = Settings();
  }
  // RefreshMainTab is called after choosing the page, so the page is built from the current Game
  // state.
  void ShowGamePage() {
    form->MainPage->SetActivePage(form->GameSht);
    RefreshMainTab();
  }
  // Clicks 10 pixels in, at the vertical middle of the item's row. For example, with an item
  // height of 16, index 1 gives y = 16 + 8 = 24. This assumes the list is scrolled to its top.
  void ClickItem(TListBox* list, int index) {
    testing::ClickAt(*list, 10, index * list->ItemHeight() + list->ItemHeight() / 2);
  }
  std::vector<std::string> Items(TListBox* list) {
    std::vector<std::string> items;
    // Items are converted from CP932 so the tests can compare them with UTF-8 literals.
    for (int i = 0; i < list->Items().Count(); ++i) items.push_back(Cp932ToUtf8(list->Items()[i]));
    return items;
  }
  // The name passed in carries its own extension. Nothing is saved unless the variable names a
  // folder.
  static void Snapshot(TControl& control, const char* name) {
    if (const char* out = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(control, std::string(out) + "/" + name);
  }
  // A game with rule 1, horses and jockeys counted, over 2024-06-01..02 of a small store, and two
  // teams: A holds the horse that wins (and its jockey), B the horse second.
  void MakeScoredGame() {
    for (const char* day : {"20240601", "20240602"}) {
      testing::AddRecord(testing::ServiceRecord("RA", '7', {{RA.raceKey, std::string(day) + "05010101"}}));
    }
    // Every runner has jockey code 01001. That is why team A's jockey is credited with both runs
    // in the ranking.
    auto run = [](const char* day, const char* id, const std::string& name, const char* place, const char* prize) {
      testing::AddRecord(testing::ServiceRecord("SE", '7', {{SE.raceKey, std::string(day) + "05010101"}, {SE.horseId, id},
                                                           {SE.horseName, name}, {SE.jockeyCode, "01001"},
                                                           {SE.place, place}, {SE.prize, prize}}));
    };
    // The winner's prize 00012345 appears as 123.5 in the horse grid. The runner-up's prize
    // 00004000 is later totalled as 40.0.
    run("20240601", "2020100001", J("ウマイチ"), "01", "00012345");
    run("20240601", "2020100002", J("ウマニ"), "02", "00004000");
    ASSERT_EQ(CreateGame(J("春の大会")), GameChange::kDone);
    SetGameRule("1");
    ToggleCountingFlag(Game.GameCountsJockeys);
    SetGamePeriod("20240601", "20240602");
    // B is added first, yet the page later lists A before B. Each AddMember goes to the team added
    // just before it, so B holds the second horse and A holds the rest.
    ASSERT_EQ(AddTeam("B"), GameChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("ウマニ"), "2020100002", J("牝")), MemberChange::kDone);
    ASSERT_EQ(AddTeam("A"), GameChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kHorse, J("ウマイチ"), "2020100001", J("牡")), MemberChange::kDone);
    // This breeding number matches the HN record that the ranking test adds, which lets the sire
    // window find it again.
    ASSERT_EQ(AddMember(TeamMemberKind::kSire, J("タネウマ"), "1234567801"), MemberChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kJockey, J("騎手　一郎"), "01001"), MemberChange::kDone);
    ASSERT_EQ(AddMember(TeamMemberKind::kTrainer, J("調教　師男"), "01234"), MemberChange::kDone);
  }

  testing::TempFolder dir;
  zk::testing::ScriptedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
};

TEST_F(GamePageTest, FirstGameAndTeamsThroughTheDialogs) {
  ShowGamePage();
  ASSERT_EQ(dialogs.ShownUtf8().size(), 1u);
  EXPECT_TRUE(dialogs.ShownUtf8()[0].starts_with("翠駆３ゲームページへようこそおいでくださいました。"));
  TMainForm& p = *form;
  EXPECT_FALSE(p.GRankingBtn->Enabled());

  std::string prompt;
  int caret = -1;
  testing::ModalDriver driver;
  // A new game opens two dialogs in turn, first the game name and then the first team's name, and
  // the driver answers them in that order. The default name お気に入り has five characters, so a caret
  // at 5 sits after it.
  driver.Answer("GameInForm")
      .Do([&](TForm& f) {
        auto& d = dynamic_cast<TNameInForm&>(f);
        prompt = Cp932ToUtf8(d.NameEdit->Text());
        caret = d.NameEdit->SelStart();
      })
      .Click("KetteiBtn");
  driver.Answer("TeamInForm").SetText("TeamNameEdit", J("チームＡ")).Click("KetteiBtn");
  testing::Click(*p.NewGameBtn);
  EXPECT_EQ(prompt, "お気に入り");
  EXPECT_EQ(caret, 5);
  EXPECT_EQ(Items(p.GFileLst), (std::vector<std::string>{"お気に入り"}));
  EXPECT_EQ(Items(p.GTeamLst), (std::vector<std::string>{"チームＡ"}));
  EXPECT_TRUE(p.GOkiniChk->Checked());
  EXPECT_FALSE(p.GKikanBtn->Enabled());

  driver.Answer("TeamInForm").SetText("TeamNameEdit", "B").Click("KetteiBtn");
  testing::Click(*p.GTeamAddBtn);
  EXPECT_EQ(Items(p.GTeamLst), (std::vector<std::string>{"B", "チームＡ"}));

  // A click on another team makes it current; a second click renames it: to nothing deletes it.
  ClickItem(p.GTeamLst, 1);
  EXPECT_EQ(Game.CurrentTeamIndex, 1);
  // The ClearBtn and KetteiBtn answer serves the second click, renaming the team to nothing.
  // Answer(1) then confirms the deletion question.
  driver.Answer("TeamInForm").Click("ClearBtn").Click("KetteiBtn");
  dialogs.Answer(1);
  ClickItem(p.GTeamLst, 1);
  EXPECT_EQ(Items(p.GTeamLst), (std::vector<std::string>{"B"}));
  EXPECT_EQ(dialogs.ShownUtf8().back(), "チーム チームＡ\nを削除します。よろしいですか？");

  // Rule by a press on the radio button; the scoring controls come on.
  testing::MouseDownAt(*p.GShoukinChk, 4, 4);
  EXPECT_EQ(Game.GameRule, "1");
  EXPECT_TRUE(p.GShoukinChk->Checked());
  EXPECT_TRUE(p.GRankingBtn->Enabled());
  // Once the rule is set, the checkbox press below turns on counting jockeys. The game file is
  // written at once, as CRLF lines.
  testing::MouseDownAt(*p.GKishuChk, 4, 4);
  EXPECT_EQ(Game.GameCountsJockeys, "1");
  EXPECT_TRUE(p.GKishuChk->Checked());
  EXPECT_EQ(testing::ReadFile(dir.path() / "Game" / "GameFile000.dat"),
            "120\r\n1\r\n1\r\n1\r\n0\r\n00000000\r\n00000000\r\n");
}

TEST_F(GamePageTest, PeriodDialogDaysAndOrder) {
  // The years are listed newest first. The end-year box starts one year later, at 2025, so index 1
  // of the start box and index 2 of the end box are both 2023.
  testing::WriteFile(dir.path() / "JraData" / "Seireki.dat",
                     J(" 2024年 ") + "\r\n" + J(" 2023年 ") + "\r\n" + J(" 2022年 ") + "\r\n");
  ASSERT_EQ(CreateGame(J("大会")), GameChange::kDone);
  SetGameRule("2");
  ShowGamePage();
  TMainForm& p = *form;
  int februaryDays = 0, aprilDays = 0;
  testing::ModalDriver driver;
  driver.Answer("GKikanInForm")
      .Do([&](TForm& f) {
        auto& d = dynamic_cast<TGKikanInForm&>(f);
        EXPECT_EQ(d.SYearBox->Items()[0], J("2024年"));
        EXPECT_EQ(d.EYearBox->Items()[0], J("2025年"));
      })
      .Choose("SYearBox", 1)  // 2023
      .Choose("SMonthBox", 1)  // February
      .Do([&](TForm& f) { februaryDays = dynamic_cast<TGKikanInForm&>(f).SDayBox->Items().Count(); })
      .Choose("SMonthBox", 3)
      .Do([&](TForm& f) { aprilDays = dynamic_cast<TGKikanInForm&>(f).SDayBox->Items().Count(); })
      .Choose("SDayBox", 9)      // 2023-04-10
      .Choose("EYearBox", 2)     // 2023
      .Choose("EMonthBox", 0)    // January: before the start
      .Click("KetteiBtn")
      .Do([&](TForm& f) { EXPECT_TRUE(f.Visible()); })
      .Choose("EMonthBox", 4)
      .Choose("EDayBox", 0)      // 2023-05-01
      .Click("KetteiBtn");
  testing::Click(*p.GKikanBtn);
  // 2023 is not a leap year, so February offers 28 days; April offers 30.
  EXPECT_EQ(februaryDays, 28);
  EXPECT_EQ(aprilDays, 30);
  // The first KetteiBtn, with an end in January before the 2023-04-10 start, shows the one refusal
  // and leaves the dialog open for the corrected end.
  ASSERT_EQ(dialogs.ShownUtf8().size(), 1u);
  EXPECT_EQ(dialogs.ShownUtf8()[0], "終了期間が、開始期間よりも前の日付になっています。\nもう一度、期間を設定し直してください。");
  EXPECT_EQ(Game.GamePeriodStart, "20230410");
  EXPECT_EQ(Game.GamePeriodEnd, "20230501");
  EXPECT_EQ(Cp932ToUtf8(p.GKikanLbl->Caption()), "2023年04月10日～2023年05月01日");

  // 消去 unsets the period.
  driver.Answer("GKikanInForm").Click("ClearBtn");
  testing::Click(*p.GKikanBtn);
  EXPECT_EQ(Game.GamePeriodStart, "00000000");
  EXPECT_EQ(Cp932ToUtf8(p.GKikanLbl->Caption()), "（右の設定ボタンで設定できます）");
}

TEST_F(GamePageTest, MembersShownRankedAndHonoured) {
  MakeScoredGame();
  // The HN record gives the sire a name to show in its grid.
  testing::AddRecord(testing::ServiceRecord("HN", '1', {{HN.breedingNo, "1234567801"}, {HN.name, J("タネウマ")}, {HN.sex, "1"}}));
  ShowGamePage();
  TMainForm& p = *form;
  EXPECT_EQ(Items(p.GTeamLst), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Cp932ToUtf8(p.GUmaGrid->Cells(0, 1)), "ウマイチ　　　　　 牡４");
  EXPECT_EQ(p.GUmaGrid->Cells(1, 1), "  1");
  EXPECT_EQ(p.GUmaGrid->Cells(3, 1), "   123.5");
  EXPECT_EQ(Cp932ToUtf8(p.GShubobaGrid->Cells(0, 1)).substr(0, 12), "タネウマ");
  EXPECT_EQ(p.GKishuGrid->Cells(2, 1), "   1");
  EXPECT_EQ(p.GChouGrid->Cells(3, 1), "        0");
  // After showing, the grid's current row is its last one, the spare row.
  EXPECT_EQ(p.GUmaGrid->Row(), p.GUmaGrid->RowCount() - 1);
  Snapshot(p, "game_page.png");

  // A second click on a horse opens it: this one is not in the master files.
  testing::ClickCell(*p.GUmaGrid, 0, 1);
  testing::ClickCell(*p.GUmaGrid, 0, 1);
  ASSERT_FALSE(dialogs.ShownUtf8().empty());
  EXPECT_EQ(dialogs.ShownUtf8().back(), "この競走馬のデータは、登録されていません。");
  // The spare row opens nothing.
  const std::size_t shown = dialogs.ShownUtf8().size();
  testing::ClickCell(*p.GUmaGrid, 0, 28);
  testing::ClickCell(*p.GUmaGrid, 0, 28);
  EXPECT_EQ(dialogs.ShownUtf8().size(), shown);
  // A second click on the sire opens its window with the full breeding number found again.
  testing::ClickCell(*p.GShubobaGrid, 0, 1);
  testing::ClickCell(*p.GShubobaGrid, 0, 1);
  EXPECT_EQ(DetailWindows.SireWindowBreedingNo, "1234567801");
  EXPECT_EQ(dialogs.ShownUtf8().size(), shown);
  // Moving the only horse does nothing.
  testing::ClickCell(*p.GUmaGrid, 0, 1);
  testing::Click(*p.GUmaDownBtn);
  EXPECT_EQ(Cp932ToUtf8(p.GUmaGrid->Cells(0, 1)), "ウマイチ　　　　　 牡４");

  // The ranking under 総賞金勝負, horses and jockeys counted: A's jockey rode both runners. The
  // period is over, so the award opens.
  std::vector<std::string> first, second;
  std::string status, winner, day;
  bool award = false;
  testing::ModalDriver driver;
  // The award button opens HyoushouForm, which the second Answer handles, before TojiruBtn closes
  // the ranking.
  driver.Answer("GRankForm")
      .Do([&](TForm& f) {
        auto& r = dynamic_cast<TGRankForm&>(f);
        for (int c = 0; c < 5; ++c) {
          first.push_back(Cp932ToUtf8(r.RankGrid->Cells(c, 1)));
          second.push_back(Cp932ToUtf8(r.RankGrid->Cells(c, 2)));
        }
        status = Cp932ToUtf8(r.HidukeLbl->Caption());
        award = r.HyoushouBtn->Enabled();
        Snapshot(r, "game_ranking.png");
      })
      .Click("HyoushouBtn")
      .Click("TojiruBtn");
  driver.Answer("HyoushouForm")
      .Do([&](TForm& f) {
        auto& h = dynamic_cast<THyoushouForm&>(f);
        winner = Cp932ToUtf8(h.TeamLbl->Caption());
        day = h.HidukeLbl->Caption();
        Snapshot(h, "game_award.png");
      })
      .Click("TojiruBtn");
  testing::Click(*p.GRankingBtn);
  // A's 286.9 is the winner's 123.45, plus its jockey's 123.45 and 40.00 from riding both runners.
  // B's 40.0 is only the runner-up's prize.
  EXPECT_EQ(first, (std::vector<std::string>{"　  １位", "　A", "      3", "      2", "        286.9"}));
  EXPECT_EQ(second, (std::vector<std::string>{"　  ２位", "　B", "      1", "      0", "         40.0"}));
  EXPECT_EQ(status, "2024年06月02日までの成績を集計済み");
  EXPECT_TRUE(award);
  EXPECT_EQ(winner, "A");
  EXPECT_EQ(day, "2024.06.02");
}

}  // namespace
}  // namespace zk
