/*
 * Fills the race card's 展開 (pace) and オッズ・調教 (odds and training) tabs, updates the
 * close-of-betting countdown, and connects the card's command buttons. Builders such as
 * BuildPaceTab, BuildOddsTab, TrainingPaneLines and LastRaceCommentPanes produce the texts, and
 * this code writes them into grids, labels and memos. Two file globals hold the pace grid's chosen
 * row and the pointer's x. On both the pace grid and the odds grid (through
 * Card.OddsGridSelection), a click on the row already chosen opens a detail window. Most handlers
 * move focus to the main page and then do nothing unless Core.UiReady is set. ConnectCardTabViews
 * attaches every handler.
 */
#include "cardview/forms/card_tab_views.h"
#include "betting/forms/kaime_form.h"

#include <string>

#include "cardview/forms/card_views.h"
#include "cardview/forms/card_pages.h"
#include "card/card_commands.h"
#include "card/card_hooks.h"
#include "card/card_result.h"
#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/countdown.h"
#include "card/detail_windows.h"
#include "card/odds.h"
#include "card/odds_tab_panes.h"
#include "card/odds_view.h"
#include "card/prediction_services.h"
#include "card/runner_comments.h"
#include "card/training.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/wait.h"
#include "cardview/user_prediction.h"
#include "import/import_state.h"
#include "import/race_day_changes.h"
#include "import/update_runs.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/forms/output_form.h"
#include "predict/pace_tab.h"
#include "predict/predict_engine.h"
#include "predict/prediction_explanation.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {

