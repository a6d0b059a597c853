#pragma once
// The loaded race's result: opening its race result window, and the mark the whole-day
// prediction notes for a race once its result is shown.

#include <string>
#include <vector>

namespace zk {

// Opens the race result window for the loaded race: its history starts afresh (the horse
// window's is cut to its current entry), the lower panel shows the memos (memo) or the payouts.
// The memos open on the page before the race (memoPage 1) or after it (2).
void OpenCurrentRaceResult(bool memo, int memoPage = 1);

// The favourite's mark among the marked runners (card rows in rank order): the program mark of
// the first whose popularity is "１"; when none of them is the favourite, "？" when the
// favourite among all runners carries "？", "…" when it carries another mark, and "　" when no
// runner is the favourite.
std::string ResultFavouriteMark(const std::vector<int>& markedInRankOrder);

}  // namespace zk
