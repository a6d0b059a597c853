// The horse windows from the main window over a store the import filled from a generated
// service: a runner of the opened card in the horse window, its deep-dive and its pedigree,
// and back to the card. With ZERKA_SNAPSHOT_DIR set the three windows are saved as pictures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_handlers.h"
#include "app/forms/detail_wiring.h"
#include "people/forms/deep_forms.h"
#include "people/forms/person_forms.h"
#include "people/people_state.h"
#include "app/forms/main_form.h"
#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/detail_windows.h"
#include "card/run_fields.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "horse/forms/kettou_form.h"
#include "horse/forms/uma2_form.h"
#include "horse/forms/uma_form.h"
#include "horse/horse_state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

void Snapshot(TControl& control, const std::string& name) {
  if (const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR")) testing::SavePng(control, std::string(dir) + "/" + name);
}

class HorseWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const gen::Date end = gen::Date::FromYmd(2024, 6, 16);
    store_ = new testing::SuiteStore("zk_horse_windows", end - 60, end);
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(store_->ok);
    Core.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    Horse.Reset();
    Core.DataFolder = store_->dataFolder;
    Core.SetToday(store_->today);
    Core.UiReady = 1;
    Core.StartupDone = 1;
    gSettings.DataSourceMode = 14;
    MainForm = &form;
    Family.MainForm = &form;
    form.Show();
    uma.reset(CreateForm<TUmaForm>(nullptr));
    uma2.reset(CreateForm<TUma2Form>(nullptr));
    kettou.reset(CreateForm<TKettouForm>(nullptr));
    InstallCardHooks();
    InstallHorseWiring();
    ASSERT_TRUE(testing::OpenFirstListedRaceDay("2024"));  // the newest race day of the store
  }
  void TearDown() override {
    kettou.reset();
    uma2.reset();
    uma.reset();
    ResetCardHooks();
    HorseWindowHooks.Reset();
    Horse.Reset();
    Card.Reset();
    WindowFlags.Reset();
    DetailWindows.Reset();
    MainForm = nullptr;
    Family.Reset();
    gSettings.Reset();
  }

  static testing::SuiteStore* store_;
  TMainForm form{nullptr};
  std::unique_ptr<TUmaForm> uma;
  std::unique_ptr<TUma2Form> uma2;
  std::unique_ptr<TKettouForm> kettou;
  testing::ScriptedDialogs dialogs;
};

testing::SuiteStore* HorseWindows::store_ = nullptr;

TEST_F(HorseWindows, ARunnerOfTheCardThroughTheDeepDiveAndThePedigreeAndBack) {
  ASSERT_GE(Card.RunnerCount, 2);
  OpenRunnerHorseWindow(1);
  ASSERT_TRUE(uma->Visible());
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  const HorsePaneData& pane = Horse.Panes[1];
  ASSERT_TRUE(pane.profile.found);
  EXPECT_EQ(uma->Pane[1].UBameiLbl->Caption(), RemoveFullWidthBlanks(Card.RunnerNames[1]));
  // Seen as of the card's day: no run after it.
  for (const HorseRun& run : pane.runs) EXPECT_LE(run.raceDate, Card.RaceDate);
  Snapshot(*uma, "horse_window.png");

  // A second runner: the first moves to the left-hand pane.
  OpenRunnerHorseWindow(2);
  EXPECT_EQ(DetailWindows.HorseHistory[1].right.horseId, Card.RunnerHorseIds[1]);
  EXPECT_EQ(uma->Pane[2].UBameiLbl->Caption(), RemoveFullWidthBlanks(Card.RunnerNames[1]));

  testing::Click(*uma->Pane[2].TansakuBtn);
  ASSERT_TRUE(uma2->Visible());
  EXPECT_FALSE(uma->Visible());
  EXPECT_EQ(uma2->UBameiLbl->Caption(), RemoveFullWidthBlanks(Card.RunnerNames[1]));
  Snapshot(*uma2, "explore_window.png");

  testing::Click(*uma2->KettouBtn);
  ASSERT_TRUE(kettou->Visible());
  EXPECT_FALSE(uma2->Visible());
  EXPECT_FALSE(kettou->Cells[0]->Caption().empty());  // the sire
  Snapshot(*kettou, "pedigree_window.png");

  testing::Click(*kettou->TojiruBtn);
  EXPECT_TRUE(uma2->Visible());
  testing::Click(*uma2->TojiruBtn);
  EXPECT_TRUE(uma->Visible());
  testing::Click(*uma->TojiruBtn);
  EXPECT_FALSE(uma->Visible());
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 0);
}

