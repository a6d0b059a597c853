/*
 * Settles saved bets against stored payout records. Each bet line is expanded into tickets
 * (BetTicketsOf). A refund and payout table is read from the race's record (FindPayoutTable).
 * SettleTickets matches the tickets against that table. ComputeDayBalance walks a year's bet-list
 * files matching a pattern, reads each file's bets, settles them and adds the results into running
 * sums, always checked against the stake and yen limits.
 */
#include "betting/balance.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "betting/bet_list_file.h"
#include "card/odds.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/version.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"

namespace zk {

namespace {

// Tickets of these types are sorted before matching, so the order they were bought in does not
// matter; an entry matches them only when its numbers are in ascending order.
bool Unordered(BetType t) {
  return t == BetType::kBracketQuinella || t == BetType::kQuinella || t == BetType::kWide || t == BetType::kTrio;
}

// Only the first size places are sorted, so unused zero places stay at the end: {5,2,0} with size
// 2 gives {2,5,0}.
BetTicket Sorted(BetTicket t, int size) {
  std::sort(t.begin(), t.begin() + size);
  return t;
}

// The number of places a type uses. The default of 2 covers bracket quinella, quinella, wide and
// exacta; kNone gives 0, which SettleTickets takes as nothing to match.
int TicketSize(BetType t) {
  switch (t) {
    case BetType::kWin:
    case BetType::kPlace:
      return 1;
    case BetType::kTrio:
    case BetType::kTrifecta:
      return 3;
    case BetType::kNone:
      return 0;
    default:
      return 2;
  }
}

// Two ASCII digits as a number; -1 when they are not digits.
int TwoDigits(std::string_view s, std::size_t at) {
  // Bounds check first, so "0712" read at 2 gives 12, and a read at 3 gives -1 instead of going
  // past the end.
  if (at + 2 > s.size()) return -1;
  const char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

int OneDigit(std::string_view s, std::size_t at) {
  if (at >= s.size() || s[at] < '0' || s[at] > '9') return -1;
  return s[at] - '0';
}

// Non-digits are skipped rather than ending the read, so "1,230" gives 1230 and an empty field
// gives 0.
std::int64_t DigitsValue(std::string_view s) {
  std::int64_t v = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::vector<BetTicket> BetTicketsOf(const BetCodeParts& p) {
  std::vector<BetTicket> out;
  const std::vector<int>& n = p.numbers;
  const std::size_t size = n.size();
  const int a1 = p.axes[0], a2 = p.axes[1];
  const bool three = p.type == BetType::kTrio || p.type == BetType::kTrifecta;
  switch (p.mode) {
    case BetMode::kNone:
      // With no mode the line gives one ticket of its first number alone, the other places 0.
      if (!n.empty()) out.push_back({n[0], 0, 0});
      break;
    case BetMode::kSingle:
      // Fewer numbers than the type's places (3 for trio and trifecta, else 2) give no ticket.
      if (size >= (three ? 3u : 2u)) out.push_back({n[0], n[1], three ? n[2] : 0});
      break;
    case BetMode::kWheel:
      for (int q : n) {
        // Three-place wheels keep both axes in front and put each number third; an exacta wheel
        // with place 2 puts the axis second.
        if (three)
          out.push_back({a1, a2, q});
        else if (p.type == BetType::kExacta && p.place == 2)
          out.push_back({q, a1, 0});
        else
          out.push_back({a1, q, 0});
      }
      break;
    case BetMode::kMulti:
      // Each number gives both orders with the axis: numbers {3,5} give {a1,3}, {3,a1}, {a1,5},
      // {5,a1}.
      for (int q : n) {
        out.push_back({a1, q, 0});
        out.push_back({q, a1, 0});
      }
      break;
    case BetMode::kMultiTwoAxes:
      // Each number gives all six orders of itself and the two axes.
      for (int q : n) {
        for (const BetTicket& t : {BetTicket{a1, a2, q}, BetTicket{a1, q, a2}, BetTicket{a2, a1, q},
                                   BetTicket{a2, q, a1}, BetTicket{q, a1, a2}, BetTicket{q, a2, a1}})
          out.push_back(t);
      }
      break;
    case BetMode::kBox:
      // Pairs are taken with i < j, so each pair of numbers appears once; an exacta box adds the
      // reversed pair. A trio box of {1,2,3} gives one ticket, while a trifecta box gives its six
      // orders.
      for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = i + 1; j < size; ++j) {
          if (!three) {
            out.push_back({n[i], n[j], 0});
            if (p.type == BetType::kExacta) out.push_back({n[j], n[i], 0});
            continue;
          }
          for (std::size_t k = j + 1; k < size; ++k) {
            if (p.type == BetType::kTrio) {
              out.push_back({n[i], n[j], n[k]});
              continue;
            }
            const int x = n[i], y = n[j], z = n[k];
            for (const BetTicket& t : {BetTicket{x, y, z}, BetTicket{x, z, y}, BetTicket{y, x, z}, BetTicket{y, z, x},
                                       BetTicket{z, x, y}, BetTicket{z, y, x}})
              out.push_back(t);
          }
        }
      break;
    case BetMode::kTrioF1:
      // The axis leads each ticket, with every unordered pair of the numbers after it.
      for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = i + 1; j < size; ++j) out.push_back({a1, n[i], n[j]});
      break;
    case BetMode::kFirstAxis:
    case BetMode::kSecondAxis:
    case BetMode::kMultiAxis:
      // Every ordered pair of different numbers is combined with the axis: first axis puts it
      // first, second axis second, and multi-axis adds all three positions. First axis over {2,3}
      // gives {a1,2,3} and {a1,3,2}.
      for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j) {
          if (i == j) continue;
          const int x = n[i], y = n[j];
          if (p.mode != BetMode::kSecondAxis) out.push_back({a1, x, y});
          if (p.mode != BetMode::kFirstAxis) out.push_back({x, a1, y});
          if (p.mode == BetMode::kMultiAxis) out.push_back({x, y, a1});
        }
      break;
    case BetMode::kFormation: {
      std::array<std::vector<int>, 3> legs;
      std::size_t at = 0;
      for (std::size_t i = 0; i < 3; ++i)
        for (int k = 0; k < p.legCounts[i] && at < size; ++k) legs[i].push_back(n[at++]);
      ForEachFormationCombination(p.type, legs, [&out](const std::array<int, 3>& c) { out.push_back(c); });
      break;
    }
    default:
      break;
  }
  return out;
}

PayoutTable ReadPayoutTable(std::string_view rec) {
  PayoutTable t;
  const std::string_view horses = Read(rec, layout::HR.refundedHorses);
  // Flag i of the text belongs to horse i+1, so index 0 stays unused; flags beyond the text's
  // length stay false.
  for (std::size_t i = 0; i < 18 && i < horses.size(); ++i) t.refundedHorse[i + 1] = horses[i] == '1';
  const std::string_view brackets = Read(rec, layout::HR.refundedBrackets);
  const std::string_view same = Read(rec, layout::HR.refundedSameBrackets);
  for (std::size_t i = 0; i < 8; ++i) {
    t.refundedBracket[i + 1] = i < brackets.size() && brackets[i] == '1';
    t.refundedSameBracket[i + 1] = i < same.size() && same[i] == '1';
  }
  // A table of count entries at field, each a combination of size numbers and a payout.
  const auto table = [&](BetType type, const Field& field, const Field& combination, const Field& payout, int size) {
    auto& out = t.entries[static_cast<std::size_t>(type)];
    for (std::size_t e = 0; e < field.count; ++e) {
      const std::string_view c = Read(rec, field.At(e, combination));
      PayoutTable::Entry entry;
      for (int k = 0; k < size; ++k) {
        // Bracket quinella entries hold two brackets of one digit each.
        const int v = type == BetType::kBracketQuinella ? OneDigit(c, static_cast<std::size_t>(k))
                                                        : TwoDigits(c, 2 * static_cast<std::size_t>(k));
        entry.combination[static_cast<std::size_t>(k)] = v;
      }
      // A leading number of 0, or -1 for a blank or non-digit, ends the table, so no entry after
      // it is read.
      if (entry.combination[0] <= 0) break;
      entry.payout = DigitsValue(Read(rec, field.At(e, payout)));
      out.push_back(entry);
    }
  };
  using layout::HRPairEntry, layout::HRSingleEntry, layout::HRTrifectaEntry, layout::HRTrioEntry;
  table(BetType::kWin, layout::HR.win, HRSingleEntry.combination, HRSingleEntry.payout, 1);
  table(BetType::kPlace, layout::HR.place, HRSingleEntry.combination, HRSingleEntry.payout, 1);
  // Bracket quinella uses the single-entry layout, but its combination holds two one-digit
  // brackets: "36" gives {3,6}. Pair entries read two digits per place: "0712" gives {7,12}.
  table(BetType::kBracketQuinella, layout::HR.bracketQuinella, HRSingleEntry.combination, HRSingleEntry.payout, 2);
  table(BetType::kQuinella, layout::HR.quinella, HRPairEntry.combination, HRPairEntry.payout, 2);
  table(BetType::kWide, layout::HR.wide, HRPairEntry.combination, HRPairEntry.payout, 2);
  table(BetType::kExacta, layout::HR.exacta, HRPairEntry.combination, HRPairEntry.payout, 2);
  table(BetType::kTrio, layout::HR.trio, HRTrioEntry.combination, HRTrioEntry.payout, 3);
  table(BetType::kTrifecta, layout::HR.trifecta, HRTrifectaEntry.combination, HRTrifectaEntry.payout, 3);
  return t;
}

bool FindPayoutTable(std::string_view raceKey, PayoutTable& table) {
  std::string path;
  // A negative offset means no record was found; otherwise path names the file that holds it.
  const std::int64_t at = FindPayoutRecord(raceKey, path);
  if (at < 0) return false;
  const std::string rec = ReadFileBytes(path, at, kPayoutRecordLength);
  // A record cut short before the end of the trifecta table, the last table read, is not taken.
  if (rec.size() < layout::HR.trifecta.End()) return false;
  table = ReadPayoutTable(rec);
  return true;
}

bool TicketRefunded(BetType type, const BetTicket& ticket, const PayoutTable& t) {
  const int size = TicketSize(type);
  // Numbers outside 1..top are never refunded and are never used as an index.
  const auto in = [](int v, std::size_t top) { return v >= 1 && static_cast<std::size_t>(v) <= top; };
  if (type == BetType::kBracketQuinella) {
    const int a = ticket[0], b = ticket[1];
    if ((in(a, 8) && t.refundedBracket[static_cast<std::size_t>(a)]) ||
        (in(b, 8) && t.refundedBracket[static_cast<std::size_t>(b)]))
      return true;
    // Two equal brackets are refunded through the same-bracket flag only when neither bracket's
    // own flag is set.
    return a == b && in(a, 8) && t.refundedSameBracket[static_cast<std::size_t>(a)];
  }
  for (int k = 0; k < size; ++k) {
    const int h = ticket[static_cast<std::size_t>(k)];
    if (in(h, 18) && t.refundedHorse[static_cast<std::size_t>(h)]) return true;
  }
  return false;
}

Settlement SettleTickets(BetType type, const std::vector<BetTicket>& tickets, std::int64_t unit,
                         std::int64_t stakeUnits, const PayoutTable& table) {
  Settlement s;
  const int size = TicketSize(type);
  // A type with no places settles nothing: only the stake, never below 0, is returned.
  if (size == 0) {
    s.stakeUnits = std::max<std::int64_t>(stakeUnits, 0);
    return s;
  }
  const auto& entries = table.entries[static_cast<std::size_t>(type)];
  std::int64_t refunded = 0;
  for (const BetTicket& raw : tickets) {
    // A refunded ticket is counted here and never matched against a payout.
    if (TicketRefunded(type, raw, table)) {
      ++refunded;
      continue;
    }
    const BetTicket ticket = Unordered(type) ? Sorted(raw, size) : raw;
    // The loop does not stop at the first match, so on a dead heat every equal entry pays.
    for (const PayoutTable::Entry& e : entries) {
      if (std::equal(ticket.begin(), ticket.begin() + size, e.combination.begin())) {
        // Checks before multiplying: with 1000 yen returned, a payout of 450 and a unit of 3, the
        // line adds 1350 only if that keeps the return within kBalanceYenLimit. Otherwise the
        // partial settlement returns with beyondLimit set.
        if (e.payout > 0 && unit > (kBalanceYenLimit - s.returned) / e.payout) {
          s.beyondLimit = true;
          return s;
        }
        s.returned += e.payout * unit;
        s.hit = true;
      }
    }
  }
  // Each refunded ticket takes one unit off the line's stake: 10 units, 2 refunds and a unit of 3
  // leave 4.
  s.stakeUnits = std::max<std::int64_t>(stakeUnits - refunded * unit, 0);
  return s;
}

Settlement SettleBetLine(std::string_view code, std::int64_t unit, const PayoutTable& table) {
  const BetCodeParts parts = ReadBetCode(code);
  // The stake is taken from CountBetTickets, not from the number of tickets built here.
  return SettleTickets(parts.type, BetTicketsOf(parts), unit, CountBetTickets(code, unit), table);
}

std::int64_t StakeUnitsOf(std::string_view line, bool& whole) {
  // Whole is false for an empty line as well as for any non-digit character.
  whole = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int64_t v = 0;
  for (char c : line) {
    if (c < '0' || c > '9') break;
    // The check comes before the multiply, so the value stops near 10^12 whatever the line's
    // length.
    if (v > 100000000000LL) break;  // far above any stake; keeps the sums in range
    v = v * 10 + (c - '0');
  }
  return v;
}

std::vector<SavedBet> SavedBetsOf(const std::vector<std::string>& lines) {
  std::vector<SavedBet> bets;
  // A version of 0 means the first line is not a version line, so the file yields no bets.
  const long version = lines.empty() ? 0 : BetListVersionOf(lines[0]);
  if (version == 0) return bets;
  const std::size_t per = version < BetListVersion ? 2 : 3;
  for (std::size_t i = 1; i + per - 1 < lines.size(); i += per)
    bets.push_back({lines[i], lines[i + 1], per == 3 ? lines[i + 2] : std::string()});
  return bets;
}

bool BetCounts(const SavedBet& bet, bool countUnmarked) {
  return countUnmarked || bet.status == J("◎") || bet.status == J("○");
}

bool ReadBetListName(std::string_view name, std::string_view year, BetListName& out) {
  // 18 characters: "NK", twelve digits and ".dat".
  if (name.size() != 18 || name.substr(0, 2) != "NK" || name.substr(14) != ".dat") return false;
  const std::string_view digits = name.substr(2, 12);
  if (!IsDigitField(digits, 12) || digits.substr(0, 4) != year) return false;
  const int y = std::stoi(std::string(digits.substr(0, 4)));
  const int m = TwoDigits(digits, 4), d = TwoDigits(digits, 6);
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February allows 29 here; the next line rejects it when the year is not divisible by 4.
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  if (m == 2 && d == 29 && y % 4 != 0) return false;
  // "NK202402290601.dat" gives date 20240229, course 06 and race 01.
  out.fileName = std::string(name);
  out.date = std::string(digits.substr(0, 8));
  out.course = std::string(digits.substr(8, 2));
  out.race = std::string(digits.substr(10, 2));
  return true;
}

namespace {

std::string YearFolder(std::string_view year) {
  if (!IsDigitField(year, 4) || Core.UserFolder.empty()) return {};
  return Core.UserFolder + "/" + std::string(year) + "/NK";
}

bool MatchesPattern(std::string_view digits, std::string_view pattern) {
  if (digits.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // '?' matches any character; both texts must have the same length.
    if (pattern[i] != '?' && pattern[i] != digits[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<BetListName> YearBetListFiles(std::string_view year) {
  std::vector<BetListName> out;
  const std::string folder = YearFolder(year);
  if (folder.empty() || !FolderExists(folder)) return out;
  std::error_code ec;
  // The error_code overloads make an unreadable folder or entry end the listing instead of
  // throwing.
  for (std::filesystem::directory_iterator it(ToFsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The names taken are ASCII alone, the same on disk and in the program.
    const std::string name = it->path().filename().string();
    BetListName parsed;
    if (ReadBetListName(name, year, parsed)) out.push_back(std::move(parsed));
  }
  // For these names, name order is date, then course, then race.
  std::sort(out.begin(), out.end(), [](const BetListName& a, const BetListName& b) { return a.fileName < b.fileName; });
  return out;
}

std::string YearBetListPath(const BetListName& name) {
  return YearFolder(name.date.substr(0, 4)) + "/" + name.fileName;
}

void BalanceFileNotes::Merge(const BalanceFileNotes& other) {
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
    // Names already present are skipped, so each file is named once and the first order is kept.
    for (const std::string& f : from)
      if (std::find(to.begin(), to.end(), f) == to.end()) to.push_back(f);
  };
  add(oddStake, other.oddStake);
  add(unreadable, other.unreadable);
  add(beyondLimit, other.beyondLimit);
}

bool AddSettlement(std::int64_t& stakeUnits, std::int64_t& returned, const Settlement& s) {
  // Both sums are added on copies and written back together, so a failure leaves neither one
  // changed.
  std::int64_t stake = stakeUnits, ret = returned;
  if (s.beyondLimit || !AddWithinLimit(stake, s.stakeUnits, kBetTotalLimit) ||
      !AddWithinLimit(ret, s.returned, kBalanceYenLimit))
    return false;
  stakeUnits = stake;
  returned = ret;
  return true;
}

std::vector<SavedBet> ReadSavedBets(const BetListName& file, BalanceFileNotes& notes) {
  const std::optional<std::vector<std::string>> lines = ReadLineFile(YearBetListPath(file));
  // A file that cannot be read gives no bets and no note; only a file that was read but is not a
  // bet list gets named.
  if (!lines) return {};
  if (lines->empty() || BetListVersionOf(lines->front()) == 0) {
    notes.unreadable.push_back(file.fileName);
    return {};
  }
  return SavedBetsOf(*lines);
}

DayBalance ComputeDayBalance(std::string_view pattern, bool includeUnsettled, bool countUnmarked,
                             const std::function<void()>& perFile) {
  DayBalance b;
  // The pattern must have the twelve characters of a name's digit part, which is what it is
  // matched against.
  if (pattern.size() != 12) return b;
  std::int64_t stakeUnits = 0;
  for (const BetListName& file : YearBetListFiles(pattern.substr(0, 4))) {
    if (!MatchesPattern(file.fileName.substr(2, 12), pattern)) continue;
    // The callback runs only for files that match the pattern.
    if (perFile) perFile();
    const std::vector<SavedBet> bets = ReadSavedBets(file, b.notes);
    PayoutTable table;
    const bool paid = FindPayoutTable(file.RaceKey(), table);
    bool bought = false, hit = false, odd = false, beyond = false;
    for (const SavedBet& bet : bets) {
      if (!BetCounts(bet, countUnmarked)) continue;
      bool whole = true;
      const std::int64_t unit = StakeUnitsOf(bet.stake, whole);
      odd = odd || !whole;
      const std::int64_t units = BetAmountWithinLimit(bet.code, unit);
      // Without a payout record, a bet's stake counts only with includeUnsettled and a nonzero
      // amount; its return stays 0.
      if (!paid) {
        if (includeUnsettled && units != 0) {
          if (!AddWithinLimit(stakeUnits, units, kBetTotalLimit)) {
            beyond = true;
            continue;
          }
          bought = true;
        }
        continue;
      }
      // A negative amount from BetAmountWithinLimit is treated as a line beyond the limit and left
      // out.
      const Settlement s = units < 0 ? Settlement{.beyondLimit = true} : SettleBetLine(bet.code, unit, table);
      if (!AddSettlement(stakeUnits, b.returned, s)) {
        beyond = true;
        continue;
      }
      bought = true;
      hit = hit || s.hit;
      b.settled = true;
      // Dates are compared as YYYYMMDD text, so the latest settled race date is kept.
      b.settledUpTo = LaterDate(b.settledUpTo, file.date);
    }
    if (odd) b.notes.oddStake.push_back(file.fileName);
    if (beyond) b.notes.beyondLimit.push_back(file.fileName);
    // Bought and hit count once per file, that is once per race, however many lines it has.
    b.racesBought += bought ? 1 : 0;
    b.racesHit += hit ? 1 : 0;
  }
  // Stake units are kept in 100-yen units until here and converted to yen at the end.
  b.stake = stakeUnits * 100;
  return b;
}

std::int64_t BalanceRate(std::int64_t part, std::int64_t whole) {
  if (whole < 1) return 0;
  // Rounds half up by adding 0.5 before truncating: 1350 of 1000 gives 135, 1 of 3 gives 33.
  return static_cast<std::int64_t>(static_cast<double>(part) / static_cast<double>(whole) * 100.0 + 0.5);
}

// An empty a loses to any non-empty b. The result refers to one of the arguments, so it lives only
// as long as they do.
const std::string& LaterDate(const std::string& a, const std::string& b) { return b > a ? b : a; }

}  // namespace zk
