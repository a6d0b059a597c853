/*
 * Opens the user-mark and comment windows for the runner of the selected card row and refreshes
 * the prediction page afterwards. DialogAnswer records 1 when the window changed something and 2
 * otherwise.
 */
#include "cardview/forms/prediction_dialogs.h"

#include "cardview/forms/card_views.h"
#include "cardview/forms/card_pages.h"
#include "card/card_state.h"
#include "card/forms/user_mark_forms.h"
#include "cardview/user_prediction.h"
#include "core/dialogs.h"
#include "predict/day_prediction.h"
#include "predict/predict_state.h"
#include "settings/settings.h"

namespace zk {
namespace {

// Returns 0 when no row is selected. Otherwise the row is mapped through rowOrder when it is set:
// row 2 with rowOrder[2] of 5 gives runner 5.
int SelectedRunner() {
  const int row = Card.SelectedCardRow;
  if (row < 1 || row > kMaxRunners) return 0;
  return CardPrediction.rowOrder[row] > 0 ? CardPrediction.rowOrder[row] : row;
}

bool AnyUserMark() {
  for (int row = 1; row <= Card.RunnerCount; ++row) {
    const int entry = Card.RunnerEntryIndex[row];
    // An empty mark and a full-width space both count as no mark; entries outside 1..kMaxEntries
    // are skipped.
    if (entry >= 1 && entry <= kMaxEntries && !Card.UserMarks[entry].empty() && Card.UserMarks[entry] != J("　")) {
      return true;
    }
  }
  return false;
}

}  // namespace

void OpenUserMarkDialog() {
  CardPages& f = *CardForm;
  RaceBets.BetPanelMode = 2;
  f.KaimeNBtn->SetChecked(true);
  f.Shell.Form->Repaint();
  const TPoint origin = f.YMWakuPnl->ClientToScreen({0, 0});
  // The window opens near the pointer, offset by (-12, -8) from its screen position over the
  // prediction image.
  const bool changed = ShowUserMarkWindow(SelectedRunner(), origin.X + f.YosouImg->Left() + Card.MouseX - 12,
                                          origin.Y + f.YosouImg->Top() + Card.MouseY - 8);
  Dialogs.DialogAnswer = changed ? 1 : 2;
  f.Shell.Form->Repaint();
  Predict.UserMarksPresent = AnyUserMark();
  // The bet panel uses mode 2 when any user mark or user bet exists, and mode 1 otherwise.
  RaceBets.BetPanelMode = Predict.UserMarksPresent || RaceBets.UserBetsPresent ? 2 : 1;
  SortPredictionPage(Predict.CardSortKey);
  ShowPredictionSummary();
  f.Shell.Form->Repaint();
  RefreshDayRowUserMarks();  // the race's row on the one-day page
}

void OpenCommentDialog() {
  CardPages& f = *CardForm;
  if (gSettings.PredictionColumnMode != 1) TogglePredictionColumn();  // the comments show first
  Dialogs.DialogAnswer = ShowUserCommentWindow(SelectedRunner()) ? 1 : 2;
  f.Shell.Form->Repaint();
}

}  // namespace zk