namespace {

// The pace grid's row chosen by a first click (0 none) and the pointer's last place over it.
int PaceGridRow = 0;
// OnMouseMove sets this value and OpenPaceGridCell reads it, so a click's column comes from the
// pointer's last move over the grid, not from the click itself.
int PaceGridMouseX = 0;
// This is both the last row that ClearGridRows blanks and the row the grids are parked on when
// nothing is chosen.
constexpr int kNoRow = 19;

// Replaces the memo's whole text and puts the caret at the start with nothing selected.
void SetMemo(TMemo* memo, const std::vector<std::string>& lines) {
  memo->Lines().Clear();
  for (const std::string& line : lines) memo->Lines().Add(line);
  memo->SetSelStart(0);
  memo->SetSelLength(0);
}

// Blanks rows 1..kNoRow and leaves row 0's headings alone. Cells get a single space rather than an
// empty string, because OpenPaceGridCell treats a cell equal to " " as empty.
void ClearGridRows(TStringGrid* grid, int columns) {
  for (int row = 1; row <= kNoRow; ++row)
    for (int col = 0; col < columns; ++col) grid->SetCells(col, row, " ");
}

// --- 展開 ----------------------------------------------------------------------------------

void OpenPaceGridCell() {
  const CardState& c = Card;
  const int row = PaceGridRow;
  // A row of 0 means no row has been chosen, and rows past RunnerCount hold no runner, so neither
  // opens anything.
  if (!Core.UiReady || row < 1 || row > c.RunnerCount) return;
  TStringGrid* grid = CardForm->ShussouGrid;
  // Right edge of column k: the widths of columns 0..k and one pixel of grid line each.
  auto edge = [grid](int k) {
    // Worked example: with column widths 30 and 40, edge(1) = 1 + 30 + 40 = 71, so a pointer at x
    // ≤ 71 opens the horse window.
    int x = k;
    for (int col = 0; col <= k; ++col) x += grid->ColWidths(col);
    return x;
  };
  const int x = PaceGridMouseX;
  // On the 障 surface both stats windows open in mode 3, and in mode 2 on any other surface.
  const bool jump = c.RaceSurface == J("障");
  // The column bands are tested from the left. Columns 2–3 and anything right of column 5 fall
  // through and open nothing.
  if (x <= edge(1)) {
    OpenRunnerHorseWindow(row);
  } else if (x > edge(4) && x <= edge(5)) {
    // A blank cell means the row has no trainer to show.
    if (grid->Cells(5, row) == " ") return;
    DetailWindows.TrainerStatsMode = jump ? 3 : 2;
    const std::string& trainer = c.RunnerTrainerCodes[row];
    // When the row's trainer differs from the one the window shows, the row's trainer opens and
    // the window's current code is passed as the second code. Otherwise the window reopens with
    // its stored pair.
    if (trainer != DetailWindows.TrainerWindowCode) {
      ShowTrainerWindow(trainer, DetailWindows.TrainerWindowCode, c.RaceDistance, c.RaceSurface, c.RaceDate);
    } else {
      ShowTrainerWindow(DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode, c.RaceDistance,
                        c.RaceSurface, c.RaceDate);
    }
  } else if (x > edge(3) && x <= edge(4)) {
    if (grid->Cells(4, row) == " ") return;
    DetailWindows.JockeyStatsMode = jump ? 3 : 2;
    // The second jockey code comes from the row's past-run entry at index 1.
    ShowJockeyWindow(c.RunnerJockeyCodes[row], c.PastRunJockeyCodes[row][1], c.RaceDistance, c.RaceSurface,
                     c.RaceDate);
  }
}

void ConnectPaceTab(CardPages& f) {
  TLabel* groups[] = {f.YNigeLbl, f.YSenkouLbl, f.YKouiLbl, f.YSashiLbl, f.YOikomiLbl};
  for (TLabel* label : groups) {
    label->OnMouseMove = [label](TObject*, TShiftState, int x, int) {
      // Finds the horse number under the pointer within the group caption. The name label shows
      // the circled number and name, or is emptied when the number falls outside 1..RunnerCount.
      const int n = GroupLabelHorseAt(label->Caption(), x);
      CardForm->YBameiLbl->SetCaption(n >= 1 && n <= Card.RunnerCount ? CircledNumberText(n) + Card.RunnerNames[n]
                                                                       : std::string());
    };
  }
  // Moving over any of the surrounding controls clears the name, so it doesn't stay up after the
  // pointer leaves a group label.
  const auto clearName = [](TObject*, TShiftState, int, int) { CardForm->YBameiLbl->SetCaption(""); };
  for (TControl* control : std::initializer_list<TControl*>{f.TenkaiSht, f.Panel42, f.YIchiPnl, f.PaceLbl, f.PaceLbl2,
                                                             f.NigeLbl1, f.NigeLbl2, f.NigeLbl3, f.NigeLbl4, f.NigeLbl5,
                                                             f.YBameiLbl, f.YYuuriLbl, f.TenkaiInfoPnl}) {
    control->OnMouseMove = clearName;
  }
  // A press on the sheet's background drops the chosen row and parks the grid at kNoRow, so the
  // next click on a row counts as a first click again.
  f.TenkaiSht->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    CardForm->Shell.MainPage->SetFocus();
    PaceGridRow = 0;
    CardForm->ShussouGrid->SetRow(kNoRow);
  };
  f.ShussouGrid->OnMouseMove = [](TObject*, TShiftState, int x, int) {
    PaceGridMouseX = x;
    CardForm->YBameiLbl->SetCaption("");
  };
  f.ShussouGrid->OnClick = [](TObject*) {
    if (!Core.UiReady) return;
    const int row = CardForm->ShussouGrid->Row();
    if (row == PaceGridRow) {
      OpenPaceGridCell();
    } else {
      PaceGridRow = row;  // the first click only chooses the row
    }
  };
  // Opens straight away with whatever row PaceGridRow holds.
  f.ShussouGrid->OnDblClick = [](TObject*) { OpenPaceGridCell(); };
}

// --- オッズ・調教 ----------------------------------------------------------------------------

void UpdateHillTraining();

