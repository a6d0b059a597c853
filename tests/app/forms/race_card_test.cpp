// The race card from the main window over a store the import filled from a generated service:
// "開く", a day chosen in the race-day list, the card's header and boxes, F11 and F12, and the
// card-changes windows. With ZERKA_SNAPSHOT_DIR set the list and the main window are saved as
// pictures; ZERKA_CARD_MONTHS sets how many months of results the service holds (2).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_handlers.h"
#include "cardview/forms/card_pages.h"
#include "cardview/forms/card_tab_views.h"
#include "cardview/forms/card_views.h"
#include "app/forms/main_form.h"
#include "betting/bet_entry.h"
#include "betting/bet_list_file.h"
#include "betting/distribution_state.h"
#include "betting/forms/bunpai_form.h"
#include "betting/forms/kaime_form.h"
#include "betting/forms/wakuren_form.h"
#include "card/odds.h"
#include "core/dialogs.h"
#include "core/window_flags.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/day_loader.h"
#include "card/forms/card_dialogs.h"
#include "card/prediction_services.h"
#include "card/race_opening.h"
#include "cardview/card_painter.h"
#include "cardview/card_templates.h"
#include "core/forms/window_family.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/forms/study_form.h"
#include "predict/predict_engine.h"
#include "predict/line_file.h"
#include "predict/predict_state.h"
#include "platform/system/file_system.h"
#include "predict/study.h"
#include "predict/newspaper/newspaper.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"
#include "platform/vcl/graphics.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

void Snapshot(TControl& control, const std::string& name) {
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(control, std::string(dir) + "/" + name);
}


class RaceCardWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* months = std::getenv("ZERKA_CARD_MONTHS");
    const int n = months && *months ? std::atoi(months) : 2;
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_race_card", end - (n * 30), end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.SetToday(store_->today);
    Core.UiReady = 1;
    Core.StartupDone = 1;
    gSettings.DataSourceMode = 14;
    MainForm = &form;
    Family.MainForm = &form;
    form.Show();
  }
  void TearDown() override {
    MainForm = nullptr;
    Family.MainForm = nullptr;
    gSettings.Reset();
  }
  // "開く" and the race-day list's first line of the special registrations (or of a race day,
  // or of the race day of the date given), then 決定.
  void OpenDay(bool special, const std::string& date = "") {
    testing::ModalDriver driver;
    driver.Answer("ShutsubaForm")
        .Do([&](TForm& f) {
          auto& list = dynamic_cast<TShutsubaForm&>(f);
          ASSERT_GE(list.Lines().size(), 2u);
          EXPECT_EQ(list.ShutsuGrid->Cells(3, 0), J("場所（主なレース）"));
          int row = 1;
          while (row <= static_cast<int>(list.Lines().size()) &&
                 ((list.Lines()[static_cast<std::size_t>(row - 1)].substr(8, 2) == J("特")) != special ||
                  !list.Lines()[static_cast<std::size_t>(row - 1)].starts_with(date))) {
            ++row;
          }
          ASSERT_LE(row, static_cast<int>(list.Lines().size()));
          testing::ClickCell(*list.ShutsuGrid, 0, row);
          Snapshot(f, "race_day_list.png");
        })
        .Click("KetteiBtn");
    testing::Click(*form.HirakuBtn);
  }

  // The card, the engine and the views given installed, with the store's folders the engine
  // reads (base times) and writes (the user's files).
  void InstallCardAndEngine(void (*installViews)() = InstallCardViewHooks) {
    InstallCardHooks();
    InstallPredictionWiring();
    installViews();
    Core.RankingFolder = Core.DataFolder;
    Core.UserFolder = (store_->root / "Yosou").string();
  }
  // Takes the card's, the views' and the engine's hooks and state back to the start when it goes.
  struct Unwire {
    ~Unwire() {
      ResetCardViews();
      ResetCardHooks();
      Predict.Reset();
      DayRun.Reset();
      EngineHooks.Reset();
      PredictionHooks.Reset();
    }
  };
  [[nodiscard]] Unwire WireCardAndEngine(void (*installViews)() = InstallCardViewHooks) {
    InstallCardAndEngine(installViews);
    return {};
  }
  // The card, the engine and the card views installed, a user folder for the bets and the bet
  // window connected to the race loader.
  void InstallForBets(TKaimeForm& kaime) {
    InstallCardAndEngine();
    InstallBetEntryWiring(&kaime);
  }
  // After a test of the bet window: the user folder's bets removed, the card's and the
  // engine's hooks and the bets' state as at start.
  void RemoveBetsAndUninstall() {
    std::error_code ec;
    fs::remove_all(Core.UserFolder, ec);
    ResetCardViews();
    ResetCardHooks();
    Predict.Reset();
    EngineHooks.Reset();
    PredictionHooks.Reset();
    BetEntry.Reset();
    BetWindow.Reset();
    WindowFlags.Reset();
    DistributionState.Reset();
  }

  static testing::SuiteStore* store_;
  TMainForm form{nullptr};
  testing::ScriptedDialogs dialogs;
};

