// The jockey, trainer and sire windows driven as a user would: two jockeys side by side, the ★
// opening the deep window in the detail window's place and handing it back, a row click
// opening the race result window, and the windows saved as pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "core/store_fixture.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "people/forms/deep_forms.h"
#include "people/forms/person_forms.h"
#include "people/people_state.h"
#include "people/people_store.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using layout::CH;
using layout::HN;
using layout::KS;
using layout::StatsBlockEntry;

// careerWins: the first count of the career flat record, so that two people's career lines differ.
std::string Person(bool jockey, std::string_view code, const char* name, const char* kana, int careerWins = 812) {
  // Builds a KS record for a jockey or a CH record for a trainer from the same values. Each kind
  // uses its own kana and area fields, and every record is made on the fixture's today, 20240601.
  std::string r = testing::ServiceRecord(jockey ? "KS" : "CH", '1',
                                         {{KS.code, code},
                                          {KS.madeDate, "20240601"},
                                          {KS.birthDate, "19750412"},
                                          {KS.name, J(name)},
                                          {jockey ? KS.kanaNameHalves.At(0) : CH.kanaNameHalves.At(0), J(kana)},
                                          {jockey ? KS.area : CH.area, "1"}});
  // Blocks 0 and 1 get the years 2024 and 2023. Block 2 gets no year and carries the career counts
  // that the windows' 全 line shows.
  const Field stats = jockey ? KS.stats : CH.stats;
  // Widens one count field of block n to 36 characters, so that a whole Counts() text of six
  // 6-digit counts is written with one SetField.
  auto group = [&](std::size_t n, const Field& f) {
    const Field at = stats.At(n, f);
    return Field{at.offset, 36, at.name};
  };
  testing::SetField(r, stats.At(0, StatsBlockEntry.year), "2024");
  testing::SetField(r, stats.At(1, StatsBlockEntry.year), "2023");
  // With the default 812, the career line reads 812.790.701.4280 （6583戦，812勝）. The others are
  // 600+580+3100 = 4280, and all six counts add to 6583 runs.
  testing::SetField(r, group(2, StatsBlockEntry.flatCounts), test::Counts(careerWins, 790, 701, 600, 580, 3100));
  testing::SetField(r, group(0, StatsBlockEntry.flatCounts), test::Counts(31, 28, 22, 20, 18, 90));
  testing::SetField(r, group(1, StatsBlockEntry.flatCounts), test::Counts(75, 60, 58, 50, 49, 230));
  testing::SetField(r, group(0, StatsBlockEntry.courseCountsA), test::Counts(3, 2, 1, 2, 1, 9));
  // Only jockeys get a first ride, and only trainers get a licence date. The trainer window turns
  // the licence date 20010301 into 2001年（24年目） for the 2024 season.
  if (jockey) {
    testing::SetField(r, KS.firstRideKey, "1994030505010203");
    testing::SetField(r, KS.firstRideHorseName, J("ハジメテ"));
    testing::SetField(r, KS.firstRidePlace, "05");
  } else {
    testing::SetField(r, CH.licenceDate, "20010301");
  }
  return r;
}

