// The import window driven by its own timer over the scripted data-service control, shown
// modally as the program shows it, with the message boxes answered by a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/window_flags.h"
#include "import/forms/jv_download_form.h"
#include "import/import_fixture.h"
#include "platform/jvlink/fake_jvlink.h"
#include "platform/system/clock.h"
#include "platform/vcl/testing/testing.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using test::Key;
using test::Ra;
using test::Se;

std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// Records what the window asks of the other windows through its hooks.
struct HookLog {
  std::vector<std::string> calls;
  void Install() {
    ImportHooks.SetMainTimerEnabled = [this](bool on) { calls.push_back(on ? "timer on" : "timer off"); };
    ImportHooks.RefreshPostCountdown = [this] { calls.push_back("countdown"); };
    ImportHooks.MinimizeAllWindows = [this] { calls.push_back("minimize all"); };
    ImportHooks.RestoreAllWindows = [this] { calls.push_back("restore all"); };
    ImportHooks.KeepAwake = [this](bool on) { calls.push_back(on ? "awake" : "may sleep"); };
  }
};

// A wait window as the forms layer would show it.
class FakeWaitWindow : public WaitBackend {
 public:
  bool visible = false;
  void SetWaitText(const std::string&) override {}
  void SetWaitCaption(const std::string&) override {}
  void ShowWaitWindow() override { visible = true; }
  void CloseWaitWindow() override { visible = !WaitCloseQuery(); }
  bool WaitWindowVisible() override { return visible; }
  bool WaitWindowMinimised() override { return false; }
  void RestoreProgramWindows() override {}
  void RepaintWaitWindow() override {}
  void RepaintOpenWindows() override {}
  void RepaintActiveWindow(bool) override {}
  void ProcessMessages() override {}
  int ScreenCursor() override { return Screen.Cursor(); }
  void SetScreenCursor(int cursor) override { Screen.SetCursor(cursor); }
  void CloseMainWindow() override {}
};

class ImportWindow : public test::ImportStore {
 protected:
  void SetUp() override {
    ImportStore::SetUp();
    clock_.SetStepPerTickRead(1);
    ASSERT_EQ(link_.LinkInitialise("SA0"), kLinkOk);
    Core.JVLinkControl = &link_;
    ImportHooks.Reset();
    hooks_.Install();
    host_ = std::make_unique<TForm>(nullptr, "HostForm");
    host_->SetBounds(100, 80, 640, 480);
    ActivateHost();
    form_ = CreateForm<TJVDownloadForm>(nullptr);
    JVDownloadForm = form_;
    Import.ImportMinShowMs = 0;  // the window need not stay up a second in these tests
    // Every timer event: what the window shows after it, and the test's own step.
    const TNotifyEvent tick = form_->JVTimer->OnTimer;
    form_->JVTimer->OnTimer = [this, tick](TObject* sender) {
      tick(sender);
      ++ticks_;
      captions_.insert(U(form_->Caption()));
      if (onTick_) onTick_();
    };
  }
  void TearDown() override {
    delete form_;
    host_.reset();
    ImportHooks.Reset();
    ImportStore::TearDown();
  }

  // The window the import is started from becomes the active one (as the window system
  // activates the main window after a modal window closed).
  void ActivateHost() {
    host_->Hide();
    host_->Show();
    testing::ProcessEventsFor(10);
    ASSERT_EQ(Screen.ActiveForm(), host_.get());
  }
  // Answers the window's modal show: timer events until it closes, then for every further
  // step (after a close the user refused) again.
  void LetItRun(testing::ModalAnswer& answer, int closes = 1) {
    for (int i = 0; i < closes; ++i) {
      answer.Do([](TForm& form) {
        for (int guard = 0; form.ModalResult() == mrNone && guard < 20000; ++guard) testing::ProcessEventsFor(1);
      });
    }
  }
  // Nine quick results of a day (a race with its passing orders, and its runner) in three files
  // of the RACE spec; after the reading each race's corner positions are a follow-up job.
  std::vector<std::string> AddRaceFiles() {
    test::RaceFields fields;
    fields.runners = "01";
    fields.corners = {"1", "1", "1", "1"};
    std::vector<std::string> records;
    for (int file = 0; file < 3; ++file) {
      std::vector<std::string> day;
      for (int race = 1; race <= 3; ++race) {
        const std::string key = Key("20240106", "05", "0" + std::to_string(file * 3 + race));
        day.push_back(Ra(key, '6', fields));
        day.push_back(Se(key, "01", "2019100001", '6'));
      }
      link_.AddFile("RACE", "2024010" + std::to_string(5 + file) + "180000_RA.jvd", day);
      records.insert(records.end(), day.begin(), day.end());
    }
    return records;
  }