testing::SuiteStore* RaceCardWindow::store_ = nullptr;

TEST_F(RaceCardWindow, OpenShowsTheChosenDaysRaceAndF11F12StepThroughTheDay) {
  OpenDay(false);
  ASSERT_EQ(Card.CardLoaded, 1);
  EXPECT_EQ(Card.CardKindAtLoad, 1);
  EXPECT_EQ(form.KeibajouBox->Items().Count(), Card.DayCourseCount);
  EXPECT_EQ(form.RaceBox->Items().Count(), Card.CourseRaceCounts[Card.SelectedCourse]);
  EXPECT_EQ(form.RaceBox->ItemIndex(), Card.SelectedRace - 1);
  EXPECT_EQ(form.RaceBangouLbl->Caption(), std::to_string(Card.RaceNumber) + "R");
  EXPECT_EQ(form.RaceJouLbl->Caption(), Card.RaceCourseName);
  EXPECT_EQ(form.RaceHidukeLbl->Caption(),
            Card.RaceDate.substr(2, 2) + "/" + Card.RaceDate.substr(4, 2) + "/" + Card.RaceDate.substr(6, 2));
  EXPECT_FALSE(form.RaceCourseLbl->Caption().empty());
  EXPECT_GT(Card.RunnerCount, 0);
  Snapshot(form, "main_window_race.png");

  const int race = Card.SelectedRace;
  const int count = Card.CourseRaceCounts[Card.SelectedCourse];
  testing::PressKey(form, VK_F12);
  EXPECT_EQ(Card.SelectedRace, race == count ? 1 : race + 1);
  EXPECT_EQ(form.RaceBox->ItemIndex(), Card.SelectedRace - 1);
  EXPECT_EQ(form.RaceBangouLbl->Caption(), std::to_string(Card.RaceNumber) + "R");
  testing::PressKey(form, VK_F11);
  testing::PressKey(form, VK_F11);
  EXPECT_EQ(Card.SelectedRace, race == 1 ? count : race - 1);
  if (Card.DayCourseCount > 1) {
    const int course = Card.SelectedCourse;
    testing::PressKey(form, VK_F12, ssCtrl);
    EXPECT_EQ(Card.SelectedCourse, course == Card.DayCourseCount ? 1 : course + 1);
    EXPECT_EQ(form.KeibajouBox->ItemIndex(), Card.SelectedCourse - 1);
  }
  // The race box chosen from with no item: the racecourse's last race.
  EXPECT_EQ(form.RaceBox->Items()[0].substr(0, 6), J("１Ｒ（"));
  form.RaceBox->SetItemIndex(-1);
  form.RaceBox->OnSelect(form.RaceBox);
  EXPECT_EQ(Card.SelectedRace, Card.CourseRaceCounts[Card.SelectedCourse]);
  EXPECT_TRUE(dialogs.shown().empty());
}

// A race of the largest field of the day predicted from the window: the painted pages show
// the prediction and the index page its runs' indices (pictures of them with
// ZERKA_SNAPSHOT_DIR set, the index page with the pointer on a runner's last run).
TEST_F(RaceCardWindow, PredictedRaceFillsBothCardPages) {
  InstallCardHooks();
  InstallPredictionWiring();
  InstallCardViewHooks();
  Core.RankingFolder = Core.DataFolder;  // the base times' files
  Core.UserFolder = (store_->root / "Yosou").string();
  OpenDay(false);
  ASSERT_EQ(Card.CardLoaded, 1);
  int largest = Card.SelectedRace, runners = Card.RunnerCount;
  for (int step = 1; step < Card.CourseRaceCounts[Card.SelectedCourse]; ++step) {
    testing::PressKey(form, VK_F12);
    if (Card.RunnerCount > runners) largest = Card.SelectedRace, runners = Card.RunnerCount;
  }
  while (Card.SelectedRace != largest) testing::PressKey(form, VK_F12);
  form.ShutsuPage->SetActivePage(form.YosouSht);
  form.ImageCursor = form.YosouImg;
  testing::Click(*form.YShisuBtn);
  ASSERT_TRUE(Predict.IndicesComputed);
  PaintActiveCardPage();
  int marked = 0;
  for (int n = 1; n <= Card.RunnerCount; ++n) marked += Card.ProgramMarks[n].empty() ? 0 : 1;
  EXPECT_GT(marked, 0);
  int runIndices = 0;
  for (int n = 1; n <= Card.RunnerCount; ++n) {
    for (int k = 1; k <= 5; ++k) runIndices += CardPrediction.runSpeed[n][k] > 0 ? 1 : 0;
  }
  EXPECT_GT(runIndices, 0);
  form.ShutsuPage->SetActivePage(form.ShisuSht);
  RefreshCardTab();
  ASSERT_EQ(form.ImageCursor, form.ShisuImg);
  PaintActiveCardPage();  // the window's paint (not shown here)
  Core.UiReady = 1;
  testing::MouseMoveTo(*form.ShisuImg, 900, 18 + 5);
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(1, 1));
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) {
    testing::SavePng(*form.ShisuImg, std::string(dir) + "/race_indices.png");
    testing::SavePng(*form.YosouImg, std::string(dir) + "/race_prediction.png");
    form.ShutsuPage->SetActivePage(form.GosouSht);
    form.ImageCursor = form.GosouImg;
    PaintActiveCardPage();
    testing::SavePng(*form.GosouImg, std::string(dir) + "/race_past_runs.png");
  }
  ResetCardViews();
  ResetCardHooks();
  Predict.Reset();
  EngineHooks.Reset();
  PredictionHooks.Reset();
}

