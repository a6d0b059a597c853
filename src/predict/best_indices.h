#pragma once
// The card-level values of a race from its runners' per-run indices: per kind of index the
// best and a second run that count, their average, the power index, the run behind each
// runner's best figure; then a rank and an order of horse numbers for each value.
//
// Values are per runner (0-based); ranks are 1-based (equal values share the best rank of
// their group, a scratched runner ranks RunnerCount); an order lists horse numbers best first,
// order[0] being position 1 (so order[1] is the runner in second place, which several rules
// use as a threshold).

#include <array>
#include <cstddef>
#include <initializer_list>

#include "predict/engine_card.h"

namespace zk {

enum class Best : std::size_t {
  ClosingBest,         // best windowed closing index, 500 none
  ClosingSecond,
  CardClosing,         // 末脚指数
  AllClosingBest,      // best closing index of all runs
  AllClosingSecond,
  HeadToHead,          // closing-speed figure over all runs
  LastRunClosing,
  BestSpeed,           // SPベスト
  SecondBestSpeed,
  CardSpeed,           // SP指数
  LastRunSpeed,
  SpeedFallback,
  CardEarly,           // 先行指数
  BestEarly,
  EarlyFallback,
  PowerClosingBest,
  PowerSpeedBest,
  Power,               // 底力指数
  BestRunNumber,       // 1..5, 0 none
  BestRunBodyWeight,
  Count
};

using RunnerValues = std::array<int, kEngineRunners>;

struct BestIndices {
  std::array<RunnerValues, static_cast<std::size_t>(Best::Count)> values{};
  std::array<RunnerValues, static_cast<std::size_t>(Best::Count)> ranks{};
  std::array<RunnerValues, static_cast<std::size_t>(Best::Count)> orders{};

  RunnerValues& V(Best b) { return values[static_cast<std::size_t>(b)]; }
  const RunnerValues& V(Best b) const { return values[static_cast<std::size_t>(b)]; }
  RunnerValues& Rank(Best b) { return ranks[static_cast<std::size_t>(b)]; }
  const RunnerValues& Rank(Best b) const { return ranks[static_cast<std::size_t>(b)]; }
  RunnerValues& Order(Best b) { return orders[static_cast<std::size_t>(b)]; }
  const RunnerValues& Order(Best b) const { return orders[static_cast<std::size_t>(b)]; }
  // The value of the runner at position pos (1-based) of the value's order.
  int AtPosition(Best b, int pos) const { return V(b)[Order(b)[pos - 1] - 1]; }
};

// Ranks of values over runners 0..n-1: descending, equal values share the best rank, a
// scratched runner (scratch[i] != 0) counts 0 in the list and ranks n.
RunnerValues RankValues(const RunnerValues& values, const std::array<int, kEngineRunners>& scratch, int n);
// Horse numbers ordered by rank, each group of equal ranks sorted by the keys (descending,
// the first key first); a group equal on every key keeps horse-number order.
RunnerValues OrderByRank(const RunnerValues& ranks, int n, std::initializer_list<const RunnerValues*> keys);

// The card-level values, ranks and orders of the card from its per-run indices.
BestIndices ComputeBestIndices(const EngineCard& card, const RunIndices& runs);

// Speed average of a best and a second value: Trunc((best + second) / 2 + 0.5).
int SpeedAverage(int best, int second);

}  // namespace zk