  ManualClock clock_{LocalDateTime{2024, 6, 1, 12, 0, 0, 0}, 5000};
  FakeJVLink link_;
  testing::ScriptedDialogs dialogs_;
  HookLog hooks_;
  std::unique_ptr<TForm> host_;
  TJVDownloadForm* form_ = nullptr;
  int ticks_ = 0;
  std::function<void()> onTick_;
  std::set<std::string> captions_;  // window captions after each timer event
};

TEST_F(ImportWindow, RunsTheImportOnItsTimerAndShowsTheProgress) {
  EXPECT_EQ(U(form_->Caption()), "データの取り込み");
  EXPECT_EQ(form_->ClientWidth(), 390);
  EXPECT_EQ(form_->ClientHeight(), 138);
  EXPECT_EQ(form_->JVTimer->Interval(), 1);
  EXPECT_FALSE(form_->JVTimer->Enabled());
  const std::vector<std::string> records = AddRaceFiles();

  // Halfway through the reading: the status line names the record, its five labels in a row
  // up to x = 375; a picture of the window.
  bool seenReading = false, seenJob = false;
  onTick_ = [&] {
    clock_.Advance(300);  // a slow service: the waiting caption gets to move
    if (!seenJob && Import.ImportState == kImportCornerPositions) {
      // The job counter sits right of the read label, its total right of that up to x = 375.
      seenJob = true;
      EXPECT_EQ(U(form_->ReadLbl->Caption()), "JRA-VAN 取り込み(3/3) 追加処理(");
      EXPECT_EQ(U(form_->ReadLbl3->Caption()), "/9)");
      EXPECT_EQ(form_->ReadLbl2->Left(), form_->ReadLbl->Left() + form_->ReadLbl->Width());
      EXPECT_EQ(form_->ReadLbl3->Left(), form_->ReadLbl2->Left() + form_->ReadLbl2->Width());
      EXPECT_GT(form_->ReadLbl2->Width(), 0);
      EXPECT_EQ(form_->ReadLbl3->Left() + form_->ReadLbl3->Width(), 375);
      EXPECT_EQ(U(form_->NameLbl1->Caption()), "取り込み中データ…（成績の各馬位置取りを更新）");
      const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
      testing::SavePng(*form_, (dir ? std::string(dir) : testing::TempDir()) + "/import_window_job.png");
    }
    if (seenReading || Import.ImportState != kImportReading || Import.FilesRead < 1) return;
    seenReading = true;
    EXPECT_EQ(Screen.Cursor(), crHourGlass);
    EXPECT_EQ(U(form_->ReadLbl->Caption()), "JRA-VAN 取り込み(1/3)");
    EXPECT_EQ(form_->ReadBar->Position(), 2);
    EXPECT_EQ(form_->ReadBar->Max(), 3);
    EXPECT_EQ(U(form_->NameLbl1->Caption()), "取り込み中データ…「競走 ");
    EXPECT_EQ(U(form_->NameLbl2->Caption()), "2024/");
    TLabel* row[] = {form_->NameLbl1, form_->NameLbl2, form_->NameLbl3, form_->NameLbl4, form_->NameLbl5};
    for (int i = 1; i < 5; ++i) EXPECT_EQ(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width()) << i;
    EXPECT_GT(row[4]->Left(), row[0]->Left() + 60);
    EXPECT_EQ(row[4]->Left() + row[4]->Width(), 375);
    const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
    const std::string png = (dir ? std::string(dir) : testing::TempDir()) + "/import_window.png";
    testing::SavePng(*form_, png);
    EXPECT_EQ(testing::PixelAt(*form_, 2, 2), clGreen);
  };

  testing::ModalDriver driver;
  LetItRun(driver.Answer("JVDownloadForm"));
  EXPECT_EQ(RunImport("RACE"), mrOk);
  EXPECT_TRUE(seenReading);
  EXPECT_TRUE(seenJob);
  // Centred on the window it was started from.
  EXPECT_EQ(form_->Left(), host_->Left() + host_->Width() / 2 - form_->Width() / 2);
  EXPECT_EQ(form_->Top(), host_->Top() + host_->Height() / 2 - form_->Height() / 2);
  EXPECT_GT(ticks_, 3);
  EXPECT_EQ(Records("2024/RA/RA20240106.dat", kRaceRecordLength).size(), 9u);
  for (const std::string& runner : Records("2024/SE/SE20240106.dat", kRunnerRecordLength)) {
    EXPECT_EQ(runner.substr(351, 8), "01010101");  // the corner job ran for every race
  }
  EXPECT_EQ(gSettings.LastReadStamps[kRace], "20240107180000");
  // The end of the run as it stays on the screen.
  EXPECT_EQ(U(form_->DownloadLbl->Caption()), "JRA-VAN ダウンロード完了(3/3)");
  EXPECT_EQ(U(form_->ReadLbl->Caption()), "JRA-VAN 取り込み完了(3/3)");
  EXPECT_EQ(form_->DownloadBar->Position(), 1'000'000);
  EXPECT_EQ(form_->ReadBar->Position(), 3);
  // The waiting caption moves once half a second has passed in a phase.
  EXPECT_THAT(captions_, Contains("そのままお待ち下さい。"));
  EXPECT_THAT(captions_, Contains("そのままお待ち下さい。。"));
  EXPECT_EQ(Screen.Cursor(), crDefault);  // the cursor of before the show
  EXPECT_THAT(hooks_.calls, ElementsAre("timer off", "awake", "may sleep", "timer on", "countdown"));
}