TEST_F(RaceCardWindow, ScratchesWindowListsTheCardsRunners) {
  OpenDay(false);
  ASSERT_EQ(Card.CardLoaded, 1);
  const std::vector<ScratchRow> rows = ScratchRows();
  testing::ModalDriver driver;
  driver.Answer("ToriForm")
      .Do([&](TForm& f) {
        auto& w = dynamic_cast<TToriForm&>(f);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const int row = static_cast<int>(i) + 1;
          EXPECT_EQ(w.ShussouGrid->Cells(0, row), rows[i].number);
          EXPECT_EQ(w.ShussouGrid->Cells(1, row), rows[i].name);
          EXPECT_EQ(w.ShussouGrid->Cells(3, row), rows[i].jockey);
          EXPECT_EQ(w.HenkouGrid->Cells(1, row), rows[i].changedJockey);
        }
        EXPECT_EQ(w.ShussouGrid->Cells(1, static_cast<int>(rows.size()) + 1), "");
        Snapshot(f, "scratches.png");
      })
      .Click("TojiruBtn");
  testing::Click(*form.TorikeshiBtn);
  EXPECT_EQ(driver.Pending(), 0);
}

TEST_F(RaceCardWindow, ExpectedRunnersOfAProjectedCardComeBackAfterTheChoice) {
  OpenDay(true);
  ASSERT_EQ(Card.CardLoaded, 1);
  ASSERT_EQ(Card.CardKindAtLoad, 3);
  const int before = Card.RunnerCount;
  ASSERT_GE(before, 3);
  const std::string last = Card.RunnerNames[before];
  testing::ModalDriver driver;
  driver.Answer("TokuForm")
      .Do([&](TForm& f) {
        auto& w = dynamic_cast<TTokuForm&>(f);
        EXPECT_EQ(w.ShussouGrid->Cells(0, 0), J("１"));
        EXPECT_EQ(w.ShussouGrid->Cells(1, 0), Card.NomineeNames[Card.RunnerEntryIndex[1]]);
        EXPECT_EQ(w.HoketsuLst->Items().Count(), Card.EntryCount - before);
        Snapshot(f, "expected_runners.png");
        testing::ClickCell(*w.ShussouGrid, 1, before - 1);  // the last expected runner
        testing::Click(*w.HazusuBtn);
        EXPECT_EQ(w.ShussouGrid->Cells(1, before - 1), "");
        EXPECT_EQ(w.HoketsuLst->Items().Count(), Card.EntryCount - before + 1);
      })
      .Click("KetteiBtn");
  testing::Click(*form.TorikeshiBtn);
  EXPECT_EQ(driver.Pending(), 0);
  // The race was opened again with the chosen runners.
  ASSERT_EQ(Card.RunnerCount, before - 1);
  for (int row = 1; row <= Card.RunnerCount; ++row) EXPECT_NE(Card.RunnerNames[row], last);
}