void OpenHorseFromOddsGrid() {
  const int s = Card.OddsGridSelection;
  // Selection 0 or a row past the runner count opens nothing.
  if (!Core.UiReady || s < 1 || s > Card.RunnerCount) return;
  OpenRunnerHorseWindow(s);
}

bool DrawNotFixed() {
  // A nonzero first flag means the draw is not fixed. The message tells the user odds can only be
  // loaded for a card with a fixed draw. Returning true makes the caller stop.
  if (Card.CardNotFinal[0] == 0) return false;
  ShowLines({J("この出馬表は枠順が確定していません。"), J("枠順が確定した出馬表では、オッズデータを取り込む"),
             J("ことができます。")});
  return true;
}

bool FinalOddsHeld() {
  // When loaded odds are of kind "5", the message says the final odds are already held, and true
  // stops the fetch.
  if (!Card.OddsLoaded || Card.OddsDataKind != "5") return false;
  ShowLines({J("すでに最終確定オッズを取得しています。")});
  return true;
}

// Sets the hourglass cursor for its lifetime and restores the default cursor on every exit from
// the scope. MainTimerTick skips the countdown while the hourglass is showing.
struct Hourglass {
  Hourglass() { Screen.SetCursor(crHourGlass); }
  ~Hourglass() { Screen.SetCursor(crDefault); }
};

// Redraws the three panes that follow Card.OddsGridSelection, then Update paints them at once.
void ShowSelectedRunner() {
  ShowOdds();
  ShowTraining();
  ShowLastRaceComments();
  CardForm->Shell.Form->Update();
}

void ConnectOddsTab(CardPages& f) {
  f.OddsSht->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { CardForm->Shell.MainPage->SetFocus(); };
  f.OddsGrid->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (!Core.UiReady) return;
    const int row = CardForm->OddsGrid->Row();
    if (row == Card.OddsGridSelection) {
      OpenHorseFromOddsGrid();  // a second click on the selected row opens the horse
      return;
    }
    // A click on a new row only selects it and shows that runner's odds, training and comments.
    Card.OddsGridSelection = row;
    ShowSelectedRunner();
  };
  f.OddsGrid->OnDblClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    OpenHorseFromOddsGrid();
  };
  f.RenGrid->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (!Core.UiReady) return;
    // The pair grid's row becomes the partner that BuildOddsTab uses for the combination odds.
    Card.OddsGridPartner = CardForm->RenGrid->Row();
    ShowOdds();
    CardForm->Shell.Form->Update();
  };
  f.OKoushinBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    // The guard order matters: DrawNotFixed and FinalOddsHeld each show their own message, so a
    // later check never runs after an earlier one has already refused.
    if (!Core.UiReady || !Card.CardLoaded || DrawNotFixed() || FinalOddsHeld()) return;
    Hourglass busy;
    FetchRaceDayUpdates(0, true);
    ShowOdds();
    CardForm->Shell.Form->Update();
  };
  f.OddsBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (!Core.UiReady) return;
    if (!Card.CardLoaded) {
      ShowLines({J("出馬表を読み込んだ後、このボタンを押すと"), J("オッズ・馬体重等の更新をすることができます。")});
      return;
    }
    if (DrawNotFixed() || FinalOddsHeld()) return;
    Hourglass busy;
    FetchRaceDayUpdates(0, true);
    // The update changes data shared by several tabs, so the tab now showing is redrawn with its
    // own painter.
    const TTabSheet* tab = CardForm->ShutsuPage->ActivePage();
    if (tab == CardForm->OddsSht) {
      ShowOdds();
    } else if (tab == CardForm->GosouSht) {
      PaintActiveCardPage();
    } else if (tab == CardForm->YosouSht) {
      RefreshPredictionMarks();
      CardForm->Shell.Form->Repaint();
    }
    CardForm->Shell.Form->Update();
  };
  f.KOLKoushinBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (!Core.UiReady) return;
    Hourglass busy;
    LoadRaceOdds(0);
    LoadCardTraining();
    // The flag is cleared before the reload, because RefreshOddsTab only loads comments while it
    // is false.
    Card.CommentsLoaded = false;
    LoadRunnerComments();
    ShowSelectedRunner();
  };
  f.ChoukyouKBtn->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    CardForm->ChoukyouKBtn->SetChecked(true);
    CardForm->OddsGrid->SetFocus();
    // The choice is saved at once so it persists, and ShowTraining reads the source from
    // gSettings.
    gSettings.TrainingSource = 2;
    SaveSettings();
    ShowTraining();
    CardForm->Shell.Form->Update();
  };
  f.ChoukyouJBtn->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    CardForm->ChoukyouJBtn->SetChecked(true);
    CardForm->OddsGrid->SetFocus();
    gSettings.TrainingSource = 1;
    SaveSettings();
    // Hill training data is only loaded the first time this source is picked.
    if (!Card.HillTrainingLoaded) LoadHillTraining();
    ShowTraining();
    CardForm->Shell.Form->Update();
  };
  f.OJikeiretsuBtn->OnClick = [](TObject*) { CardForm->Shell.MainPage->SetFocus(); };
  f.OHanroBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (Core.UiReady) UpdateHillTraining();
  };
}

