// The data update from each of its entries, with the program's own windows over a generated
// service: the title window's offer at start-up, the race-day list's "データ更新" and a
// database page's "データ更新". Each runs the import window to its end when the service has
// new race days, and says that nothing is new when it has none. Each database page's button
// then shows the new week on its page.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/leading_tables.h"
#include "app/forms/main_form.h"
#include "app/forms/program.h"
#include "app/startup.h"
#include "card/forms/card_dialogs.h"
#include "core/data_store.h"
#include "core/state.h"
#include "import/generated_service.h"
#include "import/import_state.h"
#include "import/update_runs.h"
#include "platform/system/clock.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Lets a modal window run on its own timer until it closes (a minute at most).
void LetItRun(testing::ModalAnswer& answer) {
  answer.Do([](TForm& form) {
    for (int guard = 0; form.ModalResult() == mrNone && guard < 60000; ++guard) testing::ProcessEventsFor(1);
    EXPECT_NE(form.ModalResult(), mrNone) << "the window stayed open without ending its run";
  });
}

bool Shows(const testing::ScriptedDialogs& boxes, const std::string& utf8) {
  for (const std::string& box : boxes.ShownUtf8()) {
    if (box.find(utf8) != std::string::npos) return true;
  }
  return false;
}

constexpr char kNothingNew[] = "新しいJRA-VANデータは見つかりませんでした。";

class UpdateEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = temp_.path() / "home";
    service_ = temp_.path() / "service";
    setenv(kProgramFolderVariable, home_.c_str(), 1);
    setenv(kServiceFolderVariable, service_.c_str(), 1);
    ResetProgramState();
    ResetSystemState();
    // A store set up over the service's first two weeks (a year that is not this one, so
    // that only the stored update has anything to fetch).
    Generate(kFirstEnd);
    CreateStartupWindows();
    ASSERT_TRUE(testing::ImportGeneratedService(service_));
    gSettings.DataSourceMode = 14;
    Core.UiReady = 1;
  }
  void TearDown() override {
    ResetProgramState();
    unsetenv(kProgramFolderVariable);
    unsetenv(kServiceFolderVariable);
  }

  // The service made afresh with race days up to end (its files stamped by their days).
  void Generate(gen::Date end) {
    fs::remove_all(service_);
    test::GenerateTestService(service_, kStart, end, 0);
  }
  // The payouts of a day in the store (its results imported).
  bool Stored(gen::Date day) const {
    return fs::exists(home_ / "JraData" / std::to_string(day.Year()) / "HR" / ("HR" + day.Text() + ".dat"));
  }
  // The start-up sequence, whose title window finds the new data and offers the update.
  void StartUp(testing::ModalDriver& driver, testing::ScriptedDialogs& boxes) {
    LetItRun(driver.Answer("TitleForm"));
    boxes.Answer(1);  // 新しいJRA-VANデータが登録されています。
    LetItRun(driver.Answer("JVDownloadForm"));
    MainForm->FormActivate(nullptr);
  }

  static inline const gen::Date kStart = gen::Date::FromYmd(2020, 5, 2);
  static inline const gen::Date kFirstEnd = gen::Date::FromYmd(2020, 5, 10);
  testing::TempFolder temp_;
  fs::path home_, service_;
};

TEST_F(UpdateEntries, TheTitleWindowsOfferRunsTheUpdateToItsEnd) {
  const gen::Date next = kFirstEnd + 7;
  ASSERT_FALSE(Stored(next));
  Generate(next);
  const std::string before = gSettings.LastReadStamps[kRace];
  testing::ScriptedDialogs boxes;
  testing::ModalDriver driver;
  StartUp(driver, boxes);
  EXPECT_EQ(driver.Pending(), 0);
  EXPECT_TRUE(Shows(boxes, "新しいJRA-VANデータが登録されています。"));
  EXPECT_TRUE(Stored(next));
  EXPECT_GT(gSettings.LastReadStamps[kRace], before);
  EXPECT_EQ(Core.UiReady, 1);
}

