/*
 * Starts and ends the program. RunProgram initialises the application and RunInstance takes a
 * single-instance lock. CreateStartupWindows then makes the main window and every other window,
 * and only after that registers them with Family and installs each subsystem's wiring. The main
 * window's FormCreate fills Core's folders, loads settings with the keyring as secret store, picks
 * the data folder and places the window, collecting problems as start-up notes. The first
 * FormActivate of the application's main window shows those notes and runs the start-up sequence
 * through MainStartupHost. FormCloseQuery saves user data and settings and releases the
 * data-service control.
 */
#include "app/forms/program.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_state.h"
#include "app/forms/app_state.h"
#include "cardview/forms/card_tab_views.h"
#include "app/forms/help_form.h"
#include "cardview/forms/card_views.h"
#include "cardview/forms/card_wiring.h"
#include "app/forms/main_form.h"
#include "app/forms/print_memo_form.h"
#include "app/forms/detail_wiring.h"
#include "app/forms/shell_wiring.h"
#include "app/forms/startup_forms.h"
#include "app/forms/title_form.h"
#include "app/forms/web_form.h"
#include "app/keychain_secret_store.h"
#include "app/startup.h"
#include "betting/balance_state.h"
#include "betting/bet_entry.h"
#include "betting/forms/kaime_form.h"
#include "betting/voting_state.h"
#include "card/card_state.h"
#include "card/detail_windows.h"
#include "card/prediction_services.h"
#include "core/data_source_mode.h"
#include "core/dialogs.h"
#include "core/forms/core_forms.h"
#include "core/forms/core_windows.h"
#include "core/forms/message_forms.h"
#include "core/forms/wait_form.h"
#include "core/forms/window_family.h"
#include "core/state.h"
#include "export/export_state.h"
#include "core/version.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "game/game_state.h"
#include "import/forms/jv_download_form.h"
#include "import/initial_setup.h"
#include "import/import_state.h"
#include "import/data_repair.h"
#include "import/successor_store.h"
#include "import/race_day_changes.h"
#include "cardview/forms/card_handlers.h"
#include "cardview/forms/history_tabs.h"
#include "racehistory/history_state.h"
#include "result/result_state.h"
#include "import/update_runs.h"
#include "platform/jvlink/local_jvlink.h"
#include "platform/system/state_resets.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/system/instance_lock.h"
#include "platform/system/platform_facts.h"
#include "platform/system/shell.h"
#include "platform/system/shell_files.h"
#include "platform/system/special_folders.h"
#include "platform/system/system_state.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/predict_engine.h"
#include "predict/day_prediction.h"
#include "predict/forms/output_form.h"
#include "predict/predict_state.h"
#include "settings/secret_store.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Returns the executable path up to its last '/'. A path with no '/' gives ".".
std::string ExecutableFolder() {
  std::string exe = Application.ExeName();
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// The keyring, through the helper beside the program. Nothing asks it until a voting account
// is needed: an older settings file that still holds one, or the settings page shown.
SecretStore& ProgramSecrets() {
  // Both stores are function-local statics built on the first call. They live for the whole run
  // and are shared by the settings load and InitPages.
  static KeychainSecretStore keyring(ToFsPath(ExecutableFolder() + "/zerka3-keyring"));
  static RunFallbackSecretStore store(keyring);
  return store;
}

// The start-up sequence's windows.
class MainStartupHost : public StartupHost {
 public:
  explicit MainStartupHost(TMainForm& main) : main_(main) {}
  // Presence comes from the platform facts. The control is made on the service folder that
  // FormCreate stored in SystemGlobals.
  bool ControlInstalled() override { return CurrentPlatformFacts().dataServicePresent; }
  std::unique_ptr<JVLink> CreateControl() override {
    return std::make_unique<LocalJVLink>(ToFsPath(SystemGlobals().serviceFolder));
  }
  StartupFindings ShowTitleWindow() override {
    // Gives empty findings when the title window is already gone. Otherwise it shows the window
    // once, takes its findings, releases it and nulls TitleForm, so a later call cannot show it
    // again.
    if (!TitleForm) return {};
    TitleForm->ShowModal();
    const StartupFindings found = TitleForm->Findings();
    TitleForm->Release();
    TitleForm = nullptr;
    return found;
  }
  void OpenUrl(const std::string& url) override { OpenWithDesktop(url); }
  void CloseMainWindow() override { main_.Close(); }
  void ClearDataFolder() override {
    // The wait window with this message covers the whole clearing of the data folder.
    WaitScope wait(J("以前に取込んだデータを削除中"));
    ClearFolder(Core.DataFolder, false);
  }
  void SetMainWindowNormal() override { main_.SetWindowState(wsNormal); }
  void RepaintMainWindow() override { main_.Repaint(); }
  void RunInitialSetup() override { zk::RunInitialSetup(); }
  void RunDataUpdate() override { RunJVUpdate(false); }

 private:
  TMainForm& main_;
};

// The windows the family routines, the wait window and the message boxes act on.
void RegisterFamily() {
  // This must run after every window is made, because each pointer is copied as it stands now.
  Family.MainForm = MainForm;
  Family.MainTimer = MainForm->Timer;
  Family.MainPage = MainForm->MainPage;
  // These are pointers into gSettings, so the family routines read and change the recorded
  // main-window place in the settings themselves.
  Family.RecordedMainLeft = &gSettings.WindowPositions[0].Left;
  Family.RecordedMainTop = &gSettings.WindowPositions[0].Top;
  Family.KaimeForm = KaimeForm;
  InstallBetEntryWiring(KaimeForm);
  Family.UmaForm = UmaForm;
  Family.Uma2Form = Uma2Form;
  Family.KettouForm = KettouForm;
  Family.SeisekiForm = SeisekiForm;
  Family.ShubobaForm = ShubobaForm;
  Family.KishuForm = KishuForm;
  Family.Kishu2Form = Kishu2Form;
  Family.ChouForm = ChouForm;
  Family.Chou2Form = Chou2Form;
  Family.HelpForm = HelpForm;
  Family.JVDownloadForm = JVDownloadForm;
  // Stored as a callable that calls RefreshPostCountdown on each use.
  Family.RefreshPostCountdown = [] { RefreshPostCountdown(); };
  // Each subsystem's wiring; the engine's first, whose listeners of its own events come
  // before the race-card window's.
  InstallShellWiring(*MainForm);
  InstallPredictionWiring();
  InstallCardWindowWiring();
  InstallHorseWiring();
  InstallPeopleWiring();
  InstallResultWiring();
  // The handlers are attached to the application, so they fire when the program as a whole gains
  // or loses activation.
  Application.OnActivate = [](TObject*) { HandleApplicationActivate(); };
  Application.OnDeactivate = [](TObject*) { HandleApplicationDeactivate(); };
}

}  // namespace