// The 展開 and オッズ・調教 tabs of an opened race with its indices computed: the pace tab's
// rows and groups, the odds tab's grids and the selection a click on the runner grid moves.
TEST_F(RaceCardWindow, PaceAndOddsTabsOfTheOpenedRace) {
  const Unwire unwire = WireCardAndEngine(InstallCardTabViewHooks);
  InitCardPages(form);  // the grids' headings
  OpenDay(false, "20240616");  // a day of results, whose races kept their odds
  ASSERT_EQ(Card.CardLoaded, 1);
  ASSERT_GE(Card.RunnerCount, 3);

  form.MainPage->SetActivePage(form.ShutsuSht);
  form.ShutsuPage->SetActivePage(form.TenkaiSht);
  RefreshCardTab();
  EXPECT_EQ(form.ShussouGrid->Cells(3, 1), "      ");  // no early-speed index before the computation
  testing::Click(*form.TShisuBtn);
  ASSERT_TRUE(Predict.IndicesComputed);
  EXPECT_NE(form.ShussouGrid->Cells(3, 1), "      ");
  int grouped = 0;
  for (TLabel* group : {form.YNigeLbl, form.YSenkouLbl, form.YKouiLbl, form.YSashiLbl, form.YOikomiLbl})
    grouped += static_cast<int>(group->Caption().size() / 2);
  int running = 0;
  for (int row = 1; row <= Card.RunnerCount; ++row) {
    EXPECT_NE(form.ShussouGrid->Cells(1, row).find(Card.RunnerNames[row].substr(0, 6)), std::string::npos) << row;
    if (Card.ScratchCode[row] == 0) ++running;
  }
  EXPECT_EQ(form.ShussouGrid->Cells(1, Card.RunnerCount + 1), " ");
  EXPECT_LE(grouped, running);
  EXPECT_FALSE(form.PaceLbl->Caption().empty());
  EXPECT_FALSE(form.NigeLbl1->Caption().empty());
  Snapshot(form, "pace_tab.png");

  form.ShutsuPage->SetActivePage(form.OddsSht);
  RefreshCardTab();
  EXPECT_EQ(form.OddsGrid->Cells(1, 1), J("１"));
  EXPECT_EQ(form.RenGrid->Cells(0, 1), " ---- ");  // row of the selected runner 1
  EXPECT_EQ(form.GouseiBameiLbl->Caption().substr(0, 2), J("１"));
  testing::ClickCell(*form.OddsGrid, 2, 3);
  EXPECT_EQ(Card.OddsGridSelection, 3);
  EXPECT_EQ(form.RenGrid->Cells(0, 1), J("３－１"));
  EXPECT_EQ(form.GouseiBameiLbl->Caption().substr(0, 2), J("３"));
  testing::ClickCell(*form.RenGrid, 0, 2);
  EXPECT_EQ(Card.OddsGridPartner, 2);
  EXPECT_EQ(form.Ren3Grid->Cells(0, 1).substr(0, 8), J("１-２-３"));
  Snapshot(form, "odds_tab.png");
}

// 研究 on a day of results after its whole-day run: the study window shows the day's quinella
// races; a race the result window hands back (as its card buttons do) opens on the card, on the
// past-runs page for 出馬表 and predicted on the prediction page for 予想.
TEST_F(RaceCardWindow, ARaceOpenedFromTheOneDayGridShowsItsRacecourseAndRacesInTheBoxes) {
  OpenDay(false);
  ASSERT_EQ(Card.CardLoaded, 1);
  ASSERT_GE(Card.DayCourseCount, 2);
  ASSERT_EQ(Card.SelectedCourse, 1);
  int filled = 0;
  const auto fill = CardHooks.FillRaceBox;
  CardHooks.FillRaceBox = [&] {
    ++filled;
    // Filled for the grid's racecourse, before its race opens.
    EXPECT_EQ(Card.SelectedCourse, 2);
    EXPECT_EQ(form.KeibajouBox->ItemIndex(), 1);
    fill();
  };
  Predict.DayPredictionGridRows[1] = 3;
  form.AYosouGrid2->OnDblClick(form.AYosouGrid2);
  CardHooks.FillRaceBox = fill;
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(std::tie(Card.SelectedCourse, Card.SelectedRace), std::tuple(2, 3));
  EXPECT_EQ(form.RaceBox->Items().Count(), Card.CourseRaceCounts[2]);
  EXPECT_EQ(form.RaceBox->Items()[2], RaceBoxTitles()[2]);
  EXPECT_EQ(form.RaceBox->ItemIndex(), 2);
  EXPECT_EQ(form.MainPage->ActivePage(), form.ShutsuSht);
  EXPECT_EQ(Core.UiReady, 1);
}

TEST_F(RaceCardWindow, UserDataEnteredOnTheOpenRaceOutlivesAWholeDayRun) {
  const Unwire unwire = WireCardAndEngine();
  OpenDay(false, "20240616");
  ASSERT_EQ(Card.CardLoaded, 1);
  // Entered on the open race and not saved yet.
  Card.UserComments[1] = J("調子上向き");
  Card.UserMarks[1] = J("◎");
  Card.DisregardFlags[2][1] = true;
  form.MainPage->SetActivePage(form.AllYosouSht);
  RefreshMainTab();
  dialogs.Answer(kScopeSpecial);
  testing::Click(*form.AllYosouBtn);
  ASSERT_TRUE(Predict.DayPredictionDone);
  OpenRace(0);
  EXPECT_EQ(Card.UserComments[1], J("調子上向き"));
  EXPECT_EQ(Card.UserMarks[1], J("◎"));
  EXPECT_TRUE(Card.DisregardFlags[2][1]);
}

