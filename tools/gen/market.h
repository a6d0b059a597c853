#pragma once
// The betting market of a race: votes of every combination of the eight bet types from the
// runners' chances, final odds with the takeout, the odds ranges of place and wide bets,
// and payouts that follow the finishing order, dead heats and refunds.

#include "race.h"
#include "rng.h"

namespace zk::gen {

// Fills race.market from the runners' market chances (Runner::market) and, when the race
// has a result, its payouts. Scratched runners have no votes and are refunded.
void BuildMarket(Race& race, double scale, Rng& rng);

// True when an ordered tuple of horse numbers wins under the finishing places (dead heats
// allowed): every horse placed before the j-th pick is among the earlier picks, and the j-th
// pick is placed at most j.
bool OrderedWins(const Race& race, const int* numbers, int k);

}  // namespace zk::gen