// The sire window's 血統図: the breeding horse's own chart, its parents taken from its record; a
// breeding number the store does not hold opens nothing.
TEST_F(HorseWindows, TheSireWindowsPedigreeButtonShowsTheSiresOwnChart) {
  InstallPeopleWiring();
  OpenRunnerHorseWindow(1);
  const HorseProfile& profile = Horse.Panes[1].profile;
  ASSERT_EQ(profile.sireNo.size(), 10u);
  PeopleFormHooks.OpenPedigree(1, profile.sireName, "0000000000", "9999999999");
  EXPECT_FALSE(kettou->Visible());
  PeopleFormHooks.OpenPedigree(1, profile.sireName, "0000000000", profile.sireNo);
  ASSERT_TRUE(kettou->Visible());
  EXPECT_EQ(DetailWindows.Pedigree.HorseName, profile.sireName);
  EXPECT_FALSE(kettou->Cells[0]->Caption().empty());  // the sire's sire
  testing::Click(*kettou->TojiruBtn);
  PeopleFormHooks.Reset();
  DetailWindowHooks.Reset();
}

// What a window shows that leaves its cells: the texts painted on its canvas (the run lists)
// and the texts of its controls, with the fonts the program ships.
std::vector<std::string> TextsOutOfTheirCells(TForm& window) {
  TCanvasRecording rec;
  window.Canvas().SetRecording(&rec);
  window.Repaint();
  window.Canvas().SetRecording(nullptr);
  std::vector<std::string> faults = testing::TextsOutOfTheirCells(rec);
  for (std::string& fault : testing::ControlTextsOutOfTheirBoxes(window)) faults.push_back(std::move(fault));
  return faults;
}

// The detail windows of the card's runners, their jockeys and trainers: no text is cut, runs
// into another or crosses a column line, in the run lists of the horse window, the deep-dive,
// the jockey's and trainer's deep statistics and the sire window, nor in their labels.
TEST_F(HorseWindows, DetailWindowsKeepEveryTextInItsCell) {
  InstallPeopleWiring();
  std::unique_ptr<TKishuForm> kishu(CreateForm<TKishuForm>(nullptr));
  std::unique_ptr<TKishu2Form> kishu2(CreateForm<TKishu2Form>(nullptr));
  std::unique_ptr<TChouForm> chou(CreateForm<TChouForm>(nullptr));
  std::unique_ptr<TChou2Form> chou2(CreateForm<TChou2Form>(nullptr));
  std::unique_ptr<TShubobaForm> shuboba(CreateForm<TShubobaForm>(nullptr));
  auto check = [](TForm& window, const std::string& name) {
    Snapshot(window, "fit_" + name + ".png");
    for (const std::string& fault : TextsOutOfTheirCells(window)) ADD_FAILURE() << name << ": " << fault;
  };
  ASSERT_GE(Card.RunnerCount, 2);
  const int runners = std::min(Card.RunnerCount, 8);
  for (int i = 1; i <= runners; ++i) {
    SCOPED_TRACE(Cp932ToUtf8(Card.RunnerNames[static_cast<std::size_t>(i)]));
    const std::string n = std::to_string(i);
    OpenRunnerHorseWindow(i);
    ASSERT_TRUE(uma->Visible());
    check(*uma, "horse_" + n);
    testing::Click(*uma->Pane[1].TansakuBtn);
    ASSERT_TRUE(uma2->Visible());
    check(*uma2, "explore_" + n);
    testing::Click(*uma2->TojiruBtn);
    if (i > 3) continue;  // the people of three runners
    // A deep list with three years of runs (the store's weeks lie before today's last four), on
    // its newest page and its oldest.
    auto checkDeep = [&](TDeepForm& deep, const DeepWindowState& state, const std::string& name) {
      ASSERT_TRUE(deep.Visible());
      testing::ChooseItem(*deep.KikanBox, 3);
      EXPECT_GT(state.Count(), 0);
      check(deep, name);
      testing::Click(*deep.TopBtn);
      check(deep, name + "_oldest");
      deep.Close();
    };
    const HorseProfile& profile = Horse.Panes[1].profile;
    OpenSireWindow(1, profile.sireName, profile.sireNo);
    checkDeep(*shuboba, People.SireDeep, "sire_" + n);
    const auto at = static_cast<std::size_t>(i);
    const struct {
      TPersonForm& window;
      TDeepForm& deep;
      const DeepWindowState& state;
      std::string code;
      decltype(&ShowJockeyWindow) show;
      const char* name;
    } people[] = {{*kishu, *kishu2, People.JockeyDeep, Card.RunnerJockeyCodes[at], &ShowJockeyWindow, "jockey_"},
                  {*chou, *chou2, People.TrainerDeep, Card.RunnerTrainerCodes[at], &ShowTrainerWindow, "trainer_"}};
    for (const auto& p : people) {
      p.show(p.code, std::string(), 0, std::string(), Card.RaceDate);
      ASSERT_TRUE(p.window.Visible());
      check(p.window, p.name + n);
      testing::Click(*p.window.Halves[0].TansakuBtn);
      checkDeep(p.deep, p.state, p.name + std::string("deep_") + n);
      p.window.Close();
    }
  }
  PeopleForms.Reset();
  PeopleFormHooks.Reset();
  DetailWindowHooks.Reset();
}

}  // namespace
}  // namespace zk