TEST_F(RaceCardWindow, StudyOfTheDayHandsARaceBackToTheCard) {
  const Unwire unwire = WireCardAndEngine();
  OpenDay(false, "20240616");
  ASSERT_EQ(Card.CardLoaded, 1);
  // The first race of the last racecourse, which the run does not open last.
  const int venue = Card.DayCourseCount;
  const std::string key(Read(DayRaceRecord(venue, 1), layout::RA.raceKey));
  for (const TModalResult asked : {kStudyOpenCard, kStudyOpenAndPredict}) {
    SCOPED_TRACE(asked);
    // (Opening the race loads its day again, which starts the whole-day prediction afresh.)
    form.MainPage->SetActivePage(form.AllYosouSht);
    RefreshMainTab();
    dialogs.Answer(kScopeSpecial);
    testing::Click(*form.AllYosouBtn);
    ASSERT_TRUE(Predict.DayPredictionDone);
    testing::ModalDriver driver;
    driver.Answer("AYKenkyuForm").Do([&](TForm& f) {
      auto& w = dynamic_cast<TAYKenkyuForm&>(f);
      EXPECT_NE(w.ZenRaceLbl->Caption(), J("全レース馬連（0戦）"));
      EXPECT_NE(w.UmarenAGrid->Cells(1, 4), " ");
      EXPECT_EQ(w.UmarenAGrid->Cells(0, 1), form.AYJouLbl1->Caption());
      Snapshot(f, "study_window.png");
      OpenStudyRaceResult(key);
      f.SetModalResult(asked);
    });
    form.MainPage->SetActivePage(form.AllYosouSht);
    testing::Click(*form.AYKenkyuBtn);
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_EQ(Card.SelectedCourse, venue);
    EXPECT_EQ(Card.RaceNumber, ParseInt(key.substr(14, 2)).value_or(-1));
    EXPECT_EQ(form.MainPage->ActivePage(), form.ShutsuSht);
    EXPECT_EQ(form.ShutsuPage->ActivePage(), asked == kStudyOpenCard ? form.GosouSht : form.YosouSht);
    EXPECT_EQ(Predict.IndicesComputed, asked == kStudyOpenAndPredict);
    EXPECT_EQ(Core.UiReady, 1);
  }
  EXPECT_EQ(dialogs.shown().size(), 2u) << "only the runs' groups were asked";
}

// The bet window on a generated race: opened from the prediction tab, one bet of each type built
// (a box and a formation among them), edited, closed by another race loading, and the bets found
// again when the race is opened anew.
TEST_F(RaceCardWindow, BetWindowKeepsTheRacesBetsWhenTheRaceIsOpenedAgain) {
  TKaimeForm kaime(nullptr);
  InstallForBets(kaime);
  OpenDay(false, "20240623");  // the coming week's last day: drawn, so its runners have numbers
  ASSERT_EQ(Card.CardLoaded, 1);
  std::vector<int> running;
  for (int n = 1; n <= Card.RunnerCount; ++n)
    if (Card.ScratchCode[n] == 0) running.push_back(n);
  ASSERT_GE(running.size(), 4u);
  form.ShutsuPage->SetActivePage(form.YosouSht);
  RefreshCardTab();
  Core.UiReady = 1;
  testing::Click(*form.NKaimeNyuryokuBtn);
  ASSERT_TRUE(kaime.Visible());
  EXPECT_EQ(WindowFlags.BetWindowOpen, 1);
  EXPECT_EQ(kaime.UmaLsts[0]->Items().Count(), Card.RunnerCount);
  EXPECT_TRUE(kaime.Caption().starts_with(J("任意の買い目を入力　") + Card.RaceCourseName));

  const auto choose = [&](std::initializer_list<std::initializer_list<int>> lists) {
    std::size_t l = 0;
    for (const auto& picks : lists) {
      kaime.UmaLsts[l]->ClearSelection();
      for (int k : picks) kaime.UmaLsts[l]->SetSelected(running[static_cast<std::size_t>(k)] - 1, true);
      ++l;
    }
  };
  const auto build = [&](int type, std::initializer_list<std::initializer_list<int>> lists) {
    testing::Click(*kaime.TypeBtns[static_cast<std::size_t>(type - 1)]);
    choose(lists);
    kaime.KakekinEdit->SetText("2");
    testing::Click(*kaime.TsuikaBtn);
  };
  build(1, {{0}});
  build(2, {{1}});
  build(3, {{0}, {1, 2}});
  build(4, {{0}, {1}});
  testing::Click(*kaime.BoxChk);
  EXPECT_EQ(kaime.UmaGrids[0]->Cells(0, 0), J("ボックス(18頭まで)"));
  build(5, {{0, 1, 2}});
  testing::Click(*kaime.BoxChk);
  testing::Click(*kaime.FormationChk);
  build(6, {{0}, {1}, {2, 3}});
  testing::Click(*kaime.FormationChk);
  build(7, {{0}, {1}, {2, 3}});
  ASSERT_EQ(BetEntry.List.BetCount(), 7);
  Snapshot(kaime, "bet_window.png");
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(kaime.KaimeLst->Items().Count(), static_cast<int>(BetEntry.List.ShownLines().size()));
  EXPECT_EQ(kaime.GoukeiLbl->Caption(), BetTotalText());
  EXPECT_TRUE(RaceBets.UserBetsPresent);
  const std::string path = RaceBetListPath();
  ASSERT_TRUE(FileExists(path));

  // Edits: the second bet deleted, the last moved up, the first marked.
  kaime.KaimeLst->SetItemIndex(BetEntry.List.FirstLine(1) + 1);
  dialogs.Answer(1);
  testing::Click(*kaime.DeleteBtn);
  kaime.KaimeLst->SetItemIndex(BetEntry.List.FirstLine(5));
  testing::Click(*kaime.KaimeUpBtn);
  EXPECT_EQ(kaime.KaimeLst->ItemIndex(), BetEntry.List.FirstLine(4));
  EXPECT_EQ(BetEntry.List.Code(4).substr(0, 6), J("３連単"));
  kaime.KaimeLst->SetItemIndex(0);
  dialogs.Answer(1);
  testing::Click(*kaime.SumiBtn);
  EXPECT_EQ(BetEntry.List.Status(0), J("○"));
  const std::vector<std::string> kept = BetEntry.List.FileLines();
  std::vector<std::string> shown;
  for (int i = 0; i < kaime.KaimeLst->Items().Count(); ++i) shown.push_back(kaime.KaimeLst->Items()[i]);
  EXPECT_EQ(shown, BetEntry.List.ShownLines());
  EXPECT_EQ(ReadLineFile(path).value_or(std::vector<std::string>{}), kept);

  // Another race closes the window; the race opened again shows the same bets.
  testing::PressKey(form, VK_F12);
  EXPECT_FALSE(kaime.Visible());
  EXPECT_EQ(WindowFlags.BetWindowOpen, 0);
  testing::PressKey(form, VK_F11);
  testing::Click(*form.NKaimeNyuryokuBtn);
  ASSERT_TRUE(kaime.Visible());
  EXPECT_EQ(BetEntry.List.FileLines(), kept);
  EXPECT_EQ(kaime.KaimeLst->Items().Count(), static_cast<int>(shown.size()));
  EXPECT_EQ(form.NiniKaimeMemo->Lines().Count(), static_cast<int>(BetMemoLines(kept, 0, Card.RunnerNames).size()));
  testing::Click(*kaime.TojiruBtn);
  EXPECT_FALSE(kaime.Visible());
  EXPECT_EQ(dialogs.unansweredLeft(), 0);
  RemoveBetsAndUninstall();
}