void TMainForm::FormCreate(TObject*) {
  // UiReady stays 0 for the whole creation. It turns 1 only at the end, after InitPages has filled
  // the pages.
  Core.UiReady = 0;
  // Seeding from the tick count gives rand a different sequence on each run.
  std::srand(TickCount());
  RefreshToday();
  Application.SetHintPause(800);
  Application.SetHintHidePause(3600000);
  Core.StartupDone = 0;
  Core.DetailBusy = 0;

  Core.DesktopFolder = SpecialFolderPath(SpecialFolder::kDesktop);
  Core.ProgramFolder = ResolveProgramFolder(ExecutableFolder());
  Core.ProgramDrive = static_cast<std::uint8_t>(ProgramDriveOf(Core.ProgramFolder));
  Core.VirtualStoreFolder = VirtualStoreFolderFor(Core.ProgramFolder, Core.DesktopFolder,
                                                  SpecialFolderPath(SpecialFolder::kLocalAppData), true);

  // Folders that could not be made are reported later, as a start-up note. The note holds the two
  // message lines plus up to 8 paths, because it stops at 10 lines.
  const std::vector<std::string> failed = PrepareProgramFolders();
  if (!failed.empty()) {
    std::vector<std::string> lines{J("「翠駆３」のフォルダを作れませんでした。"),
                                   J("書き込みできる場所に「翠駆３」を置いてください。")};
    for (std::size_t i = 0; i < failed.size() && lines.size() < 10; ++i) lines.push_back(failed[i]);
    App.StartupNotes.push_back(lines);
  }
  // Deletes are allowed inside the program's folder and the data service's (the import
  // clears the service's cache and data folders), wherever that lies.
  AddDeleteRoot(Core.ProgramFolder);
  // The service folder is stored before its delete root is added. MainStartupHost::CreateControl
  // reads it later.
  SystemGlobals().serviceFolder = ResolveServiceFolder(Core.ProgramFolder);
  AddDeleteRoot(SystemGlobals().serviceFolder);

  SettingsEnvironment env;
  env.DesktopFolder = Core.DesktopFolder;
  env.CentredMainWindow = CentreOnScreen(Screen.Width(), Screen.Height(), Width(), Height());
  env.ProgramVersion = ProgramVersion;
  // Settings load with the keyring-backed store, and any description of the load becomes a
  // start-up note.
  const SettingsLoadReport report = LoadSettingsAtStart(Core.ProgramFolder, env, ProgramSecrets());
  if (std::vector<std::string> lines = DescribeSettingsLoad(report); !lines.empty()) {
    App.StartupNotes.push_back(lines);
  }
  // Gives the settings file the live places of the main window and of the five detail windows that
  // exist at write time. A window not yet made keeps its stored place.
  gSettingsFile.ReadLiveWindowPositions = [](WindowPositionArray& places) {
    if (MainForm) places[0] = WindowPosition{MainForm->Left(), MainForm->Top()};
    if (UmaForm) places[kHorseWindow] = WindowPosition{UmaForm->Left(), UmaForm->Top()};
    if (KishuForm) places[kJockeyWindow] = WindowPosition{KishuForm->Left(), KishuForm->Top()};
    if (ChouForm) places[kTrainerWindow] = WindowPosition{ChouForm->Left(), ChouForm->Top()};
    if (ShubobaForm) places[kSireWindow] = WindowPosition{ShubobaForm->Left(), ShubobaForm->Top()};
    if (SeisekiForm) places[kResultWindow] = WindowPosition{SeisekiForm->Left(), SeisekiForm->Top()};
  };
  gSettingsFile.OnWriteFailed = [](const SettingsWriteResult& result) {
    // Reports a failed write once per run, and only once a dialog backend exists. A failure before
    // InstallCoreBackends is neither shown nor marked as told.
    if (App.SettingsWriteFailureTold || !CurrentDialogBackend()) return;
    App.SettingsWriteFailureTold = true;
    ShowLines(DescribeSettingsWriteFailure(result));
  };

  // The data-source mode decides both whether the welcome is pending and which data folder is
  // used. Lines about folders ChooseDataFolder refused become a start-up note.
  const int mode = gSettings.DataSourceMode;
  Core.WelcomePending = WelcomeAtStart(mode) ? 1 : 0;
  std::vector<std::string> refused;
  Core.DataFolder = ChooseDataFolder(mode, gSettings.SharedDataFolder, Core.DataFolder, &refused);
  if (!refused.empty()) App.StartupNotes.push_back(refused);
  Core.LastImportFolder = Core.DesktopFolder;

  // The recorded place is fitted to the screen. Only its Left and Top are used, and the form keeps
  // its own size.
  const WindowPosition place =
      FitMainWindow(gSettings.WindowPositions[0], Screen.Width(), Screen.Height(), Width(), Height());
  SetBounds(place.Left, place.Top, Width(), Height());

  // The keyboard state is reset and the race card page with its GosouSht sheet made active before
  // InitPages sets the pages' starting values.
  MainKeys = MainKeyState{};
  MainPage->SetActivePage(ShutsuSht);
  ShutsuPage->SetActivePage(GosouSht);
  InitPages(*this, &ProgramSecrets());

  Dialogs.ConfirmDefaultYes = 1;
  Core.UiReady = 1;
}