// --- Card commands ---------------------------------------------------------------------------

void UpdateHillTraining() {
  auto refresh = [] {
    // Only the hill source (1) has anything to redraw.
    if (gSettings.TrainingSource != 1) return;
    LoadHillTraining();
    ShowTraining();
  };
  // In data source mode 4 nothing is imported; only a reload and redraw happen.
  if (gSettings.DataSourceMode == 4) {  // the shared store is kept up to date by its owner
    refresh();
    return;
  }
  const int slot = StampSlotOfSpec("SLOP");
  // Without a stamp slot for "SLOP" there is nothing to import.
  if (slot < 0) return;
  std::string& stamp = gSettings.LastReadStamps[static_cast<std::size_t>(slot)];
  // An all-zeros stamp means no hill training data yet. The user is warned of a long first fetch,
  // and on yes the start stamp is set from today's date.
  if (stamp == "00000000000000") {
    if (AskYesNo({J("初めて、坂路調教データを取得します。"), J("約２ヶ月前のデータから取得しますので、20分～80分ほど"),
                  J("時間がかかります。"), J("次回からの更新は短時間で終わります。")}) != 1) {
      return;
    }
    RefreshToday();
    stamp = FirstHillTrainingStamp(Core.TodayDate);
  }
  // The import option is set before ProbeAccumulatedSpecs, and a failed probe stops before the
  // import window opens.
  Import.ImportOpenOption = 1;
  if (!ProbeAccumulatedSpecs("SLOP")) return;
  // stamp is a reference into gSettings, so a copy is taken first. The data is redrawn only if the
  // import window moved the stamp on.
  const std::string before = stamp;
  if (UpdateHooks.ShowImportWindow) UpdateHooks.ShowImportWindow();
  CardForm->Shell.Form->Update();
  if (gSettings.LastReadStamps[static_cast<std::size_t>(slot)] != before) refresh();
}

void SwitchReferenceBets() {
  // Steps to the next reference bet kind. ShowPredictionSummary redraws the bet panel from it.
  Predict.ReferenceBetKind = static_cast<std::uint8_t>(NextReferenceBetKind(Predict.ReferenceBetKind));
  ShowPredictionSummary();
  CardForm->Shell.Form->Update();
}

void ChooseBetPanel(int mode) {
  (mode == 2 ? CardForm->KaimeNBtn : CardForm->KaimeMBtn)->SetChecked(true);
  RaceBets.BetPanelMode = mode;
  ShowPredictionSummary();
  CardForm->Shell.Form->Update();
}

