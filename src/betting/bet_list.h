#pragma once
// The race's bets as the bet window edits them: the list in the file's layout (the version
// line, then code, stake and status of each bet) and the window's list, in which each bet shows
// as one to three lines of its text and one stake line starting with "↑". Both are made from the
// same bets, so they always describe the same bets in the same order; the total is the sum of
// their amounts in 100-yen units, within kBetTotalLimit: a bet that would take it beyond (a
// hand-edited stake) stays in the list but is left out of the total.
//
// Lines after the last whole bet of a file (a damaged end) are kept and written after the bets
// until the last bet goes (then the bet entry sets them aside beside the file).

#include <cstdint>
#include <string>
#include <vector>

#include "betting/bet_codes.h"

namespace zk {

class BetWindowList {
 public:
  BetWindowList() = default;

  // Replaces the bets by those of a list in the file's layout.
  void Load(const std::vector<std::string>& fileLines, const BetRunnerNames& names);
  // Appends a bet; its text as the builder shows it (win and place names as on the card).
  void Add(const std::string& code, std::int64_t stake, const BetRunnerNames& names);
  void Clear();

  int BetCount() const { return static_cast<int>(bets_.size()); }
  // The list in the file's layout (KaimeSaveLst) and the window's lines (KaimeLst).
  std::vector<std::string> FileLines() const;
  const std::vector<std::string>& ShownLines() const;
  std::int64_t Total() const { return total_; }
  // Bets left out of the total: their amount would take it beyond kBetTotalLimit.
  int UncountedBets() const { return uncounted_; }
  // The lines after the last whole bet of the file the list was loaded from (a damaged end).
  const std::vector<std::string>& KeptLines() const { return tail_; }
  // The number of the window's lines (ShownLines().size() without building them).
  int ShownLineCount() const { return lineCount_; }

  // The bet (0-based) that a window line belongs to, -1 outside the list; the window line on
  // which a bet starts and how many lines it has.
  int BetAtLine(int line) const;
  int FirstLine(int bet) const;
  int LineCount(int bet) const;

  const std::string& Code(int bet) const { return bets_[static_cast<std::size_t>(bet)].code; }
  const std::string& Status(int bet) const { return bets_[static_cast<std::size_t>(bet)].status; }

  void Delete(int bet);
  // Swaps the bet with the one above (below); false at the top (bottom).
  bool MoveUp(int bet);
  bool MoveDown(int bet);
  // Sets the status mark and the stake line's word with it.
  void SetStatus(int bet, const std::string& status);

 private:
  struct Bet {
    std::string code, stake, status;
    std::vector<std::string> text;  // the display pieces, without the stake line
    std::int64_t amount = 0;        // in 100-yen units; -1 beyond kBetTotalLimit
    bool counted = false;           // in the total
  };
  static Bet MakeBet(std::string code, std::string stake, std::string status, const BetRunnerNames& names,
                     bool trimNames);
  static std::string StakeLine(const Bet& bet);
  // Appends a made bet, in the total when it fits.
  void Append(Bet bet);
  void Changed() { shownValid_ = false; }

  std::vector<Bet> bets_;
  std::vector<std::string> tail_;
  std::int64_t total_ = 0;
  int uncounted_ = 0;
  int lineCount_ = 0;
  mutable std::vector<std::string> shown_;
  mutable std::vector<int> shownBet_;
  mutable std::vector<int> firstLine_;
  mutable bool shownValid_ = false;
  void Rebuild() const;
};

}  // namespace zk