// Each show starts with the race-card images cleared.
void TMainForm::FormShow(TObject*) { ClearCardImages(); }

namespace {

// The welcome message, shown once when the start-up sequence has run on a store that is not
// set up. It is shown after the main window's first paint rather than from inside the paint,
// so that the modal box does not re-enter painting.
bool ShowWelcomeOnce() {
  // Both flags must be 1. WelcomePending is cleared first, so a later activation cannot show the
  // message again.
  if (Core.StartupDone == 1 && Core.WelcomePending == 1) {
    Core.WelcomePending = 0;
    ShowLines({J("「翠駆３」をご使用いただきありがとうございます。"),
               J("まずは、メニュー左上の「初めて使う方へ」をクリック"), J("なさってください。"),
               J("表示された説明の手順で操作していただければ"),
               J("それほど難しくなく、利用していただけると思います。")});
    return true;
  }
  return false;
}

}  // namespace

void TMainForm::FormActivate(TObject*) {
  Update();
  // Long work keeps its wait window above the main window.
  if (WaitForm && WaitForm->Visible()) WaitForm->BringToFront();
  // The start-up sequence belongs to the program's own main window (not to a main window
  // made on its own, as tests do).
  if (Core.StartupDone == 1 || Application.MainForm() != this) return;
  if (App.StartupRunning) return;  // an activation during the sequence itself runs nothing
  // The flag is set before the notes are shown, so an activation while a note box is up also
  // returns early.
  App.StartupRunning = true;
  // Notes gathered in FormCreate are shown in the order they were added and then dropped.
  for (const auto& lines : App.StartupNotes) ShowLines(lines);
  App.StartupNotes.clear();
  MainStartupHost host(*this);
  RunStartupSequence(host, App.Control);
  App.StartupRunning = false;
  Repaint();
  // OfferSetupAtFirstStart runs only in the activation that showed the welcome.
  if (ShowWelcomeOnce()) OfferSetupAtFirstStart();
}

