/*
 * Opens the loaded race's result window and works out the favourite's mark for the whole-day
 * notes, reading the race key, popularities and program marks from Card.
 */
#include "card/card_result.h"

#include "card/card_state.h"
#include "card/detail_windows.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"

namespace zk {

void OpenCurrentRaceResult(bool memo, int memoPage) {
  WindowFlags.ResultHistoryDepth = 0;
  if (WindowFlags.HorseHistoryDepth > 0) ResetHorseHistory();
  // UiReady stays 0 while the lower panel is switched, so the card's handlers ignore events raised
  // meanwhile; the memo page reaches the window only for memos, otherwise 0.
  Core.UiReady = 0;
  if (memo) {
    ShowResultMemoView();
  } else {
    ShowResultPayoutView();
  }
  Core.UiReady = 1;
  OpenRaceResultWindow(Card.RaceKey, {}, {}, memo ? memoPage : 0, 0);
}

std::string ResultFavouriteMark(const std::vector<int>& markedInRankOrder) {
  const std::string& favourite = J("１");
  auto row = [](int n) { return static_cast<std::size_t>(n); };
  for (int n : markedInRankOrder) {
    if (n >= 1 && n <= kMaxRunners && Card.PopularityText[row(n)] == favourite) return Card.ProgramMarks[row(n)];
  }
  // Rows outside 1..18 in the marked list are skipped; this fallback scans rows up to RunnerCount,
  // so with no runners the result is the full-width space.
  for (int n = 1; n <= Card.RunnerCount && n <= kMaxRunners; ++n) {
    if (Card.PopularityText[row(n)] == favourite) return Card.ProgramMarks[row(n)] == J("？") ? J("？") : J("…");
  }
  return J("　");
}

}  // namespace zk
