/*
 * Redraws the card window's active tab and builds the per-race user file paths. RefreshCardTab
 * asks the view for the active tab, and DrawActiveTab checks that a card is loaded, offering the
 * race-day dialog for the prediction tab. On refusal it switches to the past-five-runs tab.
 * Drawing goes through CardTabHooks, whose unset hooks are skipped, and Core.UiReady is held at 0
 * throughout.
 */
#include "card/card_tabs.h"

#include <utility>

#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

CardTabHookTable CardTabHooks;
ZK_REGISTER_STATE(CardTabHooks, [] { CardTabHooks.Reset(); });

namespace {

// Calls a hook only when it is set, so a view that wires only some hooks still works.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

const char kOpenFirst[] = "画面左上の「開く」ボタンで、";
const char kThenSwitch[] = "の出馬表を読み込んだ後、このページに切り替えると";

// A projected card may be predicted only while no prediction of the final card exists.
bool ProjectedPredictionAllowed() {
  // An existing index cache of the day refuses. With no prediction file to read, the projected
  // card may be predicted; otherwise only a first line of exactly 特 allows it.
  if (const std::string cache = IndexCacheFile(); !cache.empty() && FileExists(cache)) return false;
  TextFile file;
  if (!file.OpenRead(UserPredictionFile())) return true;
  std::string first;
  file.ReadLine(first);
  file.Close();
  return first == J("特");
}

void Busy(const std::function<void()>& draw) {
  Call(CardTabHooks.SetHourglass, true);
  Call(draw);
  Call(CardTabHooks.SetHourglass, false);
}

// Paints rows 0..9 of the past-ten-years grid, so the grid is painted even when the tab refuses.
void TenYearRows() {
  for (int row = 0; row <= 9; ++row) Call(CardTabHooks.PaintPastTenYearsRow, row);
}

// Draws the active tab; false when the user was told what to do first (the caller falls back).
bool DrawActiveTab(CardTab tab) {
  const bool card = Card.CardLoaded != 0;
  switch (tab) {
    case CardTab::kPastRuns:
      if (Card.SameRaceHighlighted) {
        ClearSameRaceHighlight();
        Call(CardTabHooks.PaintPastRunColumns);
        Call(CardTabHooks.UpdateMainWindow);
      }
      Card.CareerPanelRedraw = 1;
      Call(CardTabHooks.SetImageCursor, CardTab::kPastRuns);
      return true;
    case CardTab::kPrediction:
      if (!card) {
        Call(CardTabHooks.UpdateMainWindow);
        // The race-day dialog runs with UiReady set. The tab succeeds only if the dialog left a
        // card loaded, and UiReady then goes back to 0 for the rest of the refresh.
        Core.UiReady = 1;
        Call(CardTabHooks.OpenRaceDayDialog);
        if (!Card.CardLoaded) return false;
        Core.UiReady = 0;
      }
      LoadRaceBets();
      // A projected card (kind 3) is refused when ProjectedPredictionAllowed finds an existing
      // prediction that blocks it.
      if (Card.CardKind == 3 && !ProjectedPredictionAllowed()) {
        ShowLines({J("すでに、出走馬確定後の予想データがあります。"), J("確定した出馬表を開いて予想してください。")});
        return false;
      }
      Call(CardTabHooks.SetImageCursor, CardTab::kPrediction);
      return true;
    case CardTab::kIndices:
      if (!card) {
        ShowLines({J("画面左上の「開く」ボタンで、指数を表示したいレース"), J(kThenSwitch),
                   J("各馬前５走の指数を表示することができます。")});
        return false;
      }
      Call(CardTabHooks.SetImageCursor, CardTab::kIndices);
      return true;
    case CardTab::kHeadToHead:
      if (!card) {
        ShowLines({J(kOpenFirst) + J("分析したいレース"), J(kThenSwitch), J("各出走馬の対戦成績を分析することができます。")});
        return false;
      }
      Busy(CardTabHooks.ShowHeadToHeadTab);
      return true;
    case CardTab::kPace:
      if (!card) {
        ShowLines({J(kOpenFirst) + J("分析したいレース"), J(kThenSwitch), J("予想レース展開を分析することができます。")});
        return false;
      }
      Busy(CardTabHooks.ShowPaceTab);
      return true;
    case CardTab::kCourse:
      if (!card) {
        Call(CardTabHooks.PaintCourseRaceListFrames);
        Call(CardTabHooks.UpdateMainWindow);
        ShowLines({J(kOpenFirst) + J("分析したいレース"), J(kThenSwitch), J("レースのコースを分析することができます。")});
        return false;
      }
      Busy(CardTabHooks.ShowCourseTab);
      return true;
    case CardTab::kOdds:
      if (!card) {
        ShowLines({J("画面左上の「開く」ボタンで、オッズ・調教を見たいレース"), J(kThenSwitch),
                   J("オッズ・調教・馬体重・コメントを見ることができます。")});
        return false;
      }
      Call(CardTabHooks.RefreshOddsTab);
      return true;
    case CardTab::kPastTenYears:
      if (!card) {
        TenYearRows();
        ShowLines({J("画面左上の「開く」ボタンで、過去の傾向を見たいレース"), J(kThenSwitch),
                   J("そのレースの、過去の傾向を見ることができます。")});
        return false;
      }
      // A RaceName3 of three full-width spaces is taken as an unnamed race, for which no ten-year
      // trend is shown.
      if (Card.RaceName3 == J("　　　")) {
        TenYearRows();
        ShowLines({J("過去10年の傾向は、特別レース（名前の付いたレース）"), J("のみ、見られます。")});
        return false;
      }
      Busy(CardTabHooks.ShowPastTenYearsTab);
      return true;
  }
  // Reached only by a tab value outside the switch, which counts as drawn.
  return true;
}

}  // namespace

