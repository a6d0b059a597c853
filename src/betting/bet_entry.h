#pragma once
// The loaded race's bets while the program runs: the list that the bet window, the bracket-
// quinella dialog and the distribution change, kept in step with the race's bet-list file (written
// after every change, deleted when the last bet goes), and the editing commands of the bet
// window with their questions and hints. Messages go through the core's message windows.
//
// One instance, `BetEntry`; BetEntry.Reset() brings the start back. What the windows above do
// after a save (the prediction tab's bet panel) comes through BetEntryHooks.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "betting/bet_builder.h"
#include "betting/bet_list.h"

namespace zk {

// The window's list may hold at most this many lines; a build is refused from there on.
inline constexpr int kBetListLineLimit = 30000;
// The stake fields of the bet window and the bracket-quinella dialog take this many digits
// (99,999 units: 9,999,900 yen a ticket).
inline constexpr int kStakeFieldWidth = 5;

struct BetEntryState {
  BetWindowList List;   // the race's bets: KaimeSaveLst and KaimeLst
  std::string ListPath; // the race's bet-list file the list belongs to (empty: none can be named)
  std::set<std::string> DamageTold;  // files whose unreadable bets the user was told of (once a run)

  void Reset() { *this = BetEntryState{}; }
};
extern BetEntryState BetEntry;

struct BetEntryHookTable {
  // The race's list was saved or its file deleted: the prediction tab's bet panel shows it anew
  // when that tab is showing.
  std::function<void()> BetListChanged;
  // The distribution window's "オッズ更新": the loaded race's newest odds and changes fetched
  // through the race-day update and applied, the card's shown page following them.
  std::function<void()> FetchNewestOdds;
  void Reset() { *this = BetEntryHookTable{}; }
};
extern BetEntryHookTable BetEntryHooks;

// The loaded card's runner names by horse number.
const BetRunnerNames& CardRunnerNames();

// The race's file into the list (LoadBetWindowList); a notice about the file is shown.
void LoadBetWindowList();
// The race's file into the list for the race loader and the bet panel, with the memo lines of
// context 0; true when the file exists. A notice about the file is shown.
bool LoadRaceBetListFile(const std::string& path, std::vector<std::string>& memoLines);

// Writes the list to the race's file (SaveBetList).
void SaveBetList();

// True, with its three lines shown, when the window's list already holds 30000 lines or more.
bool BetListFull();
// True when the list is full or the stake field is not empty and reads 0 or holds anything but
// the digits 0 to 9 (then its two lines are shown). An empty field is valid.
bool StakeFieldInvalid(const std::string& field);
// The stake of a field: its number, or BetAmountDefault when it reads 0 (at least 1).
std::int64_t StakeOfField(const std::string& field);
// "金額合計…" and the list's total in yen.
std::string BetTotalText();

// The "→" build after the stake check: the selection's bets appended with the stake, saved,
// UserBetsPresent set and the one-day page's mark brought in step. False when a message (or a
// closed question) stopped it; nothing is then added.
bool AddSelectedBets(const BetSelection& selection, const std::string& stakeField, const ExactaAxisQuestion& askAxis);
// Appends built codes with one stake and saves (the bracket-quinella dialog adds its bet this
// way too). False, with its message and nothing added, when their amounts would take the list's
// total beyond kBetTotalLimit.
bool AddBetLines(const std::vector<std::string>& codes, std::int64_t stake);
// Appends bets, each with its own stake, in order while BetListFull and the total's limit let
// them through (the message that stops them is shown once); those added are saved. Returns how
// many were added.
int AddBetLinesEach(const std::vector<std::pair<std::string, std::int64_t>>& bets);

// The editing commands on the window line selected (-1: none). Each returns the window line to
// select afterwards (-1: none).
int DeleteSelectedBet(int line);
int MoveSelectedBetUp(int line);
int MoveSelectedBetDown(int line);
int ToggleSelectedBetMark(int line);
void ToggleAllBetMarks();
void ClearAllBets();

}  // namespace zk
