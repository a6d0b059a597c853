#pragma once
// The bracket-quinella dialog's rules: which brackets hold a single horse, what "全通り" selects,
// and the one bet (a single pair, a wheel or a box) that its two bracket lists make, or the
// lines that say why none can be made.

#include <array>
#include <string>
#include <vector>

namespace zk {

// Brackets shown for a field: the smaller of the runner count and 8.
int BracketCount(int runnerCount);
// Bracket b (1..8) holds a single horse in a field of runnerCount: runnerCount < 17 - b.
bool SingleHorseBracket(int bracket, int runnerCount);

// Selections of the two lists by bracket [1..8].
using BracketChoice = std::array<bool, 9>;

// "全通り": box mode selects every bracket of the first list; wheel mode every partner bracket,
// but not a selected single-horse axis bracket.
void ChooseAllBrackets(bool box, int runnerCount, BracketChoice& first, BracketChoice& second);

struct BracketBet {
  std::string code;                  // empty when refused
  std::vector<std::string> refusal;  // the lines shown
};
// The bet of the selections (after the list and stake checks of the bet window).
BracketBet BuildBracketBet(bool box, const BracketChoice& first, const BracketChoice& second, int runnerCount);

}  // namespace zk