void ConnectCardCommands(CardPages& f) {
  f.MemoBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (!Core.UiReady) return;
    // A non-empty refusal list is shown and stops the action. Otherwise the user's prediction is
    // saved before the result window opens on the memo page.
    if (const std::vector<std::string> refusal = RaceMemoRefusal(Card); !refusal.empty()) {
      ShowLines(refusal);
      return;
    }
    SaveUserPrediction();
    OpenCurrentRaceResult(true, RaceMemoPage(Card));
  };
  f.KaimeKirikaeBtn->OnClick = [](TObject*) {
    CardForm->Shell.MainPage->SetFocus();
    if (Core.UiReady) SwitchReferenceBets();
  };
  const auto rightClick = [](TObject*, TMouseButton button, TShiftState, int, int) {
    CardForm->Shell.MainPage->SetFocus();
    // The switch only works while its button is visible. ShowBetPanel hides that button in
    // user-bet mode (2).
    if (button == mbRight && Core.UiReady && CardForm->KaimeKirikaeBtn->Visible()) SwitchReferenceBets();
  };
  for (TControl* c : std::initializer_list<TControl*>{f.KaimePnl, f.KaimeLbl1, f.KaimeLbl2, f.KaimeLbl3, f.YInfoLbl}) {
    c->OnMouseDown = rightClick;
  }
  for (TControl* c : std::initializer_list<TControl*>{f.ShoubudoLbl2, f.ShoubudoLbl, f.YInfoLbl}) {
    c->OnClick = [](TObject*) {
      CardForm->Shell.MainPage->SetFocus();
      if (!Core.UiReady) return;
      EngineRace race;
      // The cached flag and the confidence mark are only passed when EngineRaceFromCard reports
      // the race open.
      const bool open = EngineRaceFromCard(race);
      ShowLines(PredictionExplanationLines(race.card, Predict.Current, open && Predict.PredictionFromCache,
                                           open ? RaceConfidenceMark() : std::string()));
    };
  }
  // The race's output: the computation offered first while the indices are not computed; the
  // output window opens either way.
  f.OutputBtn->OnClick = [](TObject*) {
    CardPages& form = *CardForm;
    form.Shell.MainPage->SetFocus();
    if (Core.UiReady != 1 || !Card.CardLoaded) return;
    if (!Predict.IndicesComputed) {
      SetMessageLines({J("まだ、指数が計算されていません。"), J("計算をしてから、出力しますか？")});
      Dialogs.DialogAnswer = AskYesNo(2);
      if (Dialogs.DialogAnswer == 1) {
        // UiReady stays 0 while the indices compute, which blocks the other handlers. The Ready
        // guard sets it back to 1 on any exit. The summary is repainted only when ComputeIndices
        // succeeds.
        Core.UiReady = 0;
        struct Ready {
          ~Ready() { Core.UiReady = 1; }
        } ready;
        if (ComputeIndices()) {
          ShowPredictionSummary();
          form.Shell.Form->Repaint();
        }
      }
    }
    ShowOutputWindow(J("予想結果の出力"));
  };
  for (TButton* b : {f.NKaimeNyuryokuBtn, f.OKaimeBtn}) {
    b->OnClick = [](TObject*) {
      CardForm->Shell.MainPage->SetFocus();
      // Both the user-bet input button and the odds tab's bet button open the same entry window.
      if (Core.UiReady == 1) ShowBetEntryWindow();
    };
  }
  for (TControl* c : std::initializer_list<TControl*>{f.KaimeMBtn, f.KaimeMLbl}) {
    c->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
      CardForm->Shell.MainPage->SetFocus();
      if (Core.UiReady) ChooseBetPanel(1);
    };
  }
  for (TControl* c : std::initializer_list<TControl*>{f.KaimeNBtn, f.KaimeNLbl}) {
    c->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
      CardForm->Shell.MainPage->SetFocus();
      if (Core.UiReady) ChooseBetPanel(2);
    };
  }
}

}  // namespace

// --- Countdown ------------------------------------------------------------------------------

