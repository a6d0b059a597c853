/*
 * Implements the window's bet list. Each bet is made once into its display pieces, its amount and
 * its three file strings. Append keeps the running total, the count of uncounted bets and the
 * window line count up to date as bets arrive. The shown lines and the two maps between lines and
 * bets are built lazily: every change calls Changed, and the next ShownLines, BetAtLine or
 * FirstLine rebuilds them. Load and FileLines read and write the same layout of three lines a bet
 * after the version line, with kept tail lines last.
 */
#include "betting/bet_list.h"

#include <utility>

#include "betting/bet_list_file.h"
#include "card/odds.h"
#include "platform/text/cp932.h"

namespace zk {

BetWindowList::Bet BetWindowList::MakeBet(std::string code, std::string stake, std::string status,
                                          const BetRunnerNames& names, bool trimNames) {
  Bet bet;
  // The display pieces come from the bet window's formatting of the code. The amount is
  // BetAmountWithinLimit of the stake's leading number, so a stake such as "50abc" counts as 50.
  bet.text = SplitBetText(FormatBetLine(code, kBetTextBetWindow, names, trimNames));
  bet.amount = BetAmountWithinLimit(code, LeadingNumber(stake));
  bet.code = std::move(code);
  bet.stake = std::move(stake);
  bet.status = std::move(status);
  return bet;
}

std::string BetWindowList::StakeLine(const Bet& bet) {
  return J("↑") + StakePrefix(bet.code) + StakeText(LeadingNumber(bet.stake)) + BetStatusWord(bet.status);
}

void BetWindowList::Append(Bet bet) {
  // A bet that does not fit under kBetTotalLimit is still stored but is left out of total_. It is
  // tallied in uncounted_ so that Delete can undo the right field.
  bet.counted = AddWithinLimit(total_, bet.amount, kBetTotalLimit);
  uncounted_ += bet.counted ? 0 : 1;
  bets_.push_back(std::move(bet));
  // Each bet adds its pieces plus one stake line, so ShownLineCount is known without building the
  // lines.
  lineCount_ += LineCount(BetCount() - 1);
}

void BetWindowList::Load(const std::vector<std::string>& fileLines, const BetRunnerNames& names) {
  Clear();
  std::size_t i = 1;
  for (; i + 2 < fileLines.size(); i += 3)
    Append(MakeBet(fileLines[i], fileLines[i + 1], fileLines[i + 2], names, true));
  for (; i < fileLines.size(); ++i) tail_.push_back(fileLines[i]);
}

void BetWindowList::Add(const std::string& code, std::int64_t stake, const BetRunnerNames& names) {
  // New bets get an empty status and a decimal stake string. Names are not trimmed, so they show
  // as the builder shows them.
  Append(MakeBet(code, std::to_string(stake), std::string(), names, false));
  Changed();
}

void BetWindowList::Clear() {
  bets_.clear();
  tail_.clear();
  total_ = 0;
  uncounted_ = 0;
  lineCount_ = 0;
  // Clearing also drops the kept tail lines, so the file written next no longer carries them.
  Changed();
}

std::vector<std::string> BetWindowList::FileLines() const {
  std::vector<std::string> lines;
  lines.reserve(1 + 3 * bets_.size() + tail_.size());
  lines.emplace_back(kBetListVersionLine);
  for (const Bet& bet : bets_) {
    lines.push_back(bet.code);
    lines.push_back(bet.stake);
    lines.push_back(bet.status);
  }
  lines.insert(lines.end(), tail_.begin(), tail_.end());
  return lines;
}

void BetWindowList::Rebuild() const {
  if (shownValid_) return;
  shown_.clear();
  shownBet_.clear();
  firstLine_.clear();
  for (std::size_t b = 0; b < bets_.size(); ++b) {
    firstLine_.push_back(static_cast<int>(shown_.size()));
    for (const std::string& piece : bets_[b].text) shown_.push_back(piece);
    shown_.push_back(StakeLine(bets_[b]));
    // resize fills the lines just pushed with b, so every shown line of a bet maps back to that
    // bet.
    shownBet_.resize(shown_.size(), static_cast<int>(b));
  }
  shownValid_ = true;
}

const std::vector<std::string>& BetWindowList::ShownLines() const {
  Rebuild();
  return shown_;
}

int BetWindowList::BetAtLine(int line) const {
  Rebuild();
  return line >= 0 && line < static_cast<int>(shownBet_.size()) ? shownBet_[static_cast<std::size_t>(line)] : -1;
}

// bet must be in 0..BetCount()-1; only BetAtLine checks its range.
int BetWindowList::FirstLine(int bet) const {
  Rebuild();
  return firstLine_[static_cast<std::size_t>(bet)];
}

int BetWindowList::LineCount(int bet) const {
  return static_cast<int>(bets_[static_cast<std::size_t>(bet)].text.size()) + 1;
}

void BetWindowList::Delete(int bet) {
  const Bet& gone = bets_[static_cast<std::size_t>(bet)];
  // The bet's share is removed the way Append added it: from the total if it was counted,
  // otherwise from the uncounted tally.
  if (gone.counted)
    total_ -= gone.amount;
  else
    --uncounted_;
  lineCount_ -= LineCount(bet);
  bets_.erase(bets_.begin() + bet);
  Changed();
}

bool BetWindowList::MoveUp(int bet) {
  if (bet <= 0 || bet >= BetCount()) return false;
  // A swap leaves the total and the line count unchanged; only the shown lines must be rebuilt.
  std::swap(bets_[static_cast<std::size_t>(bet)], bets_[static_cast<std::size_t>(bet - 1)]);
  Changed();
  return true;
}

bool BetWindowList::MoveDown(int bet) {
  if (bet < 0 || bet + 1 >= BetCount()) return false;
  std::swap(bets_[static_cast<std::size_t>(bet)], bets_[static_cast<std::size_t>(bet + 1)]);
  Changed();
  return true;
}

void BetWindowList::SetStatus(int bet, const std::string& status) {
  // Only the status changes, and the amount stays as it was. The stake line's word follows when
  // the list is rebuilt.
  bets_[static_cast<std::size_t>(bet)].status = status;
  Changed();
}

}  // namespace zk
