// A new user's first start, with the program's own windows over a generated service: the
// program offers the set-up, the minimum set-up runs through the import window, a stop half-way
// leaves it to be resumed from the settings page, and the resumed set-up completes the store.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/program.h"
#include "app/startup.h"
#include "core/state.h"
#include "import/import_state.h"
#include "import/generated_service.h"
#include "platform/system/clock.h"
#include "platform/system/system_state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Lets a modal window run on its own timer until it closes.
void LetItRun(testing::ModalAnswer& answer) {
  answer.Do([](TForm& form) {
    for (int guard = 0; form.ModalResult() == mrNone && guard < 100000; ++guard) testing::ProcessEventsFor(1);
  });
}

bool Shows(const testing::ScriptedDialogs& boxes, const std::string& utf8) {
  for (const std::string& box : boxes.ShownUtf8()) {
    if (box.find(utf8) != std::string::npos) return true;
  }
  return false;
}

TEST(FirstStart, OffersTheSetUpWhichAStopLeavesToResumeAndWhichThenFillsTheStore) {
  testing::TempFolder temp;
  const fs::path home = temp.path() / "home";
  const fs::path service = temp.path() / "service";
  // The service's last two race days lie just before today, so the minimum set-up reads them.
  const LocalDateTime now = Now();
  const gen::Date today = gen::Date::FromYmd(now.year, now.month, now.day);
  test::GenerateTestService(service, today - 9, today - 2, 0);
  setenv(kProgramFolderVariable, home.c_str(), 1);
  setenv(kServiceFolderVariable, service.c_str(), 1);
  ResetProgramState();

  CreateStartupWindows();
  testing::ScriptedDialogs boxes;  // the message boxes, from here on
  testing::ModalDriver driver;
  LetItRun(driver.Answer("TitleForm"));
  boxes.Answer(1);  // the offer of the set-up
  driver.Answer("JVSetupForm").Click("SaishouBtn");
  boxes.Answer(1);  // the confirmation
  // The import window: stopped after a while ("はい" to the stop question).
  driver.Answer("JVDownloadForm").Do([&](TForm& form) {
    // Once the second spec is under way.
    for (int guard = 0; Import.SpecIndex < 2 && form.ModalResult() == mrNone && guard < 100000; ++guard) {
      testing::ProcessEventsFor(1);
    }
    boxes.Answer(1);
    testing::PressKey(form, VK_ESCAPE);
    for (int guard = 0; form.ModalResult() == mrNone && guard < 100000; ++guard) testing::ProcessEventsFor(1);
  });
  MainForm->FormActivate(nullptr);

  EXPECT_TRUE(Shows(boxes, "今すぐセットアップをおこないますか？"));
  EXPECT_TRUE(Shows(boxes, "セットアップが途中で中断されました。"));
  EXPECT_EQ(gSettings.DataSourceMode, 94);
  EXPECT_EQ(MainForm->MainPage->ActivePage(), MainForm->SetteiSht);
  EXPECT_EQ(Cp932ToUtf8(MainForm->JVTorikomiLbl->Caption()),
            "前回、セットアップが途中で中断されました。このボタンでセットアップをおこなってください。");

  // The set-up button offers to go on, and the rest is read.
  boxes.Answer(1);
  LetItRun(driver.Answer("JVDownloadForm"));
  MainForm->JVTorikomiBtn->Click();
  EXPECT_EQ(driver.Pending(), 0);
  EXPECT_TRUE(Shows(boxes, "を前回中断した続きからおこないます。"));
  EXPECT_TRUE(Shows(boxes, "無事すべて完了しました。"));
  EXPECT_EQ(gSettings.DataSourceMode, 14);
  EXPECT_EQ(Cp932ToUtf8(MainForm->JVTorikomiLbl->Caption()),
            "最小セットアップが完了しています。このボタンでフルセットアップへ移行できます。");
  EXPECT_NE(gSettings.LastReadStamps[kRace], "00000000000000");
  EXPECT_TRUE(fs::exists(home / "JraData" / std::to_string(today.Year()) / "RA") ||
              fs::exists(home / "JraData" / std::to_string((today - 9).Year()) / "RA"));
  EXPECT_EQ(boxes.unansweredLeft(), 0);

  unsetenv(kProgramFolderVariable);
  unsetenv(kServiceFolderVariable);
}

}  // namespace
}  // namespace zk