namespace {

// {U}/{Y}/{kind}/{kind}{date}{course}{tail}.dat of the loaded race.
std::string RaceUserFile(const char* kind, bool perRace) {
  // Per-race files need a two-digit race number; without one the path is empty.
  const CardState& c = Card;
  if (perRace && !IsDigitField(c.RaceNumberText, 2)) return {};
  return UserRaceFile(kind, c.RaceDate, c.RaceCourseCode, perRace ? c.RaceNumberText : std::string());
}

}  // namespace

std::string UserRaceFile(const char* kind, const std::string& date, const std::string& course,
                         const std::string& raceNumber) {
  // Any missing folder or malformed field gives an empty path. For example, kind YO, date
  // YYYYMMDD, course 05 and race 11 give {U}/YYYY/YO/YOYYYYMMDD0511.dat.
  if (Core.UserFolder.empty() || !IsDigitField(date, 8) || !IsDigitField(course, 2) ||
      (!raceNumber.empty() && !IsDigitField(raceNumber, 2))) {
    return {};
  }
  return Core.UserFolder + "/" + date.substr(0, 4) + "/" + kind + "/" + kind + date + course + raceNumber + ".dat";
}

std::string IndexCacheFile() { return RaceUserFile("SI", false); }

std::string UserPredictionFile() { return RaceUserFile("YO", true); }

std::string BetListFile() { return RaceUserFile("NK", true); }

void RefreshCardTab() {
  const std::uint8_t ready = Core.UiReady;
  // Restores the caller's UiReady on every exit, including a throw from a hook, while the zero set
  // below keeps the pointer handlers idle during drawing.
  struct Restore {
    std::uint8_t value;
    ~Restore() { Core.UiReady = value; }
  } restore{ready};
  Core.UiReady = 0;
  const CardTab tab = CardTabHooks.ActiveTab ? CardTabHooks.ActiveTab() : CardTab::kPastRuns;
  if (!DrawActiveTab(tab)) {
    // Fall back to the past-five-runs tab, where the user sees what to do.
    Call(CardTabHooks.SetActiveTab, CardTab::kPastRuns);
    // The past-runs branch never refuses, so this second draw always completes.
    DrawActiveTab(CardTab::kPastRuns);
  }
  Call(CardTabHooks.RepaintMainWindow);
}

}  // namespace zk
