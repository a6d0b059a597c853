#pragma once
// The bet builder: the horses chosen in the bet window's three lists, the bet type and the
// options turned into bet codes, or the lines that say why nothing can be built. A build gives
// all of its bets or none.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "betting/bet_codes.h"

namespace zk {

struct BetSelection {
  BetType type = BetType::kWin;  // win, place, quinella, exacta, quinella place, trio, trifecta
  bool formation = false;
  bool box = false;
  bool multi = false;
  // Horse numbers selected in lists 1, 2 and 3, ascending.
  std::array<std::vector<int>, 3> lists;
};

struct BetBuild {
  std::vector<std::string> codes;
  std::vector<std::string> refusal;  // the message lines when nothing was built
  bool cancelled = false;           // the user closed the exacta axis question
};

// Answers the exacta question "１着馬，２着馬のどちらを軸にしますか？": 1 "２着馬" (list 2 is the
// axis side), 2 "１着馬", 0 closed.
using ExactaAxisQuestion = std::function<int()>;

BetBuild BuildBets(const BetSelection& selection, const ExactaAxisQuestion& askAxis);

// The two-digit number of a code ("05").
std::string BetCodeNumber(int n);

}  // namespace zk
