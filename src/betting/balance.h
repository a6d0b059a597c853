#pragma once
// Settling the user's saved bets against the stored payouts: the tickets of a bet line, the
// payout record's refunds and winning entries, the settlement of a whole bet line or of the
// share of it that holds one horse, and the balance of the bet-list files whose names match a
// pattern (a day, a month, a racecourse of a year).
//
// Amounts are 64-bit: stakes in 100-yen units or in yen, returns in yen; every sum stays within
// what a total holds (kBetTotalLimit units, kBalanceYenLimit yen), and a bet line that would take
// one beyond is left out with its file named. A race whose payout
// record is not in the store is unsettled. Bet-list files are found by name only when the name
// is "NK" + date (a real one, of the folder's year) + course + race number + ".dat"; any other
// file of the folder is left alone and never names a path.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "betting/bet_codes.h"

namespace zk {

// One combination a bet line buys: the horses (brackets) in place order, unused places 0.
using BetTicket = std::array<int, 3>;

// Every ticket of a code, each once: a formation's distinct combinations
// (ForEachFormationCombination), a wheel's or a box's tickets in the code's order. A code whose
// type or mode is unknown has none.
std::vector<BetTicket> BetTicketsOf(const BetCodeParts& parts);

// A payout record (HR) read for settlement.
struct PayoutTable {
  struct Entry {
    BetTicket combination{};
    std::int64_t payout = 0;  // yen per 100 yen
  };
  std::array<bool, 19> refundedHorse{};       // [1..18]
  std::array<bool, 9> refundedBracket{};      // [1..8]
  std::array<bool, 9> refundedSameBracket{};  // [1..8]
  // The winning entries of each bet type, by BetType (index 1..8); a table ends at its first
  // entry whose leading number is zero or blank.
  std::array<std::vector<Entry>, 9> entries;
  // The race has a quinella result (its first quinella entry is filled).
  bool HasQuinella() const { return !entries[static_cast<int>(BetType::kQuinella)].empty(); }
};
PayoutTable ReadPayoutTable(std::string_view record);

// The race's payout record from the store (date, course and race number of the key); false
// when there is none.
bool FindPayoutTable(std::string_view raceKey, PayoutTable& table);

// Whether a ticket of the type is refunded: a horse of it has its refund flag; a bracket
// quinella ticket whose bracket is refunded, or whose two brackets are the same one with its
// same-bracket flag.
bool TicketRefunded(BetType type, const BetTicket& ticket, const PayoutTable& table);

// The most yen a stake or a return of the balance holds (999,999,999,900).
inline constexpr std::int64_t kBalanceYenLimit = kBetTotalLimit * 100;

// What a bet line, or a share of it, comes to.
struct Settlement {
  std::int64_t stakeUnits = 0;  // after refunds, in 100-yen units (never below 0)
  std::int64_t returned = 0;    // yen
  bool hit = false;             // some winning entry matched
  bool beyondLimit = false;     // the return would pass kBalanceYenLimit (then the rest is not filled)
};

// Settles tickets of one bet line bought at stakeUnits in all (unit per ticket): a refunded
// ticket takes one unit off; every winning entry that a ticket equals (pair and trio tickets
// compared in ascending order) pays payout × unit, all of them on a dead heat.
Settlement SettleTickets(BetType type, const std::vector<BetTicket>& tickets, std::int64_t unit,
                         std::int64_t stakeUnits, const PayoutTable& table);
// A whole bet line: stake units = unit × CountBetTickets (what the bet window shows).
Settlement SettleBetLine(std::string_view code, std::int64_t unit, const PayoutTable& table);

// A stake line read by its leading digits (0 when it starts with none), as the bet window
// reads it; whole is false when the line holds anything but digits.
std::int64_t StakeUnitsOf(std::string_view line, bool& whole);

// A bet of a bet-list file.
struct SavedBet {
  std::string code, stake, status;
};
// The bets of a bet-list file's lines as the bet window reads them: three lines a bet after the
// version line (two, without a status, in a file of the earlier layout, versions 1 to 100); none
// when the first line is not a version (BetListVersionOf).
std::vector<SavedBet> SavedBetsOf(const std::vector<std::string>& lines);
// A bet counts in the balance when it is marked voted ("◎", "○") or when unmarked bets count.
bool BetCounts(const SavedBet& bet, bool countUnmarked);

// A bet-list file of a year's NK folder, named by its race.
struct BetListName {
  std::string fileName;  // NK{date}{course}{race}.dat
  std::string date;      // YYYYMMDD
  std::string course;    // 2 digits
  std::string race;      // 2 digits
  std::string RaceKey() const { return date + course + "0000" + race; }
};
// The name taken apart when it is "NK" + a real date of the year + course + race + ".dat".
bool ReadBetListName(std::string_view fileName, std::string_view year, BetListName& out);
// The bet-list files of UserFolder/{year}/NK, in name order; none when the year is not four
// digits or there is no user folder.
std::vector<BetListName> YearBetListFiles(std::string_view year);
// The path of one of them.
std::string YearBetListPath(const BetListName& name);

// Bet-list files that the balance could not take as they stand, each named once, for the user.
struct BalanceFileNotes {
  std::vector<std::string> oddStake;     // a stake line that is not a whole number (read by its leading digits)
  std::vector<std::string> unreadable;   // not a bet list (its first line is no version): left out
  std::vector<std::string> beyondLimit;  // a bet line that would take a sum beyond what it holds: left out
  void Merge(const BalanceFileNotes& other);
};

// The bets of one of the year's bet-list files (empty when it is missing); a file that is not a
// bet list gives none and is named in notes.
std::vector<SavedBet> ReadSavedBets(const BetListName& file, BalanceFileNotes& notes);

// Adds a settlement's stake units and return to two sums when both stay within what a total
// holds (kBetTotalLimit, kBalanceYenLimit); false, the sums unchanged, otherwise.
bool AddSettlement(std::int64_t& stakeUnits, std::int64_t& returned, const Settlement& s);

// A balance of several races.
struct DayBalance {
  std::int64_t stake = 0;     // yen
  std::int64_t returned = 0;  // yen
  std::int32_t racesBought = 0;
  std::int32_t racesHit = 0;
  bool settled = false;                    // some counted bet line was settled against a payout record
  std::string settledUpTo;                 // the latest date of a settled race, empty when none
  BalanceFileNotes notes;
};

// The balance of the bet-list files "NK" + pattern + ".dat" of the pattern's year (its first
// four characters), "?" matching any character. Each counted bet line of a race with a payout
// record is settled; of a race without one, the stake counts only with includeUnsettled (the
// return is then 0). A race counts as bought when some counted bet line cost something or was
// settled, as hit when one paid. perFile runs before each file (the window's messages).
DayBalance ComputeDayBalance(std::string_view pattern, bool includeUnsettled, bool countUnmarked,
                             const std::function<void()>& perFile = {});

// Rates as whole percentages rounded half up; 0 when the divisor is below 1.
std::int64_t BalanceRate(std::int64_t part, std::int64_t whole);

// The later of two dates YYYYMMDD (an empty one counts as none).
const std::string& LaterDate(const std::string& a, const std::string& b);

}  // namespace zk
