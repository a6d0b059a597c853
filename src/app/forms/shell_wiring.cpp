/*
 * Fills other subsystems' function hooks with lambdas that reach the main window and the program's
 * own functions, so those subsystems call the shell through the hooks. ConnectShellWiring fills
 * the balance, database, output and race-day hooks. InstallShellWiring fills the import, update
 * and successor hooks and then the set-up hooks through InstallSetupHooks. Several lambdas capture
 * the given TMainForm by pointer or reference, so the form must outlive them or they must be
 * replaced before it is destroyed.
 */
#include "app/forms/shell_wiring.h"

#include <string>

#include "analysis/analysis_state.h"
#include "analysis/forms/database_page_hooks.h"
#include "app/forms/help_form.h"
#include "app/forms/main_form.h"
#include "betting/forms/balance_tab.h"
#include "card/forms/card_dialogs.h"
#include "cardview/forms/card_tab_views.h"
#include "core/forms/window_family.h"
#include "import/forms/jv_download_form.h"
#include "import/forms/jv_setup_form.h"
#include "import/initial_setup.h"
#include "import/race_day_changes.h"
#include "import/successor_store.h"
#include "import/update_runs.h"
#include "predict/forms/output_form.h"

namespace zk {

void ConnectShellWiring(TMainForm& main) {
  TMainForm* form = &main;
  // What the balance page needs of the rest of the program.
  BalanceTabHooks.OpenDayInResults = [form](int yearIndex, int dayRow) {
    Analysis.ResultsYearIndex = yearIndex;
    Analysis.ResultsDayRow = dayRow;
    form->MainPage->SetActivePage(form->SeisekiSht);
    RefreshMainTab();
  };
  // The balance page and the database page update race data the same way, each passing true.
  BalanceTabHooks.UpdateRaceData = [] { return UpdateRaceData(true); };
  DatabasePageHooks.UpdateRaceData = [] { return UpdateRaceData(true); };
  BalanceTabHooks.ShowOutputWindow = [](const std::string& caption) { ShowOutputWindow(caption); };
  BalanceTabHooks.RefreshMainWindow = [form] { form->Repaint(); };
  OutputSources.Balance = [form] { return BalanceOutputSource(*form); };
  RaceDayDialogHooks.ShowHowToUse = [] { ShowHowToUse(); };
}

void InstallSetupHooks(TMainForm& main) {
  SetupHooks.ChooseSetupKind = [] { return ChooseSetupKindModal(); };
  SetupHooks.CloseDetailWindows = [] { CloseDetailWindows(); };
  // Captures main by reference and writes the set-up's status text into the settings page's set-up
  // label.
  SetupHooks.ShowStatusText = [&main](const std::string& text) { main.JVTorikomiLbl->SetCaption(text); };
  SetupHooks.ShowMainWindow = [] { ShowMainWindow(); };
}

void InstallShellWiring(TMainForm& main) {
  TMainForm* form = &main;
  ImportHooks.SetMainTimerEnabled = [form](bool enabled) { form->Timer->SetEnabled(enabled); };
  ImportHooks.RefreshPostCountdown = [] { RefreshPostCountdown(); };
  ImportHooks.MinimizeAllWindows = [] { MinimizeAllWindows(); };
  ImportHooks.RestoreAllWindows = [] { RestoreAllWindows(); };
  // Maps the import window's result to 1 for mrOk and to 2 for any other result.
  UpdateHooks.ShowImportWindow = [] { return ShowImportWindow() == mrOk ? 1 : 2; };
  UpdateHooks.UpdateActiveWindow = [] {
    // Updates only the active form, and does nothing when no form is active.
    if (TForm* active = Screen.ActiveForm()) active->Update();
  };
  UpdateHooks.ApplyRaceDayChanges = [](int venue, bool withOdds) { ApplyRaceDayChanges(venue, withOdds); };
  SuccessorHooks.UpdateMainWindow = [form] { form->Update(); };
  InstallSetupHooks(main);
}

}  // namespace zk