// Each test starts from reset window, people and settings state. The store holds four people, six
// races indexed for jockey 01001, trainer 02001 and sire 0001234567, and the five windows made
// without an owner.
class PeopleWindows : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.SetToday("20240601");
    Core.UiReady = 1;
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    WindowFlags.Reset();
    People.Reset();
    zk::PeopleForms.Reset();
    gSettings.Reset();
    // Records every detail window asked for, in order. For the jockey, trainer and sire kinds it
    // also shows people window 0, 1 or 2, so the forms open as they do in the program. Other
    // kinds, such as the result and horse windows, are only recorded.
    DetailWindowHooks.Show = [this](DetailWindow w) {
      shown_.push_back(w);
      if (w == DetailWindow::kJockey) ShowPeopleWindow(0);
      if (w == DetailWindow::kTrainer) ShowPeopleWindow(1);
      if (w == DetailWindow::kSire) ShowPeopleWindow(2);
    };
    testing::AddRecord(Person(true, "01001", "横山　典弘", "ﾖｺﾔﾏ"));
    testing::AddRecord(Person(true, "01002", "ルメール", "ﾙﾒｰﾙ"));
    testing::AddRecord(Person(false, "02001", "国枝　栄", "ｸﾆｴﾀﾞ"));
    // Only 02002 has 1301 career wins, so a career line shows whose record it came from.
    testing::AddRecord(Person(false, "02002", "藤沢　和雄", "ﾌｼﾞｻﾜ", 1301));
    // Six rides of 01001 over the last four weeks for 02001's horses.
    std::vector<std::string> jockey, trainer;
    const char* dates[] = {"20240504", "20240511", "20240518", "20240519", "20240525", "20240526"};
    const char* places[] = {"01", "05", "02", "11", "03", "01"};
    for (int i = 0; i < 6; ++i) {
      // For i = 5 the key is 20240526 + 06 + 020 + 6 + 11 = 2024052606020611, the race that the
      // newest row opens. Odd i take 06 and even i take 05.
      const std::string key = std::string(dates[i]) + (i % 2 ? "06" : "05") + "020" + std::to_string(i + 1) + "11";
      test::TestRace race;
      race.key = key;
      // Distances cycle through 1600, 1800 and 2000 m.
      race.distance = 1600 + 200 * (i % 3);
      race.thirdCorner = "3,5-1";
      test::AddTestRace(race);
      test::TestRunner r;
      r.place = places[i];
      r.name = i % 2 ? "サンプルスター" : "テストホース";
      // The runner keeps TestRunner's defaults of number 03, jockey 01001 and trainer 02001, so
      // each index entry key + 03 points at it.
      test::AddTestRunner(key, r);
      test::AddTestPayouts(key, "03", 450, 160, 1280);
      jockey.push_back(key + "03");
      trainer.push_back(key + "03");
    }
    // All three indexes list the same six entries, oldest first, and the sire's index reuses the
    // jockey's list.
    test::WriteIndex(JockeyRaceIndex("01001"), jockey);
    test::WriteIndex(TrainerRaceIndex("02001"), trainer);
    test::WriteIndex(SireRaceIndex("0001234567"), jockey);

    kishu_ = std::make_unique<TKishuForm>(nullptr);
    kishu2_ = std::make_unique<TKishu2Form>(nullptr);
    chou_ = std::make_unique<TChouForm>(nullptr);
    chou2_ = std::make_unique<TChou2Form>(nullptr);
    shuboba_ = std::make_unique<TShubobaForm>(nullptr);
    // Set once more after the forms are made, so each test begins with the UI ready whatever their
    // construction left.
    Core.UiReady = 1;
  }
  // The forms are destroyed in the reverse of their creation, before the shared state they read is
  // reset.
  void TearDown() override {
    shuboba_.reset();
    chou2_.reset();
    chou_.reset();
    kishu2_.reset();
    kishu_.reset();
    zk::PeopleForms.Reset();
    DetailWindowHooks.Reset();
    DetailWindows.Reset();
    WindowFlags.Reset();
    People.Reset();
    gSettings.Reset();
    TempStore::TearDown();
  }
  // The window as a picture, for a look by eye (ZERKA_SNAPSHOT_DIR chooses where).
  void Save(TForm& form, const std::string& name) {
    // Repaints first, so the picture shows the captions the test has just set. Without the
    // variable, the file lands in the test's temporary directory.
    form.Repaint();
    const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
    zk::testing::SavePng(form, (dir ? std::string(dir) : zk::testing::TempDir()) + "/" + name);
  }

  // Every DetailWindow passed to the Show hook, oldest first. Tests read back() for the latest one
  // and compare size() to see that nothing opened.
  std::vector<DetailWindow> shown_;
  std::unique_ptr<TKishuForm> kishu_;
  std::unique_ptr<TKishu2Form> kishu2_;
  std::unique_ptr<TChouForm> chou_;
  std::unique_ptr<TChou2Form> chou2_;
  std::unique_ptr<TShubobaForm> shuboba_;
};

