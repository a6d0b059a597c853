#pragma once
// The last completed distribution of the bet window's selection, which the distribution window
// shows, refreshes on new odds and enters as bets. A computation that is refused leaves the
// last completed one as it was (the window then shows no text and enters nothing); the next
// refresh reads the lists on that one's axis side.

#include <string>

#include "betting/distribution.h"

namespace zk {

struct DistributionMemory {
  bool Valid = false;  // Last is a completed computation the window may enter
  Distribution Last;
  void Reset() { *this = DistributionMemory{}; }
};
extern DistributionMemory DistributionState;

// One computation on the loaded race's odds (refresh: the window's "オッズ更新", which reuses
// the last axis side and asks nothing). A refusal is shown and clears Valid; true when the
// text was made.
bool DistributeFunds(bool refresh, const BetSelection& selection, const std::string& budgetField,
                     const ExactaAxisQuestion& askAxis);

struct DistributionEntered {
  int entered = 0;
  int leftOut = 0;  // entries with no units, not entered
};
// "上記買い目を入力": each entry of the last distribution with units as a single bet with its
// own units, in the window's order, while the list has room; the bets added are saved. Entries
// without units are left out and the user is told how many.
DistributionEntered EnterDistribution();

}  // namespace zk
