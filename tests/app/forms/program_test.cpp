#include "app/forms/program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "settings/settings.h"
#include "betting/voting_state.h"
#include "core/dialogs.h"
#include "export/export_state.h"
#include "core/forms/wait_form.h"
#include "core/forms/window_family.h"
#include "core/window_flags.h"
#include "core/forms/core_forms_fixture.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/system/instance_lock.h"
#include "platform/system/state_resets.h"
#include "platform/system/shell.h"
#include "platform/system/system_state.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"
#include "app/forms/startup_forms.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "predict/predict_engine.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
  fs::path dir = fs::path(testing::TempDir()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::size_t LineCount(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == '\r' && text[i + 1] == '\n';
  return n;
}

// Every program-wide state a header declares ("extern CardState Card;") has registered its reset,
// so the program's reset between tests reaches it; and a reset brings a state back to its start.
TEST(ProgramState, EveryDeclaredStateRegistersItsResetAndTheResetRunsIt) {
  const std::vector<std::string> names = RegisteredStateNames();
  const std::set<std::string> registered(names.begin(), names.end());
  EXPECT_EQ(registered.size(), names.size()) << "a state registered twice";

  const std::regex declaration(R"(^extern ([A-Za-z_][A-Za-z_0-9:<>]*) ([A-Za-z_][A-Za-z_0-9]*);)");
  int declared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZERKA_SOURCE_DIR) + "/src")) {
    if (entry.path().extension() != ".h") continue;
    const std::string path = entry.path().string();
    if (path.find("/src/platform/") != std::string::npos) continue;  // the component layer's own objects
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, declaration) || m[1] == "const") continue;
      ++declared;
      EXPECT_TRUE(registered.count(m[2])) << m[2] << " (" << path << ") registers no reset";
    }
  }
  EXPECT_GT(declared, 30);

  Card.RunnerCount = 7;
  Core.UiReady = 1;
  ResetProgramState();
  EXPECT_EQ(Card.RunnerCount, 0);
  EXPECT_EQ(Core.UiReady, 0);
}

TEST(Program, ASecondStartShowsItsMessageAndEnds) {
  const fs::path runtime = FreshFolder("runtime");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {  // the first instance: holds the lock until killed
    SingleInstanceLock lock(kInstanceName);
    const char ok = lock.TryAcquire() == SingleInstanceLock::Result::kAcquired ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1');

  testing::ModalDriver driver;
  driver.Answer().Result(IDOK);
  EXPECT_EQ(RunInstance(), 1);
  ASSERT_EQ(driver.Shown().size(), 1u);
  EXPECT_EQ(driver.Shown()[0].kind, "message");
  ASSERT_FALSE(driver.Shown()[0].texts.empty());
  EXPECT_EQ(driver.Shown()[0].texts[0], SecondInstanceMessage());
  EXPECT_TRUE(driver.Shown()[0].flags & MB_TOPMOST) << "it comes in front of the running program";

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  unsetenv("XDG_RUNTIME_DIR");
}

class MainWindowCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    home = FreshFolder("home");
    setenv(kProgramFolderVariable, home.c_str(), 1);
    ResetProgramState();
    ResetSystemState();
  }
  void TearDown() override {
    unsetenv(kProgramFolderVariable);
    ResetProgramState();
  }
  fs::path home;
};

TEST_F(MainWindowCreation, AnEmptyProgramFolderGetsItsFoldersAndSettingsFile) {
  TMainForm* form = CreateForm<TMainForm>(nullptr);
  MainForm = form;
  for (const char* name : {"Temp", "JraData", "KolData", "Yosou", "Game", "IPat"}) {
    EXPECT_TRUE(fs::is_directory(home / name)) << name;
  }
  EXPECT_EQ(LineCount(home / "Zerka3-ini.dat"), 84u);
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_EQ(Core.DataFolder, home.string() + "/JraData");
  EXPECT_EQ(SystemGlobals().serviceFolder, home.string() + "/JVService");
  EXPECT_EQ(form->MainPage->ActivePage(), form->ShutsuSht);
  EXPECT_EQ(form->ShutsuPage->ActivePage(), form->GosouSht);
  delete form;
}

