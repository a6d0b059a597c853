#pragma once
// The odds of the loaded race: every bet type from the data service's odds records O1..O6 of
// the race day, else the second service's predicted odds; popularity, sales, the announcement
// stamp and the synthetic odds. Also the win odds of one runner of any race, and the
// combination indexes every odds array is laid out by.
//
// Combination arrays are laid out for 18 horse numbers (8 brackets) whatever the field size,
// in the lexicographic order of the combinations, which is also the order of the entries in
// the odds records; index 1 is the first combination.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zk {

// 1-based indexes of a combination (arguments are horse or bracket numbers, 1-based).
int BracketPairIndex(int w1, int w2);     // w1 <= w2, 1..8: 1..36
int QuinellaIndex(int a, int b);          // a < b: 1..153 (also the wide pairs)
int ExactaIndex(int first, int second);   // first != second: 1..306
int TrioIndex(int a, int b, int c);       // a < b < c: 1..816
int TrifectaIndex(int a, int b, int c);   // all different: 1..4896

// Display of a 4-character win odds text in tenths: ' 9.9', '12.3', ' 123'; "999-" from 999.5
// up; "----" for a text holding "-", "*" or a blank (four blanks read as "0000").
std::string WinOddsDisplay(std::string_view raw);
// Display of the place odds range from its lower and upper 4-character texts: '1.2～2.5',
// ' 12～ 25'; " ------ " when the lower bound is no value.
std::string PlaceOddsDisplay(std::string_view low, std::string_view high);

// The number of the leading digits of a text (0 when it starts with none), at most
// 999999999999, so that amounts made from it stay well inside 64 bits.
long long LeadingNumber(std::string_view text);

// The calls the odds loader makes into the race opening and the whole-day prediction; unset,
// they do nothing.
struct OddsHookTable {
  // Re-sorts the prediction page by the new odds (mode < 1).
  std::function<void()> SortPredictionRows;
  // Writes the loaded race's row of the whole-day prediction from its new popularity
  // (mode 0); DayRowFavouriteMark gives the row's favourite mark.
  std::function<void()> RefreshDayPredictionRow;

  void Reset() { *this = OddsHookTable{}; }
};
extern OddsHookTable OddsHooks;

// Fills every odds array of the race-card state for the loaded race (Card.RaceKey, its date,
// runners and brackets). mode 0: the interactive open (re-sort and whole-day row); below 1:
// re-sort; 1 or more (a venue of the whole-day prediction): neither. Missing files or records
// leave the arrays empty and OddsLoaded false, without a message.
void LoadRaceOdds(int mode);

// The synthetic odds of every runner from the loaded exacta, quinella and wide odds (each
// running partner covered so that every combination pays about the same). A runner with no
// running partner gets empty texts.
void ComputeSyntheticOdds();

// The favourite's mark for the whole-day prediction's row: the favourite's program mark when
// it is among the first markedCount runners of rankedNumbers (rows, best first); else "？"
// when its program mark is "？", "…" for any other; "　" when no runner is the favourite.
std::string DayRowFavouriteMark(std::span<const int> rankedNumbers, int markedCount);

// The win odds display of horse number horseNumber of the race raceKey (any race), from its
// O1 record, else from the second service's predicted odds; returns its popularity "01".."18",
// "00" when there is none. winOddsText gets four blanks when there are no odds.
std::string RunnerWinOdds(std::string_view raceKey, int horseNumber, std::string& winOddsText);

}  // namespace zk
