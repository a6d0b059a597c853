/*
 * Keeps the registry of the program's floating windows and moves them as a group: each routine
 * reads the open flags through the read-only alias F, looks up the forms in Family and passes over
 * null ones. The horse group is represented by its front window (pedigree, deep-dive or horse),
 * the jockey and trainer by the window their state names, and the horse and result windows are
 * stacked by FrontDetailWindow. The main window's recorded place, kept behind two pointers, lets
 * CenterDetailWindows make centred windows follow the main window.
 */
#include "core/forms/window_family.h"

#include <utility>

#include "core/dialogs.h"
#include "core/forms/message_forms.h"
#include "core/forms/wait_form.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"

namespace zk {

WindowFamilyRegistry Family;
// Registered with the state resets, so a reset returns every pointer to null and empties
// RefreshPostCountdown.
ZK_REGISTER_STATE(Family, [] { Family.Reset(); });

namespace {

// A const view of WindowFlags: the routines below only read flags, except SetImportState, which
// writes its guard through WindowFlags itself.
const WindowFlagState& F = WindowFlags;

// A null form counts as not normal, so the show routines pass over missing windows.
bool IsNormal(const TForm* form) { return form && form->WindowState() == wsNormal; }
void ShowForm(TForm* form) {
  if (form) form->Show();
}
void HideForm(TForm* form) {
  if (form) form->Hide();
}
void SetNormal(TForm* form) {
  if (form) form->SetWindowState(wsNormal);
}
void Minimise(TForm* form) {
  if (form) form->SetWindowState(wsMinimized);
}

// The horse group's front window: the pedigree window, else the deep-dive, else the horse
// window.
TForm* HorseFront() {
  if (F.PedigreeOpen) return Family.KettouForm;
  if (F.HorseExploreOpen) return Family.Uma2Form;
  return Family.UmaForm;
}

// The jockey's or trainer's window that the state names (1 the window, 2 its statistics).
TForm* ByState(std::uint8_t state, TForm* first, TForm* second) {
  // Any state other than 1 or 2 (0 is closed) names no window, and the null result is skipped by
  // the helpers.
  if (state == 1) return first;
  if (state == 2) return second;
  return nullptr;
}
TForm* JockeyShown() { return ByState(F.JockeyWindowState, Family.KishuForm, Family.Kishu2Form); }
TForm* TrainerShown() { return ByState(F.TrainerWindowState, Family.ChouForm, Family.Chou2Form); }

// The horse group and the result window in the order rule: the one used last comes second
// and so ends on top. `horse(resultComesSecond)` and `result()` act on each.
template <class Horse, class Result>
void InFrontOrder(Horse horse, Result result) {
  // A value of 1 puts the horse group second, so it is shown last and ends above the result
  // window; any other value does the reverse.
  if (F.FrontDetailWindow == 1) {
    result();
    horse(false);
  } else {
    horse(true);
    result();
  }
}

// The import window's state changes with its resize handler held off.
void SetImportState(TWindowState state) {
  if (!Family.JVDownloadForm) return;
  // The previous guard value is put back rather than cleared, so a call made while the guard is
  // already set leaves it set.
  std::uint8_t saved = WindowFlags.ImportResizeGuard;
  WindowFlags.ImportResizeGuard = 1;
  Family.JVDownloadForm->SetWindowState(state);
  WindowFlags.ImportResizeGuard = saved;
}

// The one-use windows that minimise and restore with the main window.
template <class Action>
void ForOneUseWindows(Action action) {
  if (F.RaceDayDialogOpen) action(Family.ShutsubaForm);
  if (F.LegacyExportOpen) action(Family.OldJravanForm);
  if (F.DisregardDialogOpen) action(Family.DogaishiInForm);
}

// Centres form on the main window (outer sizes, halves toward zero), keeping its size.
void CentreOnMain(TForm* form) {
  if (form && Family.MainForm) form->CenterOn(*Family.MainForm);
}

void RecordMainPlace() {
  // Needs the main window and both record pointers; otherwise nothing is written.
  if (!Family.MainForm || !Family.RecordedMainLeft || !Family.RecordedMainTop) return;
  *Family.RecordedMainLeft = Family.MainForm->Left();
  *Family.RecordedMainTop = Family.MainForm->Top();
}

}  // namespace

void ShowSubWindows() {
  if (F.BetWindowOpen && IsNormal(Family.KaimeForm)) ShowForm(Family.KaimeForm);
  InFrontOrder(
      [](bool resultComesSecond) {
        TForm* front = HorseFront();
        if (F.HorseHistoryDepth != 0 && IsNormal(front) &&
            (!resultComesSecond || IsNormal(Family.UmaForm))) {
          ShowForm(front);
        }
      },
      [] {
        if (F.ResultHistoryDepth != 0 && IsNormal(Family.SeisekiForm)) ShowForm(Family.SeisekiForm);
      });
  if (F.SireWindowOpen && IsNormal(Family.ShubobaForm)) ShowForm(Family.ShubobaForm);
  if (TForm* w = JockeyShown(); IsNormal(w)) ShowForm(w);
  if (TForm* w = TrainerShown(); IsNormal(w)) ShowForm(w);
  // Help is shown last, so it ends above the other sub-windows.
  ReshowHelp();
}

void ReshowHelp() {
  if (F.HelpWindowOpen && IsNormal(Family.HelpForm)) ShowForm(Family.HelpForm);
}

void ShowAllSubWindows() {
  if (F.BetWindowOpen) ShowForm(Family.KaimeForm);
  InFrontOrder(
      [](bool) {
        if (F.HorseHistoryDepth != 0) ShowForm(HorseFront());
      },
      [] {
        if (F.ResultHistoryDepth != 0) ShowForm(Family.SeisekiForm);
      });
  if (F.SireWindowOpen) ShowForm(Family.ShubobaForm);
  ShowForm(JockeyShown());
  ShowForm(TrainerShown());
  ShowHelpIfOpen();
}

void RestoreSubWindows() {
  if (F.BetWindowOpen) {
    SetNormal(Family.KaimeForm);
    ShowForm(Family.KaimeForm);
  }
  InFrontOrder(
      [](bool) {
        if (F.HorseHistoryDepth == 0) return;
        // All three horse windows are set to normal, so none behind the front one stays minimised,
        // but only the front one is shown.
        SetNormal(Family.UmaForm);
        SetNormal(Family.Uma2Form);
        SetNormal(Family.KettouForm);
        ShowForm(HorseFront());
      },
      [] {
        if (F.ResultHistoryDepth == 0) return;
        SetNormal(Family.SeisekiForm);
        ShowForm(Family.SeisekiForm);
      });
  if (F.SireWindowOpen) {
    SetNormal(Family.ShubobaForm);
    ShowForm(Family.ShubobaForm);
  }
  // Both jockey windows go to normal; JockeyShown then picks the one that state 1 or 2 names.
  if (F.JockeyWindowState != 0) {
    SetNormal(Family.KishuForm);
    SetNormal(Family.Kishu2Form);
    ShowForm(JockeyShown());
  }
  if (F.TrainerWindowState != 0) {
    SetNormal(Family.ChouForm);
    SetNormal(Family.Chou2Form);
    ShowForm(TrainerShown());
  }
  if (F.HelpWindowOpen) {
    SetNormal(Family.HelpForm);
    ShowForm(Family.HelpForm);
  }
}

void ShowHelpIfOpen() {
  if (F.HelpWindowOpen) ShowForm(Family.HelpForm);
}

void HideHelpIfOpen() {
  if (F.HelpWindowOpen) HideForm(Family.HelpForm);
}

void HideSubWindows() {
  if (F.BetWindowOpen) HideForm(Family.KaimeForm);
  // Only the horse group's front window is hidden; the windows behind it are left as they are.
  if (F.HorseHistoryDepth != 0) HideForm(HorseFront());
  if (F.ResultHistoryDepth != 0) HideForm(Family.SeisekiForm);
  if (F.SireWindowOpen) HideForm(Family.ShubobaForm);
  if (F.JockeyWindowState != 0) HideForm(Family.KishuForm);
  // State 2 hides both the jockey window and its statistics window; state 1 hides only the jockey
  // window.
  if (F.JockeyWindowState == 2) HideForm(Family.Kishu2Form);
  if (F.TrainerWindowState != 0) HideForm(Family.ChouForm);
  if (F.TrainerWindowState == 2) HideForm(Family.Chou2Form);
  if (F.HelpWindowOpen) HideForm(Family.HelpForm);
}

void CloseDetailWindows() {
  // Each flag is read when its window's turn comes: closing one window may close others.
  auto close = [](TForm* form, bool open) {
    if (form && open) form->Close();
  };
  close(Family.KaimeForm, F.BetWindowOpen);
  // The front window of the horse group; the pedigree window also opens without a horse.
  if (F.HorseHistoryDepth != 0) {
    // With a horse shown, the front window is closed in HorseFront's order: pedigree, else
    // deep-dive, else horse.
    close(F.PedigreeOpen ? Family.KettouForm : F.HorseExploreOpen ? Family.Uma2Form : Family.UmaForm, true);
  } else {
    close(Family.KettouForm, F.PedigreeOpen);
  }
  close(Family.SeisekiForm, F.ResultHistoryDepth != 0);
  close(Family.ShubobaForm, F.SireWindowOpen);
  close(F.JockeyWindowState == 2 ? Family.Kishu2Form : Family.KishuForm, F.JockeyWindowState != 0);
  close(F.TrainerWindowState == 2 ? Family.Chou2Form : Family.ChouForm, F.TrainerWindowState != 0);
  close(Family.ShutsubaForm, F.RaceDayDialogOpen);
  close(Family.OldJravanForm, F.LegacyExportOpen);
  close(Family.DogaishiInForm, F.DisregardDialogOpen);
  close(Family.HelpForm, F.HelpWindowOpen);
}

void CenterDetailWindows() {
  TForm* main = Family.MainForm;
  if (!main || !Family.RecordedMainLeft || !Family.RecordedMainTop) return;
  const int recordedLeft = *Family.RecordedMainLeft;
  const int recordedTop = *Family.RecordedMainTop;
  const int w = main->Width();
  const int h = main->Height();
  const std::pair<TForm*, bool> windows[] = {
      {Family.KaimeForm, F.BetWindowOpen == 0},      {Family.UmaForm, F.HorseHistoryDepth == 0},
      {Family.SeisekiForm, F.ResultHistoryDepth == 0}, {Family.ShubobaForm, F.SireWindowOpen == 0},
      {Family.KishuForm, F.JockeyWindowState == 0},  {Family.ChouForm, F.TrainerWindowState == 0},
      {Family.HelpForm, F.HelpWindowOpen == 0},
  };
  for (const auto& [form, closed] : windows) {
    if (!form || !closed) continue;
    // Recorded Left 100, main width 800 and form width 300 give 100 + 400 - 150 = 350; a form at
    // Left 350 with a matching Top counts as still centred and is moved. The halving matches
    // CentreOnMain's, so odd sizes compare equal.
    if (form->Left() == recordedLeft + w / 2 - form->Width() / 2 &&
        form->Top() == recordedTop + h / 2 - form->Height() / 2) {
      CentreOnMain(form);
    }
  }
  // Recording after the moves makes the next call compare against the main window's present place.
  RecordMainPlace();
}

void ResetWindowPositions() {
  // The place is recorded first, so CenterDetailWindows later finds these freshly centred windows
  // centred on it.
  RecordMainPlace();
  CentreOnMain(Family.KaimeForm);
  CentreOnMain(Family.UmaForm);
  // The deep-dive, pedigree and second statistics windows are centred only when in use; the others
  // always are.
  if (F.HorseExploreOpen) CentreOnMain(Family.Uma2Form);
  if (F.PedigreeOpen) CentreOnMain(Family.KettouForm);
  CentreOnMain(Family.ShubobaForm);
  CentreOnMain(Family.SeisekiForm);
  CentreOnMain(Family.KishuForm);
  if (F.JockeyWindowState > 1) CentreOnMain(Family.Kishu2Form);
  CentreOnMain(Family.ChouForm);
  // The trainer's statistics window moves with the rest, as the jockey's does.
  if (F.TrainerWindowState > 1) CentreOnMain(Family.Chou2Form);
  CentreOnMain(Family.HelpForm);
  ShowSubWindows();
}

void AskResetWindowPositions() {
  SetMessageLines({J("競走馬ウィンドウ、成績ウィンドウ等の位置を"), J("初期化します。")});
  Dialogs.DialogAnswer = AskYesNo(2);
  // Only an answer of 1 resets; the answer also stays in Dialogs.DialogAnswer.
  if (Dialogs.DialogAnswer == 1) ResetWindowPositions();
}

void MinimizeSubWindows() {
  if (F.HelpWindowOpen) Minimise(Family.HelpForm);
  if (F.TrainerWindowState != 0) {
    Minimise(Family.ChouForm);
    Minimise(Family.Chou2Form);
  }
  if (F.JockeyWindowState != 0) {
    Minimise(Family.KishuForm);
    Minimise(Family.Kishu2Form);
  }
  if (F.SireWindowOpen) Minimise(Family.ShubobaForm);
  // The reverse of the order rule: the window used last is minimised last.
  auto horse = [] {
    if (F.HorseHistoryDepth == 0) return;
    Minimise(Family.KettouForm);
    Minimise(Family.Uma2Form);
    Minimise(Family.UmaForm);
  };
  auto result = [] {
    if (F.ResultHistoryDepth != 0) Minimise(Family.SeisekiForm);
  };
  // Minimised in the opposite order to InFrontOrder: with a value of 1, the horse group goes
  // before the result window.
  if (F.FrontDetailWindow == 1) {
    horse();
    result();
  } else {
    result();
    horse();
  }
  if (F.BetWindowOpen) Minimise(Family.KaimeForm);
}

void MinimizeAllWindows() {
  // The main window goes first; a null JockeyShown or TrainerShown result is skipped by Minimise.
  Minimise(Family.MainForm);
  if (F.BetWindowOpen) Minimise(Family.KaimeForm);
  if (F.HorseHistoryDepth != 0) Minimise(HorseFront());
  if (F.PedigreeOpen) Minimise(Family.KettouForm);
  if (F.ResultHistoryDepth != 0) Minimise(Family.SeisekiForm);
  if (F.SireWindowOpen) Minimise(Family.ShubobaForm);
  Minimise(JockeyShown());
  Minimise(TrainerShown());
  ForOneUseWindows(Minimise);
  if (F.HelpWindowOpen) Minimise(Family.HelpForm);
  // The import window changes state through SetImportState, with ImportResizeGuard set around the
  // change.
  SetImportState(wsMinimized);
}

void RestoreAllWindows() {
  SetNormal(Family.MainForm);
  // The one-use windows are restored first, and RestoreSubWindows then shows and stacks the family
  // above them.
  ForOneUseWindows(SetNormal);
  RestoreSubWindows();
  SetImportState(wsNormal);
}

void ShowMainWindow() {
  SetNormal(Family.MainForm);
  ShowForm(Family.MainForm);
}

std::vector<TForm*> FamilyWindowsToRepaint() {
  std::vector<TForm*> forms;
  auto add = [&forms](bool open, TForm* form) {
    // Closed or null windows are left out, so the list holds only existing forms, with the main
    // window first.
    if (open && form) forms.push_back(form);
  };
  add(true, Family.MainForm);
  add(F.BetWindowOpen, Family.KaimeForm);
  add(F.RaceDayDialogOpen, Family.ShutsubaForm);
  add(F.LegacyExportOpen, Family.OldJravanForm);
  add(F.DisregardDialogOpen, Family.DogaishiInForm);
  add(F.PedigreeOpen, Family.KettouForm);
  add(F.HorseHistoryDepth != 0, HorseFront());
  add(F.ResultHistoryDepth != 0, Family.SeisekiForm);
  add(F.SireWindowOpen, Family.ShubobaForm);
  add(true, JockeyShown());
  add(true, TrainerShown());
  add(F.HelpWindowOpen, Family.HelpForm);
  return forms;
}

void HandleApplicationActivate() {
  SetNormal(Family.MainForm);
  const bool importShowing = Family.JVDownloadForm && Family.JVDownloadForm->Visible();
  // The wait window comes back only while work is waiting and the import window is not visible.
  if (Wait.WaitDepth > 0 && !importShowing) ShowForm(WaitForm);
  const std::pair<std::uint8_t, TForm*> boxes[] = {
      {Dialogs.MessageBoxShowing, PrintForm},
      {Dialogs.YesNoBoxShowing, KakuninForm},
      {Dialogs.ChoiceBoxShowing, SelectForm},
  };
  for (const auto& [showing, box] : boxes) {
    if (!showing || !box) continue;
    box->SetWindowState(wsNormal);
    box->Show();
    // Each message box that was showing is restored and shown again, and the cursor is reset from
    // any hourglass.
    Screen.SetCursor(crDefault);
  }
}

void HandleApplicationDeactivate() {
  if (!WaitForm || !WaitForm->Visible()) return;
  // Hidden while the user is elsewhere; this close is not the user's cancel.
  const std::uint8_t saved = Wait.WaitCancelAllowed;
  Wait.WaitCancelAllowed = 0;
  WaitForm->Close();
  Wait.WaitCancelAllowed = saved;
}

namespace {
void FocusMainPage() {
  if (Family.MainPage && Family.MainPage->CanFocus()) Family.MainPage->SetFocus();
}
}  // namespace

void HandleTamadoBtnClick() {
  FocusMainPage();
  // The page is focused even when UiReady is clear; only the window action waits for UiReady to be
  // 1.
  if (Core.UiReady == 1) RestoreSubWindows();
}

void HandleKakusuBtnClick() {
  FocusMainPage();
  if (Core.UiReady == 1) MinimizeSubWindows();
}

}  // namespace zk