TEST_F(MainWindowCreation, AShortSettingsFileWithABadNumberStartsAndIsRewrittenWhole) {
  {
    std::ofstream out(home / "Zerka3-ini.dat", std::ios::binary);
    for (int line = 0; line < 30; ++line) {
      if (line == 12) out << "x\r\n";                       // TimeSeriesOdds: not a number
      else if (line == 27) out << "14\r\n";                // DataSourceMode: set up
      else if (line >= 6 && line <= 11) out << "20241103120000\r\n";
      else out << "100\r\n";
    }
  }
  TMainForm* form = CreateForm<TMainForm>(nullptr);
  MainForm = form;
  EXPECT_EQ(LineCount(home / "Zerka3-ini.dat"), 84u);
  EXPECT_EQ(gSettings.DataSourceMode, 14);
  EXPECT_EQ(gSettings.LastReadStamps[0], "20241103120000");
  EXPECT_EQ(gSettings.TimeSeriesOdds, 0);
  EXPECT_EQ(Core.WelcomePending, 0);  // a store that is set up has no welcome message
  delete form;
}

TEST_F(MainWindowCreation, WithoutASettingsFileTheWindowIsCentredOnTheScreenAtItsOwnSize) {
  testing::SetScreenSize(1920, 1080);
  TMainForm form(nullptr);
  MainForm = &form;
  form.FormCreate(nullptr);
  EXPECT_EQ(form.Left(), 1920 / 2 - form.Width() / 2);
  EXPECT_EQ(form.Top(), 1080 / 2 - form.Height() / 2);
  EXPECT_EQ(gSettings.WindowPositions[0].Left, form.Left());
}

TEST_F(MainWindowCreation, ARunStartsWithoutVotingValuesOrARememberedExportSelection) {
  Voting.BettingPin = "1234";
  Voting.BettingSessionValues[1] = "session";
  Voting.SecondBrowserOpen = 1;
  Export.ExportYearIndex = 3;
  Export.ExportGridRow = 7;
  TMainForm form(nullptr);
  MainForm = &form;
  form.FormCreate(nullptr);
  EXPECT_EQ(Voting.BettingPin, "");
  EXPECT_EQ(Voting.BettingSessionValues[1], "");
  EXPECT_EQ(Voting.SecondBrowserOpen, 0);
  EXPECT_EQ(Export.ExportYearIndex, -1);
  EXPECT_EQ(Export.ExportGridRow, 0);
}