TEST_F(PeopleWindows, TwoJockeysSideBySideTheFirstOnTheRight) {
  DetailWindows.JockeyStatsMode = 2;
  // The first code goes to Halves[0], which is drawn to the right of Halves[1], so its name
  // panel's Left is the larger.
  ShowJockeyWindow("01001", "01002", 1600, J("芝"), "20240601");
  ASSERT_TRUE(kishu_->Visible());
  EXPECT_EQ(WindowFlags.JockeyWindowState, 1);
  EXPECT_EQ(kishu_->Halves[0].MeiLbl->Caption(), J("横山　典弘"));
  EXPECT_EQ(kishu_->Halves[1].MeiLbl->Caption(), J("ルメール"));
  EXPECT_GT(kishu_->Halves[0].NamePnl->Left(), kishu_->Halves[1].NamePnl->Left());
  EXPECT_TRUE(kishu_->Halves[0].HirachiBtn->Checked());
  EXPECT_EQ(kishu_->Halves[0].ZenLbl->Caption(), J("［平地］全812.790.701.4280 （6583戦，812勝）"));
  EXPECT_EQ(kishu_->Halves[0].ThisYearLineLabels[5]->Caption().substr(0, 4), J("札幌"));
  Save(*kishu_, "kishu.png");

  // "１人表示": the left-hand half becomes blank; the right-hand jockey stays.
  zk::testing::Click(*kishu_->HitoriBtn);
  EXPECT_EQ(kishu_->Halves[1].MeiLbl->Caption(), "");
  EXPECT_EQ(kishu_->Halves[0].MeiLbl->Caption(), J("横山　典弘"));

  // A missing right-hand jockey: the message, and the window does not stay open.
  zk::testing::ScriptedDialogs dialogs;
  ShowJockeyWindow("09999", "01001", 1600, J("芝"), "20240601");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("この騎手のデータは、登録されていません。"));
  EXPECT_FALSE(kishu_->Visible());
  EXPECT_EQ(WindowFlags.JockeyWindowState, 0);
}

TEST_F(PeopleWindows, AJumpRaceResetsTheDistanceLinesSoJumpAndDistanceAreNeverBothChecked) {
  ShowJockeyWindow("01001", "", 1600, J("芝"), "20240601");
  // Choosing the distance lines sets line mode 2 and disables the jump button. The jump race that
  // follows must undo both.
  zk::testing::MouseDownAt(*kishu_->Halves[0].KyoriBtn, 2, 2);
  ASSERT_EQ(People.JockeyLineMode, 2);
  EXPECT_FALSE(kishu_->Halves[0].ShougaiBtn->Enabled());
  DetailWindows.JockeyStatsMode = 3;
  // A 障 race of 3000 m in statistics mode 3 is expected to put line mode back to 1, check and
  // enable jump, and show racecourse lines with distance disabled.
  ShowJockeyWindow("01002", "01001", 3000, J("障"), "20240601");
  EXPECT_EQ(People.JockeyLineMode, 1);
  EXPECT_TRUE(kishu_->Halves[0].ShougaiBtn->Checked());
  EXPECT_TRUE(kishu_->Halves[0].ShougaiBtn->Enabled());
  EXPECT_TRUE(kishu_->Halves[0].KeibajouBtn->Checked());
  EXPECT_FALSE(kishu_->Halves[0].KyoriBtn->Enabled());
}