// The distribution and the bracket-quinella dialog on a generated race with odds: two win horses
// distributed over ten units and entered, one bracket pair added, both found in the bet window's
// list and in the race's file.
TEST_F(RaceCardWindow, DistributionAndBracketDialogAddTheirBetsToTheRace) {
  TKaimeForm kaime(nullptr);
  InstallForBets(kaime);
  OpenDay(false, "20240616");
  ASSERT_EQ(Card.CardLoaded, 1);
  // A race of more than 8 runners to which the program gives marks.
  form.ShutsuPage->SetActivePage(form.YosouSht);
  form.ImageCursor = form.YosouImg;
  for (int step = 0; step < 36; ++step) {
    if (Card.RunnerCount > 8) {
      testing::Click(*form.YShisuBtn);
      if (Predict.Current.markedCount >= 2) break;
    }
    testing::PressKey(form, VK_F12);
  }
  ASSERT_GT(Card.RunnerCount, 8);
  ASSERT_GE(Predict.Current.markedCount, 2);
  ASSERT_TRUE(Card.OddsLoaded);
  std::vector<int> priced;
  for (int n = 1; n <= Card.RunnerCount; ++n)
    if (Card.ScratchCode[n] == 0 && LeadingNumber(Card.WinOddsRaw[n]) > 0) priced.push_back(n);
  ASSERT_GE(priced.size(), 2u);
  RefreshCardTab();
  // The bet panel: the hint before a computation, the reference bets of the marks after it.
  RaceBets.BetPanelMode = 1;
  Predict.PredictionFromCache = false;
  ShowPredictionSummary();
  EXPECT_EQ(form.KaimeLbl1->Caption(), J("(右下の「指数計算」ボタンを押すと、参考買い目が表示されます)"));
  EXPECT_FALSE(form.NiniKaimeMemo->Visible());
  Predict.PredictionFromCache = true;
  ShowPredictionSummary();
  EXPECT_TRUE(form.KaimeLbl1->Caption().starts_with(J("馬連　〔"))) << Cp932ToUtf8(form.KaimeLbl1->Caption());
  EXPECT_TRUE(form.KaimeLbl3->Caption().starts_with(J("ワイド〔"))) << Cp932ToUtf8(form.KaimeLbl3->Caption());
  testing::Click(*form.KaimeKirikaeBtn);
  EXPECT_TRUE(form.KaimeLbl1->Caption().starts_with(J("馬単　"))) << Cp932ToUtf8(form.KaimeLbl1->Caption());
  EXPECT_TRUE(form.KaimeLbl3->Caption().starts_with(J("３連複＆単1･2着"))) << Cp932ToUtf8(form.KaimeLbl3->Caption());
  Snapshot(form, "bet_panel.png");
  testing::Click(*form.NKaimeNyuryokuBtn);
  ASSERT_TRUE(kaime.Visible());

  testing::Click(*kaime.TypeBtns[0]);
  kaime.UmaLsts[0]->ClearSelection();
  kaime.UmaLsts[0]->SetSelected(priced[0] - 1, true);
  kaime.UmaLsts[0]->SetSelected(priced[1] - 1, true);
  kaime.KakekinEdit->SetText("10");
  {
    testing::ModalDriver driver;
    driver.Answer("BunpaiForm")
        .Do([&](TForm& f) {
          auto& window = dynamic_cast<TBunpaiForm&>(f);
          EXPECT_EQ(window.Caption(), J("配当が均一になるように資金を分配"));
          ASSERT_GE(window.BunpaiMemo->Lines().Count(), 6);
          EXPECT_EQ(window.BunpaiMemo->Lines()[0], J("資金 1000円"));
          EXPECT_TRUE(window.NyuuryokuBtn->Enabled());
          // Final odds loaded: the refresh only says so.
          const std::string kind = Card.OddsDataKind;
          Card.OddsDataKind = "5";
          testing::Click(*window.OddsKoushinBtn);
          Card.OddsDataKind = kind;
          ASSERT_FALSE(dialogs.shown().empty());
          EXPECT_EQ(dialogs.shown().back().lines[0], J("すでに最終確定オッズを取得しています。"));
          Snapshot(f, "distribution_window.png");
        })
        .Click("NyuuryokuBtn");
    testing::Click(*kaime.BunpaiBtn);
    EXPECT_EQ(driver.Pending(), 0);
  }
  EXPECT_EQ(Dialogs.DialogAnswer, mrOk);
  ASSERT_EQ(BetEntry.List.BetCount(), 2);
  EXPECT_EQ(BetEntry.List.Code(0), J("単勝　") + BetCodeNumber(priced[0]));
  EXPECT_EQ(BetEntry.List.Code(1), J("単勝　") + BetCodeNumber(priced[1]));
  EXPECT_EQ(BetEntry.List.Total(), 10);
  EXPECT_TRUE(kaime.KakekinEdit->Text().empty());
  EXPECT_EQ(kaime.KaimeLst->Items().Count(), static_cast<int>(BetEntry.List.ShownLines().size()));

  {
    testing::ModalDriver driver;
    driver.Answer("WakurenForm")
        .Do([&](TForm& f) {
          auto& dialog = dynamic_cast<TWakurenForm&>(f);
          EXPECT_EQ(dialog.WakuLst1->Items().Count(), 8);
          EXPECT_EQ(dialog.WakuLst1->Items()[4], J(" ５枠"));
          EXPECT_EQ(dialog.WakuGrid1->Cells(0, 0), J("軸枠"));
          dialog.WakuLst1->SetSelected(4, true);
          dialog.WakuLst2->SetSelected(1, true);
          dialog.KakekinEdit->SetText("3");
          Snapshot(f, "bracket_dialog.png");
        })
        .Click("TsuikaBtn");
    testing::Click(*kaime.WakuBtn);
    EXPECT_EQ(driver.Pending(), 0);
  }
  ASSERT_EQ(BetEntry.List.BetCount(), 3);
  EXPECT_EQ(BetEntry.List.Code(2), J("枠連　普0205"));
  EXPECT_EQ(BetEntry.List.ShownLines()[BetEntry.List.FirstLine(2)], J("枠連:２－５"));
  EXPECT_EQ(ReadLineFile(RaceBetListPath()).value_or(std::vector<std::string>{}), BetEntry.List.FileLines());
  EXPECT_TRUE(RaceBets.UserBetsPresent);
  // The panel now lists the user's bets.
  EXPECT_EQ(RaceBets.BetPanelMode, 2);
  EXPECT_TRUE(form.NiniKaimeMemo->Visible());
  EXPECT_FALSE(form.KaimeKirikaeBtn->Visible());
  EXPECT_EQ(form.NiniKaimeMemo->Lines().Count(),
            static_cast<int>(BetMemoLines(BetEntry.List.FileLines(), 0, Card.RunnerNames).size()));

  testing::Click(*kaime.TojiruBtn);
  RemoveBetsAndUninstall();
}