void UpdatePostCountdown() {
  // CardForm can be null, so the label is only written when the window exists.
  if (CardForm) CardForm->ShimekiriLbl->SetCaption(PostCountdownText());
}

void RefreshPostCountdown() {
  // The countdown is only refreshed while the race card sheet is the active main page.
  if (CardForm && CardForm->Shell.MainPage->ActivePage() == CardForm->Shell.ShutsuSht) UpdatePostCountdown();
}

void MainTimerTick() {
  // The import window stops this timer while it is open; long work shows the wait window or
  // the hourglass and refreshes the countdown itself.
  if (Wait.WaitDepth == 0 && Screen.Cursor() != crHourGlass) RefreshPostCountdown();
}

// --- 展開 ----------------------------------------------------------------------------------

void ShowPaceTab() {
  // Every label and grid row is cleared and the grid parked at kNoRow, then Repaint shows the
  // blank tab before ForecastPace and BuildPaceTab run.
  CardPages& f = *CardForm;
  for (TLabel* label : {f.NigeLbl1, f.NigeLbl2, f.NigeLbl3, f.NigeLbl4, f.NigeLbl5, f.PaceLbl, f.PaceLbl2, f.YNigeLbl,
                        f.YSenkouLbl, f.YKouiLbl, f.YSashiLbl, f.YOikomiLbl, f.YBameiLbl, f.YYuuriLbl}) {
    label->SetCaption("");
  }
  ClearGridRows(f.ShussouGrid, kPaceGridColumns);
  PaceGridRow = 0;
  f.ShussouGrid->SetRow(kNoRow);
  f.Shell.Form->Repaint();

  ForecastPace();
  const PaceTabTexts t = BuildPaceTab(Card, {Predict.IndicesComputed, &Predict.Best}, Predict.PaceForecastLines,
                                      &StoredLapText);
  TLabel* front[] = {f.NigeLbl1, f.NigeLbl2, f.NigeLbl3, f.NigeLbl4, f.NigeLbl5};
  // Only the first five front-runner texts are shown; any further ones are dropped.
  for (std::size_t k = 0; k < t.frontRunners.size() && k < 5; ++k) front[k]->SetCaption(t.frontRunners[k]);
  f.PaceLbl->SetCaption(t.pace);
  f.PaceLbl2->SetCaption(t.paceHeading);
  TLabel* groups[] = {f.YNigeLbl, f.YSenkouLbl, f.YKouiLbl, f.YSashiLbl, f.YOikomiLbl};
  int widest = 0;
  for (int g = 0; g < 5; ++g) {
    groups[g]->SetCaption(t.groups[g]);
    // Tracks the widest group label after its caption is set, since each label's width follows its
    // caption.
    widest = std::max(widest, groups[g]->Width());
  }
  // The name label starts 12 pixels right of the widest group, measured from YOikomiLbl's left
  // edge. Example: a left of 10 and a widest label of 200 give 222.
  f.YBameiLbl->SetLeft(f.YOikomiLbl->Left() + widest + 12);
  // The name label's width runs up to one pixel short of YIchiMigiPnl's left edge, converted from
  // YIchiPnl's coordinates.
  f.YBameiLbl->SetWidth(f.YIchiMigiPnl->Left() - (f.YIchiPnl->Left() + f.YBameiLbl->Left()) - 1);
  f.YYuuriLbl->SetCaption(t.note);
  for (std::size_t i = 0; i < t.rows.size(); ++i)
    for (int col = 0; col < kPaceGridColumns; ++col) f.ShussouGrid->SetCells(col, static_cast<int>(i) + 1, t.rows[i][col]);
}

// --- オッズ・調教 ----------------------------------------------------------------------------

