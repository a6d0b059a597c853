#pragma once
// Head-to-head results between the runners of a race: from pair counts (how often runner i
// came out ahead of, or behind, runner j) a score per runner, the closing-speed index of each
// past run weighted by the opponents' ranks, and an evaluation letter Ａ Ｂ Ｃ per run.

#include <array>
#include <cstdint>
#include <string>

#include "predict/best_indices.h"
#include "predict/engine_card.h"

namespace zk {

using PairCounts = std::array<std::array<int, kEngineRunners>, kEngineRunners>;

struct PairTable {
  PairCounts wins{};    // wins[i][j]: comparisons runner i came out ahead of j
  PairCounts losses{};  // losses[i][j]: … behind j
};

// Rank of each runner by the number of opponents it has more wins than losses against.
RunnerValues RankHeadToHeadWins(const PairTable& pairs, int n);
// The score of runner i against ranks r: 500 + the largest favourable weight − the largest
// unfavourable one, plus 1 when above 500 or when exactly 500 with a favourable comparison.
int HeadToHeadScore(const PairTable& pairs, int n, const RunnerValues& ranks, int i);
// HeadToHeadScore of every runner with the wins ranks.
RunnerValues ComputeHeadToHeadScores(const PairTable& pairs, int n, const RunnerValues& winsRanks);

// The evaluation letter of a past run (Ａ Ｂ Ｃ).
std::string EvaluateRun(const EngineCard& card, const EnginePastRun& run);
// Closing-speed index and evaluation letter of slot t of every runner, from that slot's
// pair counts and the ranks of the head-to-head scores.
void ComputeRunClosingIndex(const EngineCard& card, int t, const PairTable& slotPairs, const RunnerValues& scoreRanks,
                            RunIndices& out);

// Month key of a past run: racecourse initial (two bytes, the inner turf courses of 京都,
// 新潟 and 阪神 told apart), YYYYMM, surface and going; shift moves the month (−2..2).
std::string PastRunMonthKey(const EnginePastRun& run, int shift = 0);

}  // namespace zk