// The study's rows, its hit lists and the page tell one story: a racecourse's row counts the
// races predicted on that racecourse's grid and shows a hit where its list names one, whatever
// order the card keeps its racecourses in.
TEST_F(RaceCardWindow, StudyRowsAgreeWithThePageAndTheHitLists) {
  const Unwire unwire = WireCardAndEngine();
  OpenDay(false, "20240616");
  ASSERT_EQ(Card.CardLoaded, 1);
  ASSERT_GE(Card.DayCourseCount, 2);
  form.MainPage->SetActivePage(form.AllYosouSht);
  RefreshMainTab();
  dialogs.Answer(kScopeAll);
  testing::Click(*form.AllYosouBtn);
  ASSERT_TRUE(Predict.DayPredictionDone);
  // The card's racecourses in another order than the page shows them.
  std::swap(Card.CourseCodes[1], Card.CourseCodes[2]);
  const std::array<TStringGrid*, 3> pageGrids = {form.AYosouGrid1, form.AYosouGrid2, form.AYosouGrid3};
  testing::ModalDriver driver;
  driver.Answer("AYKenkyuForm").Do([&](TForm& f) {
    auto& w = dynamic_cast<TAYKenkyuForm&>(f);
    Snapshot(f, "study_window_all.png");
    std::vector<std::string> listed;
    for (int i = 0; i < w.TekichuUmaRenLst->Items().Count(); ++i) listed.push_back(w.TekichuUmaRenLst->Items()[i]);
    for (int row = 1; row <= Card.DayCourseCount; ++row) {
      const std::string name = w.UmarenAGrid->Cells(0, row);
      SCOPED_TRACE(Cp932ToUtf8(name));
      // The races predicted on the page's grid of this racecourse (the day's payouts are all in).
      TStringGrid* page = pageGrids[static_cast<std::size_t>(row - 1)];
      int predicted = 0;
      for (int r = 1; r <= 12; ++r) {
        if (page->Cells(1, r).find_first_not_of(' ') != std::string::npos) ++predicted;
      }
      ASSERT_GT(predicted, 0);
      const bool inList = std::any_of(listed.begin(), listed.end(),
                                      [&](const std::string& item) { return item.starts_with(J("♪") + name); });
      for (int col = 1; col <= 5; ++col) {
        const std::string cell = w.UmarenAGrid->Cells(col, row);
        if (cell.find(J("回収")) == std::string::npos) {
          EXPECT_EQ(cell, J("的中  0％　") + ToFullWidth(std::to_string(predicted)) + J("戦")) << col;
        }
        if (col == 5) {
          EXPECT_EQ(cell.find(J("回収")) != std::string::npos, inList) << Cp932ToUtf8(cell);
        }
      }
    }
  }).Click("TojiruBtn");
  form.MainPage->SetActivePage(form.AllYosouSht);
  testing::Click(*form.AYKenkyuBtn);
  EXPECT_EQ(driver.Pending(), 0);
}

