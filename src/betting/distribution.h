#pragma once
// The fund distribution: the bet window's selection (one type, the box and multi options, the
// three lists) expanded into its single combinations, and a budget of 100-yen units spread over
// them so that whichever combination wins pays about the same. Each unit goes to the first
// combination, in list order, whose payout is the smallest so far. The result is the text of
// the distribution window and the combinations it enters as bets, each with its own units.
//
// Payouts are 64-bit yen; a budget that would carry a payout beyond kDistributionPayoutLimit is
// refused. The combination list grows as the selection needs (a trifecta wheel whose first and
// second lists overlap, with multi, can give more combinations than the race has).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "betting/bet_builder.h"

namespace zk {

struct CardState;

// An empty stake field distributes this many units.
inline constexpr std::int64_t kDefaultDistributionBudget = 30;
// The largest payout in yen the distribution computes with.
inline constexpr std::int64_t kDistributionPayoutLimit = 999'999'999'999;

struct DistributionEntry {
  std::array<int, 3> horses{};  // in finishing order (exacta, trifecta) or ascending; unused 0
  std::int64_t odds = 0;        // payout in yen of one unit
  std::int64_t units = 0;
  std::int64_t payout = 0;
};

// One completed distribution (DistributionState).
struct Distribution {
  BetType type = BetType::kNone;
  bool box = false;
  bool multi = false;
  std::array<std::vector<int>, 3> picks;  // picks 1..3 (the trio wheel keeps one horse of list 2)
  int axisSide = 1;
  std::int64_t budget = 0;
  std::int64_t minimum = 0;  // the smallest payout after the allocation
  std::vector<DistributionEntry> entries;
  // The order in which the window enters the entries as bets (indexes into entries).
  std::vector<int> entryOrder;
  std::vector<std::string> text;  // the window's lines

  int Count(int list) const { return static_cast<int>(picks[static_cast<std::size_t>(list)].size()); }
};

struct DistributionOutcome {
  bool ok = false;
  bool cancelled = false;            // the exacta axis question was closed
  std::vector<std::string> refusal;  // the message lines (M1..M13 and the payout limit)
  Distribution result;
};

// The odds value (yen of one 100-yen unit) of a combination from the loaded race's odds: place
// and quinella place by the integer mean of their lower and upper odds; 0 when there are none.
std::int64_t CombinationOdds(const CardState& card, BetType type, const std::array<int, 3>& horses);

// One computation. budgetField: the bet window's stake field (empty: 30 units). refreshSide: 0
// for the first computation (the exacta question may be asked), else the axis side of the last
// completed one, reused without a question.
DistributionOutcome ComputeDistribution(const BetSelection& selection, const std::string& budgetField,
                                        const CardState& card, int refreshSide, const ExactaAxisQuestion& askAxis);

// The composite odds in tenths as shown: 9 "0.9", 10 "1.0", 999 "99.9", 1000 "100", 12345 "1234".
std::string CompositeOddsText(std::int64_t tenths);

// The bet code of one entry as the window enters it: a win or place code, or a single bet "普".
std::string DistributionBetCode(BetType type, const std::array<int, 3>& horses);

}  // namespace zk