// Shown over another modal window, the import window may never be activated by the window
// system: the run still starts and goes to its end.
TEST_F(ImportWindow, ARunStartsAndEndsWithoutTheWindowsActivation) {
  AddRaceFiles();
  form_->OnActivate = nullptr;  // no activation reaches the window
  testing::ModalDriver driver;
  LetItRun(driver.Answer("JVDownloadForm"));
  EXPECT_EQ(RunImport("RACE"), mrOk);
  EXPECT_GT(ticks_, 1);
  EXPECT_EQ(Records("2024/RA/RA20240106.dat", kRaceRecordLength).size(), 9u);
  EXPECT_EQ(gSettings.LastReadStamps[kRace], "20240107180000");
}

TEST_F(ImportWindow, EscPausesAndTheQuestionResumesOrStops) {
  const std::vector<std::string> records = AddRaceFiles();
  gSettings.DataSourceMode = 0;
  // Esc once the first file has been read.
  bool pressed = false;
  int filesAtEsc = 0;
  onTick_ = [&] {
    if (pressed || Import.ImportState != kImportReading || Import.FilesRead < 1) return;
    pressed = true;
    filesAtEsc = Import.FilesRead;
    testing::PressKey(*form_, VK_ESCAPE);
  };

  // "No": the run goes on where it stopped and ends with OK.
  {
    testing::ModalDriver driver;
    LetItRun(driver.Answer("JVDownloadForm"), 2);
    dialogs_.Answer(2);
    EXPECT_EQ(RunImport("RACE"), mrOk);
  }
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0],
            "JRA-VANデータの取り込みを一時停止しました。\n取り込みを中止するなら「はい」を\n"
            "取り込みを再開するなら「いいえ」を\nお押しください。「Ｅｓｃ」キーでも再開できます。");
  EXPECT_TRUE(dialogs_.shown()[0].minimizeButton);
  EXPECT_FALSE(dialogs_.shown()[0].defaultYes);
  EXPECT_EQ(Records("2024/RA/RA20240106.dat", kRaceRecordLength).size(), 9u);
  EXPECT_EQ(link_.CallsTo("LinkReadRecord").size(), records.size() + 4);  // each record once

  // "Yes" on the same window: the link is closed, the never-set-up store gets its message and
  // the stamp stays; Cancel.
  std::filesystem::remove_all(root_ / "2024");
  gSettings.LastReadStamps[kRace] = "00000000000000";
  link_.ClearCalls();
  pressed = false;
  ActivateHost();
  {
    testing::ModalDriver driver;
    LetItRun(driver.Answer("JVDownloadForm"));
    dialogs_.Answer(1);
    EXPECT_EQ(RunImport("RACE"), mrCancel);
  }
  ASSERT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_THAT(dialogs_.ShownUtf8()[2], ::testing::StartsWith("JRA-VANデータの取り込みを中止しました。\n"));
  EXPECT_EQ(link_.Calls().back(), "LinkClose() = 0");
  // A fast machine may read all three files in the first time slice: only a stop before the last
  // file leaves the day's file short.
  if (filesAtEsc < 3) {
    EXPECT_LT(Records("2024/RA/RA20240106.dat", kRaceRecordLength).size(), 9u);
  }
  EXPECT_EQ(gSettings.LastReadStamps[kRace], "00000000000000");
}