TEST_F(PeopleWindows, TheStarOpensTheDeepWindowInPlaceAndClosingHandsItBack) {
  ShowJockeyWindow("01001", "01002", 1600, J("芝"), "20240601");
  // The ★ of the first half hides the detail window and shows the deep window in state 2, with the
  // UI left ready and not busy.
  zk::testing::Click(*kishu_->Halves[0].TansakuBtn);
  ASSERT_TRUE(kishu2_->Visible());
  EXPECT_FALSE(kishu_->Visible());
  EXPECT_EQ(WindowFlags.JockeyWindowState, 2);
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DetailBusy, 0);
  const DeepWindowState& w = People.JockeyDeep;
  ASSERT_EQ(w.Count(), 5);  // 4 May is exactly 28 days back: not listed
  // The caption spans the listed runs, 11 to 26 May, not the period's start.
  EXPECT_EQ(kishu2_->KikanLbl->Caption(), J("2024年05月11日～2024年05月26日"));
  EXPECT_EQ(kishu2_->SensekiLbl->Caption(), J("最近４週の戦績一覧"));
  // The five listed runs have places 05, 02, 11, 03 and 01, so 1st, 2nd and 3rd each hold one run:
  // 1.  1.  1.
  EXPECT_EQ(kishu2_->ChakudoLblZ->Caption().substr(0, 16), J("全　  1.  1.  1."));

  // In the racecourse lines the first line is 東京, and the racecourse box is disabled while they
  // are shown.
  zk::testing::MouseDownAt(*kishu2_->KeibajouBtn, 2, 2);
  EXPECT_EQ(kishu2_->ChakudoLbls[0]->Caption().substr(0, 4), J("東京"));
  EXPECT_FALSE(kishu2_->KeibajouBox->Enabled());
  Save(*kishu2_, "kishu2.png");

  // The bottom row is the newest run: a click opens its race in the result window.
  const int y = DeepRowTop(0) + 10;
  zk::testing::MouseMoveTo(*kishu2_, kDeepRunLeft + 20, y);
  EXPECT_EQ(w.DeepHoverRow, 0);
  zk::testing::ClickAt(*kishu2_, kDeepRunLeft + 20, y);
  ASSERT_EQ(shown_.back(), DetailWindow::kResult);
  // The result history at its current depth holds the newest run's key, 2024052606020611, built
  // for i = 5 in SetUp.
  EXPECT_EQ(DetailWindows.ResultHistory[WindowFlags.ResultHistoryDepth].raceKey, "2024052606020611");
  // An empty row opens nothing.
  const std::size_t opened = shown_.size();
  // Row 9 lies beyond the five runs, so neither the move nor the click finds a run.
  zk::testing::MouseMoveTo(*kishu2_, kDeepRunLeft + 20, DeepRowTop(9) + 10);
  zk::testing::ClickAt(*kishu2_, kDeepRunLeft + 20, DeepRowTop(9) + 10);
  EXPECT_EQ(shown_.size(), opened);

  // The statistics mode chosen here comes back to the detail window with its place.
  zk::testing::MouseDownAt(*kishu2_->ShougaiBtn, 2, 2);
  // The jump mode picked in the deep window and the deep window's place, 3 and 5, are handed back
  // by Close. The detail window reappears there, with only its first half in jump mode.
  kishu2_->SetBounds(3, 5, kishu2_->Width(), kishu2_->Height());
  kishu2_->Close();
  EXPECT_TRUE(kishu_->Visible());
  EXPECT_EQ(WindowFlags.JockeyWindowState, 1);
  EXPECT_EQ(kishu_->Left(), 3);
  EXPECT_EQ(kishu_->Top(), 5);
  EXPECT_TRUE(kishu_->Halves[0].ShougaiBtn->Checked());
  EXPECT_FALSE(kishu_->Halves[1].ShougaiBtn->Checked());

  // Opening other jockeys while the deep window is up closes it first.
  zk::testing::Click(*kishu_->Halves[0].TansakuBtn);
  ASSERT_EQ(WindowFlags.JockeyWindowState, 2);
  // Showing a new pair while in state 2 hides the deep window and puts ルメール into the right-hand
  // half.
  ShowJockeyWindow("01002", "01001", 1600, J("芝"), "20240601");
  EXPECT_FALSE(kishu2_->Visible());
  EXPECT_TRUE(kishu_->Visible());
  EXPECT_EQ(kishu_->Halves[0].MeiLbl->Caption(), J("ルメール"));
}

TEST_F(PeopleWindows, TheTrainersDeepWindowKeepsItsOwnTrainerWhenAnotherIsShown) {
  ShowTrainerWindow("02001", "02002", 1600, J("芝"), "20240601");
  EXPECT_EQ(chou_->Halves[0].HatsuLbl->Caption(), J("調教師初免許 2001年（24年目）"));
  Save(*chou_, "chou.png");
  zk::testing::Click(*chou_->Halves[0].TansakuBtn);
  ASSERT_TRUE(chou2_->Visible());
  ASSERT_EQ(People.TrainerDeep.Count(), 5);
  // The rotation lines are expected to start with 連闘.
  zk::testing::MouseDownAt(*chou2_->RotationBtn, 2, 2);
  EXPECT_EQ(chou2_->ChakudoLbls[0]->Caption().substr(0, 4), J("連闘"));
  Save(*chou2_, "chou2.png");

  // Another trainer is shown beside the deep window, which stays on its own trainer.
  ShowTrainerWindow("02002", "02001", 1600, J("芝"), "20240601");
  EXPECT_TRUE(chou_->Visible());
  EXPECT_TRUE(chou2_->Visible());
  // The state stays at 2: unlike the jockey's deep window, the trainer's is not closed by a new
  // pair.
  EXPECT_EQ(WindowFlags.TrainerWindowState, 2);
  EXPECT_EQ(chou_->Halves[0].MeiLbl->Caption(), J("藤沢　和雄"));
  EXPECT_EQ(People.TrainerDeep.subject.code, "02001");
  // Choosing period 0 again rebuilds the list for 02001 and gets the same five runs.
  zk::testing::ChooseItem(*chou2_->KikanBox, 0);
  EXPECT_EQ(People.TrainerDeep.subject.code, "02001");
  EXPECT_EQ(People.TrainerDeep.Count(), 5);
  // A change of statistics mode shows the deep window's own trainer's career, not the new one's.
  zk::testing::MouseDownAt(*chou2_->HirachiBtn, 2, 2);
  EXPECT_EQ(chou2_->ZenLbl->Caption(), J("［平地］全812.790.701.4280 （6583戦，812勝）"));
  // 812 wins in 6583 runs is 12.3%, shown as 12%. The 1301 wins of 02002 would change both this
  // line and the one above.
  EXPECT_EQ(chou2_->RateLbls[0]->Caption(), J(" 12%"));
  zk::testing::MouseDownAt(*chou2_->AllBtn, 2, 2);
  // All-races mode keeps the counts and only changes the 平地 prefix to 総合.
  EXPECT_EQ(chou2_->ZenLbl->Caption(), J("［総合］全812.790.701.4280 （6583戦，812勝）"));
}

