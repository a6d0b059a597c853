#pragma once
// Bet codes: the compact text that names one bet of the user's list (its type, how the horses
// are combined and the numbers), what it costs and how it reads. A bet is three lines of a
// list: the code, the stake per ticket in 100-yen units and the status mark.
//
// Code layout (CP932 bytes): 1-6 the type ("単勝　", "複勝　", "枠連　", "馬連　", "馬単　", "ワイド",
// "３連複", "３連単"); 7-8 the horse number (win, place) or the mode ("普", "流", "マ", "ボ", "フ",
// "F1", "T1", "T2", "M1", "M2"); then two-digit numbers as the mode lays them out. A code read
// from a file may be damaged: every reader here reads what it can (a missing or non-digit
// number reads 0, an unknown mode counts one ticket) and never reads past the text.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

enum class BetType : int {
  kNone = 0,
  kWin = 1,
  kPlace = 2,
  kBracketQuinella = 3,
  kQuinella = 4,
  kExacta = 5,
  kWide = 6,
  kTrio = 7,
  kTrifecta = 8,
};

// How the numbers of a code combine (bytes 7-8).
enum class BetMode : int {
  kNone,       // win and place: the code ends with the horse number
  kSingle,     // "普"
  kWheel,      // "流" (exacta: the axis's place in bytes 9-10; trio, trifecta: two axes)
  kMulti,      // "マ" exacta, both orders
  kBox,        // "ボ"
  kFormation,  // "フ"
  kTrioF1,     // "F1" trio, one axis
  kFirstAxis,  // "T1" trifecta, axis first
  kSecondAxis, // "T2" trifecta, axis second
  kMultiAxis,  // "M1" trifecta, one axis in any place
  kMultiTwoAxes,  // "M2" trifecta, two axes in any order
  kUnknown,    // not a mode of the type: one ticket
};

// The runners' names by horse number [1..18] ([0] unused).
using BetRunnerNames = std::array<std::string, 19>;

// The six bytes of a type (empty for kNone), its display name ("馬連", "ワイド").
const std::string& BetTypeField(BetType type);
const std::string& BetTypeName(BetType type);
BetType BetTypeOfCode(std::string_view code);
// 1..7 of the bet window's type buttons (単勝 複勝 馬連 馬単 ワイド ３連複 ３連単) to the type.
BetType BetTypeOfButton(int button);

// A code taken apart. `numbers` are the horses (or brackets) after the layout's own fields:
// partners of a wheel, the numbers of a box or a single bet, the legs of a formation one after
// another. `readable` is false when a field is missing, is not two digits, the count does not
// match the numbers that follow, or the type or mode is unknown.
struct BetCodeParts {
  BetType type = BetType::kNone;
  BetMode mode = BetMode::kUnknown;
  int place = 0;                  // exacta wheel: 1 or 2, the axis's place
  std::array<int, 2> axes{};      // wheels: the axis (and the second axis)
  int count = 0;                  // n of the layout (partners or box numbers)
  std::array<int, 3> legCounts{}; // formation c1, c2, c3
  std::vector<int> numbers;
  bool readable = false;
};
BetCodeParts ReadBetCode(std::string_view code);

// Tickets of the code times the stake: the amount in 100-yen units.
std::int64_t CountBetTickets(std::string_view code, std::int64_t stake);

// The most a total of bets holds, in 100-yen units: 999,999,999,900 yen, the twelve places in
// which the balance shows an amount. A bet that would take a total beyond it (only a hand-edited
// stake can) is left out of that total, and the user is told.
inline constexpr std::int64_t kBetTotalLimit = 9'999'999'999;
// The amount of a bet (CountBetTickets) when the stake and the amount are within kBetTotalLimit;
// -1 otherwise. Never overflows, whatever the stake.
std::int64_t BetAmountWithinLimit(std::string_view code, std::int64_t stake);
// Adds amount (0 or more) to total when the sum stays within limit; false, total unchanged,
// otherwise.
bool AddWithinLimit(std::int64_t& total, std::int64_t amount, std::int64_t limit);

// Every distinct combination of a formation: pairs (third 0) for the two-horse types, unordered
// for quinella, bracket quinella and quinella place (smaller first), ordered for exacta; triples
// for trio (ascending) and trifecta (in order). Each combination is given once, however the
// legs overlap. The count of them is CountBetCombinations; the settlement reads the same list.
void ForEachFormationCombination(BetType type, const std::array<std::vector<int>, 3>& legs,
                                 const std::function<void(const std::array<int, 3>&)>& each);
std::int64_t CountFormationCombinations(BetType type, const std::array<std::vector<int>, 3>& legs);
// The combinations of a formation code ("フ"); 0 for any other code.
std::int64_t CountBetCombinations(std::string_view code);

// Display contexts of FormatBetLine.
inline constexpr int kBetTextPredictionMemo = 0;
inline constexpr int kBetTextResultMemo = 1;
inline constexpr int kBetTextBetWindow = 2;

// The display text of a code; "//" marks a line break. Win and place show the horse's name from
// names, trimmed of its padding when trimNames (the bet builder shows the card's name as it is).
std::string FormatBetLine(std::string_view code, int context, const BetRunnerNames& names, bool trimNames = true);
// The text split at its "//" marks.
std::vector<std::string> SplitBetText(std::string_view text);

// "各" before the stake of a bet that buys several tickets per stake (wheels, boxes,
// formations), else empty.
std::string StakePrefix(std::string_view code);
// The stake in 100-yen units as shown: one comma before the last digit when it has two digits
// or more, then "00円" (1 → 100円, 12 → 1,200円, 12345 → 1234,500円).
std::string StakeText(std::int64_t stake);
// An amount in yen with one comma before its last three digits when it has more, then "円".
std::string YenText(std::int64_t yen);
// A horse, bracket or count number as shown: one full-width digit for 1 to 9, else ASCII.
std::string BetNumberText(int n);

}  // namespace zk