TEST_F(MainWindowCreation, ClosingLeavesTheHorseAndResultHistoriesOneDeep) {
  TMainForm form(nullptr);
  MainForm = &form;
  form.FormCreate(nullptr);
  WindowFlags.HorseHistoryDepth = 4;
  WindowFlags.ResultHistoryDepth = 0;
  bool canClose = true;
  form.FormCloseQuery(nullptr, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  WindowFlags.Reset();
}

TEST_F(MainWindowCreation, ActivatingTheMainWindowBringsAShownWaitWindowBackOnTop) {
  TMainForm form(nullptr);
  MainForm = &form;
  form.FormCreate(nullptr);
  TWaitForm wait(nullptr);
  WaitForm = &wait;
  form.Show();
  wait.Show();
  form.BringToFront();  // the user clicks the main window during long work
  testing::ProcessEventsFor(50);
  EXPECT_TRUE(wait.Active());
  wait.Hide();
  form.BringToFront();  // with no wait window shown, the main window keeps the focus
  testing::ProcessEventsFor(50);
  EXPECT_TRUE(form.Active());
  WaitForm = nullptr;
}

TEST_F(MainWindowCreation, TheSharedStoreModeUsesTheProgramsOwnStoreWhenItsFolderIsRelative) {
  for (const char* shared : {"0", "/mnt/shared/JraData"}) {
    SCOPED_TRACE(shared);
    {
      std::ofstream out(home / "Zerka3-ini.dat", std::ios::binary);
      for (int line = 0; line < 84; ++line) {
        if (line == 27) out << "4\r\n";
        else if (line == 66) out << shared << "\r\n";
        else if ((line >= 6 && line <= 11) || (line >= 60 && line <= 65)) out << "20241103120000\r\n";
        else if (line >= 32 && line <= 34) out << "\r\n";
        else out << "1\r\n";
      }
    }
    TMainForm* form = CreateForm<TMainForm>(nullptr);
    MainForm = form;
    EXPECT_EQ(Core.DataFolder, shared[0] == '/' ? std::string(shared) : home.string() + "/JraData");
    delete form;
  }
}

TEST_F(MainWindowCreation, TheTwentyStartUpWindowsAreCreatedInOrderWithTheirCaptions) {
  CreateStartupWindows();
  const char* expected[][2] = {
      {"MainForm", "「翠駆３」"},
      {"HelpForm", "「翠駆３」ヘルプ　「翠駆３」をお使いいただいてありがとうございます。"},
      {"KaimeForm", "任意の買い目を入力"},       {"KakuninForm", "確認"},
      {"KettouForm", "競走馬血統図"},            {"KishuForm", "騎手詳細"},
      {"Kishu2Form", "騎手をより探索"},          {"ChouForm", "調教師詳細"},
      {"Chou2Form", "調教師をより探索"},         {"PrintForm", "翠駆３"},
      {"SeisekiForm", "競走成績詳細・騎手厩舎コメント"}, {"SelectForm", "選択"},
      {"ShubobaForm", "種牡馬詳細"},             {"TitleForm", "起動しています　少しお待ち下さい"},
      {"Uma2Form", "競走馬をより探索"},          {"UmaForm", "競走馬詳細"},
      {"WaitForm", "少しお待ち下さい"},          {"WebForm", "「翠駆３」インターネットブラウザ"},
      {"PrintMemoForm", "翠駆３"},               {"JVDownloadForm", "データの取り込み"},
  };
  std::vector<TForm*> forms;
  for (int i = 0; i < Application.ComponentCount(); ++i) {
    if (auto* form = dynamic_cast<TForm*>(Application.Components(i))) forms.push_back(form);
  }
  ASSERT_EQ(forms.size(), std::size(expected));
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(forms[i]->Name(), expected[i][0]) << i;
    EXPECT_EQ(forms[i]->Caption(), J(expected[i][1])) << expected[i][0];
  }
  EXPECT_EQ(Application.MainForm(), MainForm);
  EXPECT_EQ(Application.Title(), J("翠駆３"));
  EXPECT_NE(CurrentDialogBackend(), nullptr);  // the message boxes answer from now on
}

// Every button and menu entry of the start-up windows and their pages answers the user: a click
// handler, a mouse-down handler for the buttons that act while held (PU, PD, ▲, ▼) and the
// choices that act on the press, or a modal result. Menu entries that open a submenu and
// separators need none.
void CollectUnansweredItems(const TMenuItem& item, const std::string& where, std::vector<std::string>& unanswered) {
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem& entry = *item.Items(i);
    if (entry.Count() > 0) {
      CollectUnansweredItems(entry, where, unanswered);
    } else if (!entry.IsSeparator() && !entry.OnClick) {
      unanswered.push_back(where + " menu entry " + Cp932ToUtf8(entry.Caption()));
    }
  }
}

void CollectUnanswered(const TComponent& owner, std::vector<std::string>& unanswered) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const TComponent* c = owner.Components(i);
    if (const auto* button = dynamic_cast<const TButton*>(c)) {
      // A button with a modal result closes its modal window with it.
      if (!button->OnClick && !button->OnMouseDown && button->ModalResult() == mrNone) {
        unanswered.push_back(owner.Name() + " button " + button->Name() + " " + Cp932ToUtf8(button->Caption()));
      }
    } else if (const auto* speed = dynamic_cast<const TSpeedButton*>(c)) {
      if (!speed->OnClick && !speed->OnMouseDown) {
        unanswered.push_back(owner.Name() + " button " + speed->Name() + " " + Cp932ToUtf8(speed->Caption()));
      }
    } else if (const auto* menu = dynamic_cast<const TMainMenu*>(c)) {
      CollectUnansweredItems(*menu->Items(), owner.Name(), unanswered);
    } else if (const auto* popup = dynamic_cast<const TPopupMenu*>(c)) {
      CollectUnansweredItems(*popup->Items(), owner.Name() + " " + popup->Name(), unanswered);
    }
    CollectUnanswered(*c, unanswered);
  }
}

TEST_F(MainWindowCreation, EveryButtonAndMenuEntryOfEveryWindowAndPageHasAHandler) {
  CreateStartupWindows();
  std::vector<std::string> unanswered;
  std::size_t forms = 0;
  for (int i = 0; i < Application.ComponentCount(); ++i) {
    if (const auto* form = dynamic_cast<const TForm*>(Application.Components(i))) {
      ++forms;
      CollectUnanswered(*form, unanswered);
    }
  }
  EXPECT_EQ(forms, 20u);
  EXPECT_TRUE(unanswered.empty()) << ::testing::PrintToString(unanswered);
}