TEST_F(PeopleWindows, SireWindowListsTheOffspringAndReadErrorsEndTheBuildCleanly) {
  // A breeding record for number 0001234567, whose index SetUp wrote with the jockey's six
  // entries.
  testing::AddRecord(testing::ServiceRecord("HN", '1',
                                            {{HN.breedingNo, "0001234567"}, {HN.horseId, "2005100123"},
                                             {HN.name, J("ディープインパクト")}, {HN.birthYear, "2002"},
                                             {HN.sex, "1"}, {HN.coat, "03"}}));
  OpenSireWindow(1, J("ディープインパクト"), "0001234567");
  ASSERT_TRUE(shuboba_->Visible());
  EXPECT_EQ(shuboba_->Caption(), J("種牡馬詳細"));
  EXPECT_EQ(shuboba_->NenreiLbl->Caption(), J("（2002鹿毛）"));
  // Five of the six entries fall inside the 28-day period, as they do for the jockey.
  EXPECT_EQ(People.SireDeep.Count(), 5);
  EXPECT_EQ(WindowFlags.SireWindowOpen, 1);
  // One label for each of the 22 sire statistics lines.
  EXPECT_EQ(shuboba_->ChakudoLbls.size(), 22u);
  Save(*shuboba_, "shuboba.png");

  // The name opens the sire's own horse window; without its horse record, a message.
  zk::testing::ScriptedDialogs told;
  zk::testing::MouseDownAt(*shuboba_->MeiLbl, 2, 2);
  ASSERT_EQ(told.shown().size(), 1u);
  EXPECT_EQ(told.shown()[0].lines[0], J("この競走馬のデータは、登録されていません。"));
  // With a UM record of the same horse id, the next click opens the horse window for that id.
  testing::AddRecord(testing::ServiceRecord("UM", '1', {{layout::UM.horseId, "2005100123"},
                                                        {layout::UM.name, J("ディープインパクト")}}));
  zk::testing::MouseDownAt(*shuboba_->MeiLbl, 2, 2);
  ASSERT_EQ(shown_.back(), DetailWindow::kHorse);
  EXPECT_EQ(DetailWindows.HorseHistory[WindowFlags.HorseHistoryDepth].left.horseId, "2005100123");
  EXPECT_EQ(DetailWindows.HorseHistory[WindowFlags.HorseHistoryDepth].date, "00000000");

  // A day's race file that cannot be read: a message, an empty list, and the program answers.
  const std::string ra = RaceRecordFile("2024052606020611");
  // Replacing the race file with a directory of the same name keeps the path present but makes it
  // unreadable for the period chosen next.
  std::filesystem::remove(ra);
  std::filesystem::create_directories(ra);
  zk::testing::ScriptedDialogs dialogs;
  // Rebuilding period 1 meets the failure once. It gives one message and an empty list, and the
  // wait, UI-ready and busy counters end at rest.
  zk::testing::ChooseItem(*shuboba_->KikanBox, 1);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].lines[0], J("成績データを読み込めませんでした。"));
  EXPECT_EQ(People.SireDeep.Count(), 0);
  EXPECT_EQ(Wait.WaitDepth, 0);
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DetailBusy, 0);
}

}  // namespace
}  // namespace zk
