// The data update from each of its entries, with the program's own windows over a generated
// service: the title window's offer at start-up, the race-day list's "データ更新" and a
// database page's "データ更新". Each runs the import window to its end when the service has
// new race days, and says that nothing is new when it has none.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program.h"
#include "app/startup.h"
#include "card/forms/card_dialogs.h"
#include "core/data_store.h"
#include "core/state.h"
#include "import/generated_service.h"
#include "import/import_state.h"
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

}  // namespace
}  // namespace zk