// Without stored places (-1) the detail windows sit centred on the main window, which the start
// placed first: they open there, not where the windowing system puts a window of no place.
TEST_F(MainWindowCreation, WithoutStoredPlacesTheDetailWindowsSitCentredOnTheMainWindow) {
  testing::SetScreenSize(1600, 1000);
  CreateStartupWindows();
  const TForm& main = *MainForm;
  ASSERT_GT(main.Left(), 0);
  const std::pair<const char*, TForm*> details[] = {
      {"horse", Family.UmaForm},     {"result", Family.SeisekiForm}, {"jockey", Family.KishuForm},
      {"trainer", Family.ChouForm},  {"sire", Family.ShubobaForm},
  };
  for (const auto& [what, form] : details) {
    EXPECT_EQ(form->Left(), main.Left() + main.Width() / 2 - form->Width() / 2) << what;
    EXPECT_EQ(form->Top(), main.Top() + main.Height() / 2 - form->Height() / 2) << what;
  }
}

// At start-up the engine's listeners come before the race-card window's: after a computation
// the marks are on the card before the prediction page sorts its rows by them and repaints.
TEST_F(MainWindowCreation, TheEngineWritesItsResultsOntoTheCardBeforeTheWindowReadsThem) {
  CreateStartupWindows();
  EXPECT_EQ(EngineHooks.AfterIndexComputation.Listeners(),
            (std::vector<std::string>{"card", "prediction page", "pace tab"}));
  EXPECT_EQ(CardHooks.RaceOpened.Listeners(), (std::vector<std::string>{"prediction", "history tabs"}));
}