void TMainForm::FormPaint(TObject*) {
  // Today is refreshed before each paint of the active card page.
  RefreshToday();
  PaintActiveCardPage();
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
  if (!MainCloseQueryDuringWait()) {
    CanClose = false;  // the work is asked to stop; the window closes when it has
    return;
  }
  // User predictions and race memos are saved before the settings, under the hourglass cursor.
  Screen.SetCursor(crHourGlass);
  SaveUserPrediction();
  SaveRaceMemos();
  SaveSettings();
  WindowFlags.HorseHistoryDepth = 1;
  WindowFlags.ResultHistoryDepth = 1;
  // Core's pointer to the control is cleared before App.Control, which holds the control, is
  // reset.
  Core.JVLinkControl = nullptr;
  App.Control.reset();
  Screen.SetCursor(crDefault);  // closing the main window ends the program
}

void CreateStartupWindows() {
  Application.SetTitle(J("翠駆３"));
  // The main window is made first, and Family.MainForm is set before the other windows are
  // created.
  Application.CreateForm(MainForm);
  Family.MainForm = MainForm;  // the windows made next place themselves on it (-1: centred)
  Application.CreateForm(HelpForm);
  Application.CreateForm(KaimeForm);
  Application.CreateForm(KakuninForm);
  Application.CreateForm(KettouForm);
  Application.CreateForm(KishuForm);
  Application.CreateForm(Kishu2Form);
  Application.CreateForm(ChouForm);
  Application.CreateForm(Chou2Form);
  Application.CreateForm(PrintForm);
  Application.CreateForm(SeisekiForm);
  Application.CreateForm(SelectForm);
  Application.CreateForm(ShubobaForm);
  Application.CreateForm(TitleForm);
  Application.CreateForm(Uma2Form);
  Application.CreateForm(UmaForm);
  Application.CreateForm(WaitForm);
  Application.CreateForm(WebForm);
  Application.CreateForm(PrintMemoForm);
  Application.CreateForm(JVDownloadForm);
  // Backends and family registration come only after every window exists, because RegisterFamily
  // copies their pointers.
  InstallCoreBackends();
  RegisterFamily();
}

void ResetProgramState() { ResetRegisteredStates(); }

int RunInstance() {
  // When another running copy holds the lock, a topmost message box is shown, no window is made
  // and the result is 1.
  SingleInstanceLock lock(kInstanceName);
  if (lock.TryAcquire() == SingleInstanceLock::Result::kHeldElsewhere) {
    Application.MessageBox(SecondInstanceMessage(), J("翠駆３"), MB_OK | MB_TOPMOST);
    return 1;
  }
  CreateStartupWindows();
  Application.Run();
  Application.Finalize();  // while the lock is held: a next start waits until this one is gone
  return 0;
}

// Returns 0 after a normal run and 1 when another copy held the lock.
int RunProgram(int argc, char** argv) {
  Application.Initialize(argc, argv);
  const int code = RunInstance();
  Application.Finalize();
  return code;
}

}  // namespace zk
