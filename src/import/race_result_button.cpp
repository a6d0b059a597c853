/*
 * Handles the race card's result button and the result window's quick-results refresh.
 * PressRaceResultButton checks that the card is loaded and its draw is final, then reloads the
 * stored race's data kind. While that kind is "1" to "5" and the service offers "0B12", it queues
 * an import through the import window. It then applies the race-day changes, refuses kinds "1" and
 * "2", and opens the result window, whose going the main window's going box then follows.
 * FetchQuickResults probes the real-time open before queueing anything.
 */
#include "import/race_result_button.h"

#include <algorithm>
#include <string>

#include "card/card_result.h"
#include "card/card_state.h"
#include "card/detail_windows.h"
#include "card/prediction_services.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "import/import_state.h"
#include "import/race_day_changes.h"
#include "import/update_runs.h"
#include "platform/jvlink/jvlink.h"
#include "platform/text/cp932.h"
#include "settings/settings.h"

namespace zk {

namespace {

// Compared as strings, so an empty kind is never counted as not final.
bool NotFinal(const std::string& kind) { return kind >= "1" && kind <= "5"; }

// The race day's final odds are on the card already: the results alone are fetched.
bool FinalOddsLoaded() {
  // The size check keeps index 5 of the stamp text in range.
  const CardState& c = Card;
  return c.OddsLoaded && c.WeightsKnown && c.OddsSource == 1 && c.OddsStampText.size() >= 6 &&
         c.OddsStampText[0] == '0' && c.OddsStampText[5] >= '3';
}

}  // namespace

void PressRaceResultButton() {
  if (!Core.UiReady) return;
  CardState& c = Card;
  if (!c.CardLoaded) {
    ShowLines({J("出馬表を読み込んだ後"), J("このボタンを押すと、レース結果を表示できます。")});
    return;
  }
  if (c.CardNotFinal[0]) {
    ShowLines({J("枠順が確定した出馬表を読み込んで、レース終了以後に"), J("このボタンを押すと、レース結果を表示できます。")});
    return;
  }
  if (NotFinal(c.RaceDataKind) && gSettings.DataSourceMode != 4) {
    // Without the race record (deleted meanwhile) the card keeps the data kind it has.
    if (std::string kind = StoredRaceDataKind(c.RaceKey); !kind.empty()) c.RaceDataKind = kind;
    // Checked again because the reloaded kind may already be final, and then nothing is fetched.
    if (NotFinal(c.RaceDataKind) && ProbeRealtimeSpecs("0B12")) {
      // With final odds already on the card, only "0B12" is queued; otherwise "0B30" is queued
      // before it.
      Import.ImportSpecList = FinalOddsLoaded() ? "0B12" : "0B300B12";
      WindowFlags.ImportResizeGuard = 1;
      if (UpdateHooks.ShowImportWindow) UpdateHooks.ShowImportWindow();
      if (UpdateHooks.UpdateActiveWindow) UpdateHooks.UpdateActiveWindow();
    }
  }
  // This runs whether or not an import was queued. Only kinds "1" and "2" stop here, so kinds "3"
  // to "5" still open the result window.
  ApplyRaceDayChanges(0, true);
  if (c.RaceDataKind == "1" || c.RaceDataKind == "2") {
    ShowLines({J("このレースは、まだ確定していないようです。")});
    return;
  }
  SaveUserPrediction();
  // Cleared so that a going left from an earlier result window is not taken as this race's going.
  DetailWindows.ResultRaceGoing.clear();
  OpenCurrentRaceResult(false);
  if (!DetailWindows.ResultRaceGoing.empty() && DetailWindows.ResultRaceGoing != c.RaceGoing) {
    // The race was predicted on another going: the going box and the prediction follow.
    Core.UiReady = 0;
    // The going's code is clamped to at least 1 before 1 is taken off, so a name giving 0 selects
    // index 0 rather than -1.
    if (RaceDayHooks.SelectGoing) RaceDayHooks.SelectGoing(std::max(GoingCodeOfName(DetailWindows.ResultRaceGoing), 1) - 1);
    if (RaceDayHooks.UpdateMainWindow) RaceDayHooks.UpdateMainWindow();
    if (RaceDayHooks.ApplyGoingChange) RaceDayHooks.ApplyGoingChange();
    Core.UiReady = 1;
  }
  if (RaceDayHooks.RepaintMainWindow) RaceDayHooks.RepaintMainWindow();
  if (RaceDayHooks.RaceResultShown) RaceDayHooks.RaceResultShown();
}

int FetchQuickResults(const std::string& raceKey) {
  JVLink* link = Core.JVLinkControl;
  if (!link) return kLinkErrNotInitialised;
  Import.CurrentSpec = "0B12";
  // Only the date part of the race key is passed to the real-time open.
  Import.CurrentRealtimeKey = std::string(Read(raceKey, layout::RaceKey.date));
  const int r = link->LinkOpenRealtime(Import.CurrentSpec, Import.CurrentRealtimeKey);
  // On a failed open, nothing is queued and the card is left as it is.
  if (r != kLinkOk) return r;
  link->LinkClose();
  Import.ImportSpecList = "0B300B110B12";
  // The import gets the whole race key, while the probe above used only its date.
  Import.RealtimeKeyList = raceKey;
  WindowFlags.ImportResizeGuard = 1;
  if (UpdateHooks.ShowImportWindow) UpdateHooks.ShowImportWindow();
  if (UpdateHooks.UpdateActiveWindow) UpdateHooks.UpdateActiveWindow();
  ApplyCardRaceChanges(raceKey);
  return kLinkOk;
}

void ApplyCardRaceChanges(const std::string& raceKey) {
  // An empty key never matches, even when the card has no race key.
  if (!raceKey.empty() && raceKey == Card.RaceKey) ApplyRaceDayChanges(0, true);
}

}  // namespace zk
