/*
 * Checks a bracket-quinella selection and turns it into one bet code. The bracket count is the
 * runner count capped at 8, and the single-horse test uses the same runner count, so the two
 * always agree. ChooseAllBrackets fills the two choice arrays for "全通り". BuildBracketBet reads
 * both arrays, refuses a same-bracket pair in a single-horse bracket, and then writes a box, a
 * single pair or a wheel code.
 */
#include "betting/bracket_bets.h"

#include <algorithm>

#include "betting/bet_builder.h"
#include "platform/text/cp932.h"

namespace zk {

// Examples: 5 runners give 5 brackets, 12 give 8, and a negative count gives 0.
int BracketCount(int runnerCount) { return std::clamp(runnerCount, 0, 8); }

// Example: with 12 runners, bracket 4 gives 12 < 13, so it is single; bracket 5 gives 12 < 12, so
// it is not.
bool SingleHorseBracket(int bracket, int runnerCount) { return runnerCount < 17 - bracket; }

void ChooseAllBrackets(bool box, int runnerCount, BracketChoice& first, BracketChoice& second) {
  const int n = BracketCount(runnerCount);
  if (box) {
    for (int b = 1; b <= n; ++b) first[static_cast<std::size_t>(b)] = true;
    return;
  }
  for (int b = 1; b <= n; ++b) second[static_cast<std::size_t>(b)] = true;
  // Only the lowest selected axis bracket is checked, because the loop breaks after it. That
  // bracket is left out of the partners only when it holds one horse, since pairing it with itself
  // needs two.
  for (int b = 1; b <= n; ++b) {
    if (!first[static_cast<std::size_t>(b)]) continue;
    if (SingleHorseBracket(b, runnerCount)) second[static_cast<std::size_t>(b)] = false;
    break;
  }
}

BracketBet BuildBracketBet(bool box, const BracketChoice& first, const BracketChoice& second, int runnerCount) {
  BracketBet bet;
  const int n = BracketCount(runnerCount);
  const auto refuse = [&](const char* a, const char* b) {
    bet.refusal = {J(a), J(b)};
    return bet;
  };
  // Only the lowest bracket selected in both lists is tested, and the loop stops there.
  for (int b = 1; b <= n; ++b) {
    const auto i = static_cast<std::size_t>(b);
    if (!(first[i] && second[i])) continue;
    if (SingleHorseBracket(b, runnerCount))
      return refuse("単枠（１頭の枠）のゾロ目が選択されています。", "修正後、もう一度ボタンをお押しください。");
    break;
  }
  std::vector<int> l1, l2;
  for (int b = 1; b <= n; ++b) {
    if (first[static_cast<std::size_t>(b)]) l1.push_back(b);
    if (second[static_cast<std::size_t>(b)]) l2.push_back(b);
  }
  const std::string type = J("枠連　");
  if (box) {
    if (l1.size() < 2) return refuse("枠が選択されていません。", "２つ以上、枠を選択してください。");
    bet.code = type + J("ボ") + BetCodeNumber(static_cast<int>(l1.size()));
    for (int b : l1) bet.code += BetCodeNumber(b);
    return bet;
  }
  if (l1.empty()) return refuse("軸枠が選択されていません。", "１つ、枠を選択してください。");
  if (l2.empty()) return refuse("相手枠が選択されていません。", "１つ以上、枠を選択してください。");
  // Only the lowest selected first-list bracket is used as the axis.
  const int axis = l1.front();
  if (l2.size() == 1) {
    // Example: axis 6 and partner 3 give 3 then 6. A multi-horse axis paired with itself gives the
    // same number twice.
    bet.code = type + J("普") + BetCodeNumber(std::min(axis, l2[0])) + BetCodeNumber(std::max(axis, l2[0]));
    return bet;
  }
  bet.code = type + J("流") + BetCodeNumber(axis) + BetCodeNumber(static_cast<int>(l2.size()));
  for (int b : l2) bet.code += BetCodeNumber(b);
  return bet;
}

}  // namespace zk
