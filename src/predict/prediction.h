#pragma once
// The program's prediction of a race: the runners in rank order, their marks ◎ ○ ▲ △ × 注
// (and ？ for a runner that cannot be rated), the confidence grade with its warning digits
// and the standout values of the first two picks.

#include <array>
#include <string>

#include "predict/best_indices.h"
#include "predict/engine_card.h"

namespace zk {

struct Prediction {
  RunnerValues ranked{};  // horse numbers, ranked[0] first; valid up to markedCount
  int markedCount = 0;    // runners picked by the ranking passes
  int boundary = 0;       // runners picked by the main passes (after its final adjustment)
  std::array<std::string, kEngineRunners> marks{};  // per runner: a mark, "？" or empty
  int confidence = 70;    // 70, 80, 85 or 90 (0 while nothing is computed)
  std::array<int, 3> flags{};     // two clear favourites; front-runner level; both first picks rated
  std::array<int, 6> standout{};  // ◎ win, quinella axis, place axis; ○ second, third; unused
  int unratedCount = 0;
};

// Orders the runners and fills ranked, markedCount, boundary and flags[0].
void RankRunners(const EngineCard& card, const BestIndices& best, Prediction& out);

// Marks by position in the ranking: ◎ ○ ▲, △ for 4th and 5th, × up to the boundary, 注 for
// the rest of the picked runners.
void PlaceMarks(Prediction& p);

// Clears the prediction, ranks the runners and gives the marks, the confidence, the
// standout values and the warning digits.
Prediction AssignMarks(const EngineCard& card, const BestIndices& best, const RunIndices& runs);

// The body-weight change in kg read from the three characters after the bracket of a
// BodyWeightText ("480(＋2)" 2, "480(+12)" 12, "480(-4)" -4); 0 when there is none.
int BodyWeightChange(const std::string& bodyWeightText);

// The confidence, or 70 when the runner at position pos (1-based) of the ranking carries a
// warning (body weight, long rest, heavy turf).
int ApplyPredictionWarnings(const EngineCard& card, const Prediction& p, int pos, int confidence);
// "【馬体重】", "【休み明け】", "【馬場状態】" for the warnings that hold, in this order.
std::string PredictionWarningTags(const EngineCard& card, const Prediction& p, int pos, int confidence);
// The decorated confidence mark of four characters: " 　 ", "+Ｃ+", "(Ｂ)", "*Ａ*", "+Ｗ+", "*穴*" …
std::string RaceConfidenceMark(const EngineCard& card, const BestIndices& best, const Prediction& p);

}  // namespace zk