// The race-day list's and a database page's button, each with a new race day and with none.
TEST_F(UpdateEntries, TheRaceDayListAndThePagesButtonsImportNewDaysAndSayWhenNothingIsNew) {
  testing::ScriptedDialogs boxes;
  testing::ModalDriver driver;
  {
    Generate(kFirstEnd + 7);
    StartUp(driver, boxes);
    ASSERT_TRUE(Stored(kFirstEnd + 7));
  }
  // Each entry pressed, with the import window answered when new data are expected.
  struct Entry {
    const char* name;
    std::function<void(bool imports)> press;
  };
  const Entry entries[] = {
      {"race-day list",
       [&](bool imports) {
         driver.Answer("ShutsubaForm").Click("KoushinBtn").CloseWindow();
         if (imports) LetItRun(driver.Answer("JVDownloadForm"));
         OpenRaceDayDialog();
       }},
      {"results page",
       [&](bool imports) {
         if (imports) LetItRun(driver.Answer("JVDownloadForm"));
         MainForm->STourokuBtn->Click();
       }},
  };
  gen::Date end = kFirstEnd + 7;
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.name);
    // Nothing new: the window is not shown, the user is told.
    boxes.Answer(1);
    entry.press(false);
    EXPECT_TRUE(Shows(boxes, kNothingNew));
    EXPECT_EQ(driver.Pending(), 0);
    // A new race day: the import window runs to its end and nothing is said.
    end = end + 7;
    Generate(end);
    const std::size_t told = boxes.ShownUtf8().size();
    entry.press(true);
    EXPECT_EQ(driver.Pending(), 0);
    EXPECT_TRUE(Stored(end));
    EXPECT_EQ(boxes.ShownUtf8().size(), told) << boxes.ShownUtf8().back();
    EXPECT_EQ(Core.UiReady, 1);
  }
}

// A press of each database page's "データ更新" with a new week in the service (this year's data):
// the import window runs for the stored specs, then for the odds and the race-day changes of each
// day of the coming weekend's cards, newest first; the page then shows the new week.
class PageUpdates : public UpdateEntries {
 protected:
  void SetUp() override {
    UpdateEntries::SetUp();
    // After the program's state is reset, which takes the message boxes' backend back.
    boxes_.emplace();
    driver_.emplace();
    Generate(end_);
    StartUp(*driver_, *boxes_);
    ASSERT_TRUE(Stored(end_));
    // The data's year is this year from here on.
    clock_.emplace(LocalDateTime{2020, 6, 30, 12, 0, 0, 0});
    clock_->SetStepPerTickRead(1);
    Core.SetToday("20200630");
    showImport_ = UpdateHooks.ShowImportWindow;
    UpdateHooks.ShowImportWindow = [this] {
      const std::string& spec = Import.ImportSpecList;
      openings_.push_back(spec.starts_with("0B") ? spec + " " + Import.RealtimeKeyList.substr(0, 8) : spec);
      LetItRun(driver_->Answer("JVDownloadForm"));
      return showImport_();
    };
  }
  void TearDown() override {
    UpdateHooks.ShowImportWindow = showImport_;
    clock_.reset();
    driver_.reset();
    boxes_.reset();
    UpdateEntries::TearDown();
  }
  // The service gets the next week; the button is pressed with the page shown.
  void PressWithANewWeek(TButton& button) {
    end_ = end_ + 7;
    Generate(end_);
    openings_.clear();
    button.Click();
    ASSERT_TRUE(Stored(end_));
    EXPECT_EQ(driver_->Pending(), 0);
    EXPECT_EQ(Core.UiReady, 1);
    // The stored update, then each card day of the coming weekend (Sunday, then Saturday): its
    // odds and its race-day changes. No quick results exist for them, and the finished week
    // before lies more than three days back, so nothing else opens the window.
    const std::string sunday = (end_ + 7).Text(), saturday = (end_ + 6).Text();
    EXPECT_EQ(openings_, (std::vector<std::string>{std::string(kUpdateSpecs).insert(16, "DIFN"),
                                                   "0B30 " + sunday, "0B11 " + sunday, "0B30 " + saturday,
                                                   "0B11 " + saturday}));
  }
  void Show(TTabSheet* sheet) { testing::SelectTab(*MainForm->MainPage, sheet->PageIndex()); }
  // The newest day of this year's race-day list.
  std::string NewestListedDay() const {
    std::ifstream list(home_ / "JraData" / "2020" / "RA" / "RAList2020.dat");
    std::string line;
    std::getline(list, line);
    return line.substr(0, 8);
  }