// The past-five-runs image's cells open the detail windows of the runner: each its empty window
// of the family until the window's subsystem fills it.
TEST_F(MainWindowCreation, CardCellsOpenTheDetailWindowsOfTheRunner) {
  CreateStartupWindows();
  Core.DataFolder = home.string();
  Core.UiReady = 1;
  Card.CardLoaded = 1;
  Card.RunnerCount = 2;
  Card.RaceDate = "20240602";
  Card.RaceSurface = J("芝");
  for (std::size_t r = 1; r <= 2; ++r) {
    Card.RunnerHorseIds[r] = "202010000" + std::to_string(r);
    Card.RunnerNames[r] = J("テストウマ");
    Card.RunnerJockeyCodes[r] = "0100" + std::to_string(r);
    Card.RunnerTrainerCodes[r] = "0200" + std::to_string(r);
  }
  Card.PastRunCourseNames[2][1] = J("東京");
  Card.PastRunKeys[2][1] = "2024050105020311";
  zk::testing::AddRecord(zk::testing::ServiceRecord("UM", '1', {{layout::UM.horseId, Card.RunnerHorseIds[1]},
                                                                {layout::UM.name, Card.RunnerNames[1]}}));
  // The runners' jockeys and trainers in the master files of the race's year.
  for (std::size_t r = 1; r <= 2; ++r) {
    zk::testing::AddRecord(zk::testing::ServiceRecord(
        "KS", '1', {{layout::KS.code, Card.RunnerJockeyCodes[r]}, {layout::KS.fileYear, "2024"}}));
    zk::testing::AddRecord(zk::testing::ServiceRecord(
        "CH", '1', {{layout::CH.code, Card.RunnerTrainerCodes[r]}, {layout::CH.fileYear, "2024"}}));
  }
  TImage* image = MainForm->GosouImg;
  auto click = [image](int x, int y, bool twice = false) {
    image->OnMouseMove(image, 0, x, y);
    image->OnClick(image);
    if (twice) image->OnDblClick(image);
  };
  struct Case {
    int x, y;
    bool twice;
    TForm* window;
    const char* caption;
  };
  const Case cases[] = {{30, 20, false, UmaForm, "競走馬詳細"},
                        {200, 20, false, KishuForm, "騎手詳細"},
                        {260, 50, false, ChouForm, "調教師詳細"},
                        {388 + 4 * 109 + 5, 50, true, SeisekiForm, "競走成績詳細・騎手厩舎コメント"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_FALSE(c.window->Visible());
    click(c.x, c.y, c.twice);
    EXPECT_TRUE(c.window->Visible());
    EXPECT_EQ(c.window->Caption(), J(c.caption));
  }
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(MainForm->GosouImg->Cursor(), crHandPoint);
  Card.Reset();
}

// "翠駆３を終了" from the command window ends the program's event loop whatever detail windows
// are open, so that the process ends and its single-instance lock goes with it. (A window that
// merely hides when asked to close must not hold the end of the program back.)
TEST_F(MainWindowCreation, QuittingWithDetailWindowsOpenEndsTheEventLoop) {
  CreateStartupWindows();
  Core.StartupDone = 1;  // the start-up sequence is not this test's
  Core.UiReady = 1;
  MainForm->Show();
  const std::vector<TForm*> details = {KishuForm, SeisekiForm, ChouForm};
  for (TForm* detail : details) detail->Show();
  testing::ProcessEventsFor(20);
  for (TForm* detail : details) ASSERT_TRUE(detail->Visible()) << Cp932ToUtf8(detail->Caption());

  testing::ModalDriver driver;
  driver.Answer("CommandForm").Click("QuitBtn");
  testing::QueueKey(*MainForm, VK_ESCAPE);  // Esc on the main window asks for a command
  // Should the loop live on, the watchdog records it and ends the loop.
  bool stuck = false;
  TTimer watchdog(nullptr);
  watchdog.SetInterval(10000);
  watchdog.OnTimer = [&](TObject*) {
    stuck = true;
    watchdog.SetEnabled(false);
    for (TForm* detail : details) detail->Hide();
    Application.Terminate();
  };
  watchdog.SetEnabled(true);
  Application.Run();
  EXPECT_FALSE(stuck) << "the program's event loop went on after the quit";
  EXPECT_EQ(driver.Pending(), 0);
  EXPECT_TRUE(Application.Terminated());
  Application.Reset();
}

class StartupMessages : public CoreFormsTest {};

// The program's own start-up and recovery messages are written so that each of their lines fits
// the message box by itself (the box would otherwise go on over the next line); the texts
// they name (paths, reasons) are short here.
TEST_F(StartupMessages, EachLineFitsTheMessageBoxAsWritten) {
  SettingsLoadReport unreadable;
  unreadable.ReadError = "cannot open /a: Permission denied";
  SettingsLoadReport damaged;
  damaged.DefaultedLines = {0, 1, 2, 3, 5, 7, 9, 12, 24, 25, 26, 27, 30, 33, 40, 55};
  damaged.WriteError = "rename /a: No space left on device";
  std::vector<std::string> refused;
  ChooseDataFolder(4, "0", "/home/me/JraData", &refused);
  const std::vector<std::string> messages[] = {
      DescribeSettingsLoad(unreadable),
      DescribeSettingsLoad(damaged),
      MissingServiceLines(J("/home/利用者/翠駆３/JVService")),
      refused,
  };
  for (const std::vector<std::string>& lines : messages) {
    ASSERT_FALSE(lines.empty());
    SCOPED_TRACE(Cp932ToUtf8(lines[0]));
    std::vector<std::string> labels;
    testing::ModalDriver driver;
    driver.Answer("PrintForm")
        .Do([&](TForm&) {
          for (std::size_t k = 1; k <= 10; ++k) {
            if (!PrintForm->MLbl[k]->Caption().empty()) labels.push_back(PrintForm->MLbl[k]->Caption());
          }
        })
        .Key(VK_RETURN);
    ShowLines(lines);
    EXPECT_EQ(labels, lines);
  }
  // A launcher that does not answer (the next test records opens again).
  SetShellOpenHandler([](const std::string&) { return false; });
  std::vector<std::string> labels;
  testing::ModalDriver driver;
  driver.Answer("PrintForm")
      .Do([&](TForm&) {
        for (std::size_t k = 1; k <= 10; ++k) labels.push_back(PrintForm->MLbl[k]->Caption());
      })
      .Key(VK_RETURN);
  OpenWithDesktop("/home/me/Manual/index.html");
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[1], "/home/me/Manual/index.html");
  EXPECT_EQ(labels[5], "") << "five lines, each on its own";
  EXPECT_NE(labels[4], "");
}

}  // namespace
}  // namespace zk