void ShowOdds() {
  CardPages& f = *CardForm;
  // Builds every text from the selected runner and partner, so the odds, pair and triple grids
  // always match the two grid selections.
  const OddsTabTexts t = BuildOddsTab(Card, Card.OddsGridSelection, Card.OddsGridPartner);
  f.OOddsLbl->SetCaption(t.label);
  for (std::size_t i = 0; i < t.runners.size(); ++i)
    for (int col = 0; col < 12; ++col) f.OddsGrid->SetCells(col, static_cast<int>(i) + 1, t.runners[i][col]);
  // The pair grid takes 5 columns and the triple grid 2 across kOddsGridRows rows. The triple grid
  // is then parked on kNoRow with no row chosen.
  for (int row = 1; row <= kOddsGridRows; ++row) {
    for (int col = 0; col < 5; ++col) f.RenGrid->SetCells(col, row, t.pairs[row - 1][col]);
    for (int col = 0; col < 2; ++col) f.Ren3Grid->SetCells(col, row, t.triples[row - 1][col]);
  }
  f.Ren3Grid->SetRow(kNoRow);
  f.GouseiBameiLbl->SetCaption(t.syntheticName);
  SetMemo(f.GouseiOddsMemo, t.syntheticLines);
  TLabel* sales[] = {f.HyouAllLbl, f.HyouTanLbl,    f.HyouFukuLbl,     f.HyouUmaRenLbl, f.HyouWideLbl,
                     f.HyouWakuLbl, f.HyouUmaTanLbl, f.Hyou3RenPukuLbl, f.Hyou3RenTanLbl};
  // The nine sales labels take t.sales in array order, starting with the total.
  for (int k = 0; k < 9; ++k) sales[k]->SetCaption(t.sales[k]);
  f.Shell.Form->Update();
}

void ShowTraining() {
  SetMemo(CardForm->ChoukyouMemo, TrainingPaneLines(Card, Card.OddsGridSelection, gSettings.TrainingSource));
}

void ShowLastRaceComments() {
  CardPages& f = *CardForm;
  const CommentPanes p = LastRaceCommentPanes(Card, Card.OddsGridSelection);
  f.CommentLbl->SetCaption(p.jockeyHeading);
  f.CommentLbl2->SetCaption(p.paperHeading);
  SetMemo(f.CommentMemo, p.jockey);
  SetMemo(f.CommentMemo2, p.paper);
}

bool RefreshOddsTab() {
  CardPages& f = *CardForm;
  // Every pane is blanked and the stored selection rows restored, and Update shows the blank tab
  // while the data loads.
  f.OOddsLbl->SetCaption("");
  ClearGridRows(f.OddsGrid, 12);
  ClearGridRows(f.RenGrid, 5);
  ClearGridRows(f.Ren3Grid, 2);
  f.OddsGrid->SetRow(Card.OddsGridSelection);
  f.RenGrid->SetRow(Card.OddsGridPartner);
  f.Ren3Grid->SetRow(kNoRow);
  f.ChoukyouMemo->Lines().Clear();
  f.CommentLbl->SetCaption(J("前走終了後の騎手･厩舎コメント"));
  f.CommentLbl2->SetCaption(J("前走終了後の競馬ブック紙コメント"));
  f.CommentMemo->Lines().Clear();
  f.CommentMemo2->Lines().Clear();
  f.Shell.Form->Update();
  // Bet entry from the odds tab is enabled only for a card whose draw is fixed.
  f.OKaimeBtn->SetEnabled(Card.CardNotFinal[0] == 0);
  LoadRaceOdds(0);
  LoadTraining();
  // Comments are loaded only once per card, while training and odds are reloaded each time. The
  // function always returns true.
  if (!Card.CommentsLoaded) LoadRunnerComments();
  ShowSelectedRunner();
  return true;
}

void ConnectCardTabViews(CardPages& f) {
  // The three connectors don't depend on one another; each one assigns handlers to different
  // controls.
  ConnectPaceTab(f);
  ConnectOddsTab(f);
  ConnectCardCommands(f);
}

}  // namespace zk
