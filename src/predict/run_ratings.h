#pragma once
// Time ratings of runs and the speed indices of a card's past runs. A rating is the run's
// time reduced to hundredths of a second per 600 m, lower being faster; a speed index is
// base time − rating + 500 (10..990), one point a hundredth of a second per 600 m.

#include <functional>
#include <string>
#include <string_view>

#include "predict/engine_card.h"

namespace zk {

// The early pace of a run: hundredths of a second per 200 m before the last 600 m, from the
// finishing time and the last 600 m in tenths: v = 2 × (time − last) × 10000 div (distance −
// 600) (distance − 200 for a jump race), plus 10 when its fifth digit is 5 or more, its first
// four digits. 0 when the distance leaves nothing before the last stretch.
int EarlyPaceValue(int time10, int last10, int distance, bool jump = false);

// The speed index of a stored run (10..990) from its time text ("1345" = 1:34.5), its last
// 600 m in tenths, surface, distance, running style and the base time of its race: base −
// rating + 500 with the early pace from the time and the last 600 m, as the engine rates the
// card's past runs. 0 without a last-600 m time or a base time.
int RunSpeedIndex(std::string_view timeText, int last10, std::string_view surface, int distance,
                  std::string_view style, int base);

// The rating the base times are built from (tenths per 600 m): 999 (not rated) for a runner
// without a time or a last-600 m time (0, or 999 as the runner record writes "none"), else at least 1.
int CollectorRunRating(int time10, int last10, int distance);

// The rating of a past run times ten, at least 10, with the running-style addend from 1300 m.
// timeText "1345" = 1:34.5; surface 芝 ダ 障. An unknown distance (0) gives 0.
int ComputeRunTimeRating(std::string_view timeText, int last10, std::string_view surface, int distance,
                         std::string_view earlyPaceText, std::string_view style);

// The closing measure of a run, the raw value behind the closing-speed index; time is the
// four-character time text read as a number ("1345" → 1345). 0 when not computable.
int ComputeClosingMeasure(int time, int last10, int distance, std::string_view surface);

// Base time of a past run: (first 14 characters of its race key, surface, track code, going
// 良 稍 重 不) → hundredths per 600 m, 0 none.
using BaseTimeLookup = std::function<int(std::string_view key14, std::string_view surface,
                                         std::string_view trackCode, std::string_view going)>;

// Fills the speed and early-speed indices of every past run of the card (both 0 where there
// is no index).
void ComputeRunIndices(const EngineCard& card, const BaseTimeLookup& baseTime, RunIndices& out);

}  // namespace zk
