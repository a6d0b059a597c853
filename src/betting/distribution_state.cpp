/*
 * Keeps the last completed distribution in the global DistributionState and connects the window's
 * two actions to it. DistributeFunds computes a distribution and stores it on success, or shows
 * the refusal and marks the stored one as invalid. EnterDistribution turns the stored entries into
 * bets only while it is valid. ZK_REGISTER_STATE is given a callback that calls Reset.
 */
#include "betting/distribution_state.h"

#include <utility>
#include <vector>

#include "betting/bet_entry.h"
#include "card/card_state.h"
#include "core/dialogs.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

DistributionMemory DistributionState;
ZK_REGISTER_STATE(DistributionState, [] { DistributionState.Reset(); });

bool DistributeFunds(bool refresh, const BetSelection& selection, const std::string& budgetField,
                     const ExactaAxisQuestion& askAxis) {
  // A refresh reads the lists as the last completed computation did, also after a refused one.
  const int side = refresh && DistributionState.Last.type != BetType::kNone ? DistributionState.Last.axisSide : 0;
  DistributionOutcome out = ComputeDistribution(selection, budgetField, Card, side, askAxis);
  if (!out.ok) {
    // Last stays as it was, so a later refresh still reads its axis side. A cancelled question has
    // no refusal, so nothing is shown.
    DistributionState.Valid = false;
    if (!out.refusal.empty()) ShowLines(out.refusal);
    return false;
  }
  DistributionState.Last = std::move(out.result);
  DistributionState.Valid = true;
  return true;
}

DistributionEntered EnterDistribution() {
  DistributionEntered done;
  if (!DistributionState.Valid) return done;
  const Distribution& d = DistributionState.Last;
  std::vector<std::pair<std::string, std::int64_t>> bets;
  bets.reserve(d.entryOrder.size());
  // Follows entryOrder, so the trifecta blocks are entered third horse by third horse. Entries
  // without units are only counted.
  for (const int i : d.entryOrder) {
    const DistributionEntry& e = d.entries[static_cast<std::size_t>(i)];
    if (e.units <= 0) {
      ++done.leftOut;
      continue;
    }
    bets.emplace_back(DistributionBetCode(d.type, e.horses), e.units);
  }
  done.entered = AddBetLinesEach(bets);
  if (done.leftOut > 0) {
    ShowLines({J("掛け金が0円の買い目（") + std::to_string(done.leftOut) + J("点）は入力しませんでした。"),
               J("全ての買い目を入力するには、資金を増やして分配し直してください。")});
  }
  return done;
}

}  // namespace zk