TEST_F(ImportWindow, AnErrorClosesWithCancelAndTheWaitWindowComesBack) {
  FakeWaitWindow wait;
  SetWaitBackend(&wait);
  BeginWait(J("更新しています"));
  ASSERT_TRUE(wait.visible);
  Screen.SetCursor(crDefault);
  link_.Script("LinkOpenStored", {-431});
  bool waitHiddenDuringRun = false;
  onTick_ = [&] { waitHiddenDuringRun = !wait.visible; };
  {
    testing::ModalDriver driver;
    LetItRun(driver.Answer("JVDownloadForm"));
    EXPECT_EQ(RunImport("RACE"), mrCancel);
  }
  EXPECT_TRUE(waitHiddenDuringRun);
  EXPECT_EQ(Wait.WaitCancelRequested, 0);  // hiding it was no cancel
  EXPECT_TRUE(wait.visible);
  EXPECT_EQ(Screen.Cursor(), crHourGlass);  // the wait's hourglass
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre(::testing::StartsWith("ダウンロードに失敗しました。\nエラーコード-431\n")));
  EndWait();
  SetWaitBackend(nullptr);
}

TEST_F(ImportWindow, MinimisingMinimisesTheProgramOnceTheShowIsOver) {
  AddRaceFiles();
  // Once the run is under way: first with the guard set again (as during a show), then without.
  onTick_ = [&] {
    if (ticks_ != 2) return;
    EXPECT_EQ(WindowFlags.ImportResizeGuard, 0);  // the first activation cleared it
    auto minimiseAndRestore = [this] {
      for (TWindowState state : {wsMinimized, wsNormal}) {
        form_->SetWindowState(state);
        testing::ProcessEventsFor(5);
      }
    };
    WindowFlags.ImportResizeGuard = 1;
    minimiseAndRestore();
    WindowFlags.ImportResizeGuard = 0;
    minimiseAndRestore();
  };
  testing::ModalDriver driver;
  LetItRun(driver.Answer("JVDownloadForm"));
  EXPECT_EQ(RunImport("RACE"), mrOk);
  EXPECT_THAT(hooks_.calls, ElementsAre("timer off", "awake", "minimize all", "restore all", "may sleep", "timer on",
                                        "countdown"));
}

TEST_F(ImportWindow, WithoutAControlOrWindowNothingIsShown) {
  Core.JVLinkControl = nullptr;
  EXPECT_EQ(RunImport("RACE"), mrCancel);  // no modal answer queued: nothing opened
  Core.JVLinkControl = &link_;
  JVDownloadForm = nullptr;
  EXPECT_EQ(RunImport("RACE"), mrCancel);
  EXPECT_THAT(link_.Calls(), ElementsAre("LinkInitialise(SA0) = 0"));
}

}  // namespace
}  // namespace zk