  gen::Date end_ = kFirstEnd + 7;
  std::optional<testing::ScriptedDialogs> boxes_;
  std::optional<testing::ModalDriver> driver_;
  std::optional<ManualClock> clock_;
  std::function<int()> showImport_;
  std::vector<std::string> openings_;
};

TEST_F(PageUpdates, TheLeadingPagesRankTheNewWeekWithItsDate) {
  struct Page {
    const char* name;
    LeadingKind kind;
    TTabSheet* TMainForm::*sheet;
    TButton* TMainForm::*button;
    TLabel* TMainForm::*asOf;
    TComboBox* TMainForm::*years;
    TStringGrid* TMainForm::*grid;
  };
  const Page pages[] = {
      {"騎手", LeadingKind::kJockey, &TMainForm::KishuSht, &TMainForm::KTourokuBtn, &TMainForm::KHidukeLbl,
       &TMainForm::KSeirekiBoxR, &TMainForm::KRankGrid},
      {"調教師", LeadingKind::kTrainer, &TMainForm::ChouSht, &TMainForm::CTourokuBtn, &TMainForm::CHidukeLbl,
       &TMainForm::CSeirekiBoxR, &TMainForm::CRankGrid},
  };
  TMainForm& f = *MainForm;
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    Show(f.*p.sheet);
    const std::string before = (f.*p.asOf)->Caption();
    ASSERT_FALSE(before.empty());
    PressWithANewWeek(*(f.*p.button));
    // The table ranked again from the jockey or trainer file the update brought.
    TComboBox& years = *(f.*p.years);
    ASSERT_GE(years.ItemIndex(), 0);
    const LeadingTable fresh = ComputeLeadingTable(p.kind, years.Items()[years.ItemIndex()], Core.TodayDate);
    EXPECT_EQ((f.*p.asOf)->Caption(), LeadingAsOfText(fresh.asOf));
    EXPECT_NE((f.*p.asOf)->Caption(), before);
    const bool jockey = p.kind == LeadingKind::kJockey;
    const LeadingGridRows rows =
        LeadingGrid(fresh, jockey ? Analysis.LeadingJockeyRegion : Analysis.LeadingTrainerRegion,
                    jockey ? Analysis.LeadingJockeyJraOnly : Analysis.LeadingTrainerJraOnly);
    ASSERT_FALSE(rows.cells.empty());
    EXPECT_EQ((f.*p.grid)->Cells(1, 1), rows.cells[0][1]);
  }
}

TEST_F(PageUpdates, TheResultsPageGoesBackToTheNewestDayAndTheHorsePageOnlyUpdates) {
  TMainForm& f = *MainForm;
  Show(f.SeisekiSht);
  testing::ClickCell(*f.SShutsuGrid, 0, 2);
  ASSERT_EQ(Analysis.ResultsDayRow, 1);
  PressWithANewWeek(*f.STourokuBtn);
  const std::string newest = NewestListedDay();
  EXPECT_EQ(Analysis.ResultsDayRow, 0);
  EXPECT_EQ(f.SShutsuGrid->Row(), 1);
  EXPECT_EQ(f.SShutsuGrid->Cells(0, 1), newest.substr(4, 2) + "/" + newest.substr(6, 2));
  EXPECT_EQ(f.SHidukeLbl->Caption().substr(0, 10), newest.substr(0, 4) + "/" + newest.substr(4, 2) + "/" + newest.substr(6, 2));

  // The horse page's button runs the update and puts the caret in the name box; the page itself
  // (the name typed, the ranking shown) is left as it is.
  Show(f.UmaSht);
  f.UBameiEdit->SetText(J("テスト"));
  PressWithANewWeek(*f.UTourokuBtn);
  EXPECT_EQ(f.UBameiEdit->Text(), J("テスト"));
  EXPECT_TRUE(f.UBameiEdit->Focused());
}

}  // namespace
}  // namespace zk