// Every card page and the newspaper of a predicted race, painted with the shipped fonts: no
// text leaves its cell.
TEST_F(RaceCardWindow, CardPagesAndTheNewspaperKeepEveryTextInItsCell) {
  const Unwire unwire = WireCardAndEngine();
  OpenDay(false, "20240616");
  ASSERT_EQ(Card.CardLoaded, 1);
  const struct {
    CardPage page;
    int height;
    const char* name;
  } pages[] = {{CardPage::PastRuns, kPastRunsPageHeight, "past_runs"},
               {CardPage::Prediction, kPredictionPageHeight, "prediction"},
               {CardPage::Indices, kIndexPageHeight, "indices"}};
  const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
  // Every race of the first racecourse, predicted.
  form.ShutsuPage->SetActivePage(form.YosouSht);
  form.ImageCursor = form.YosouImg;
  for (int race = 1; race <= Card.CourseRaceCounts[Card.SelectedCourse]; ++race) {
    if (race > 1) testing::PressKey(form, VK_F12);
    SCOPED_TRACE(Card.RaceNumber);
    testing::Click(*form.YShisuBtn);
    ASSERT_TRUE(Predict.IndicesComputed);
    for (const auto& p : pages) {
      SCOPED_TRACE(p.name);
      TBitmap picture(kCardPageWidth, p.height);
      TCanvasRecording rec;
      picture.Canvas().SetRecording(&rec);
      Card.SelectedCardRow = 1;
      CardPainter(picture.Canvas(), DesignCardTemplates(), Card, CardPrediction, p.page).PaintPage();
      if (dir) picture.SaveToFile(std::string(dir) + "/fit_" + std::to_string(race) + "_" + p.name + ".png");
      for (const std::string& fault : testing::TextsOutOfTheirCells(rec)) ADD_FAILURE() << fault;
    }
    TBitmap sheet(NewspaperImageWidth(), NewspaperImageHeight(Card.RunnerCount));
    TCanvasRecording rec;
    sheet.Canvas().SetRecording(&rec);
    DrawNewspaperPage(sheet.Canvas());
    if (dir) sheet.SaveToFile(std::string(dir) + "/fit_" + std::to_string(race) + "_newspaper.png");
    for (const std::string& fault : testing::TextsOutOfTheirCells(rec)) ADD_FAILURE() << "newspaper " << fault;
  }
}

}  // namespace
}  // namespace zk
