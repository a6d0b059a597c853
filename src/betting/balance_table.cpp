/*
 * Builds the yearly balance table for one grouping and formats it for the grid. Month and
 * racecourse groupings make one row per date pattern and fill it from ComputeDayBalance. The
 * bet-type and per-horse groupings walk the year's bet-list files, settle each counted bet line
 * against the race's payout table and credit the result to rows. Attributor creates per-horse rows
 * on demand, and StartRace and FinishRace turn per-race flags into race counts. SortYearTable
 * orders rows by a grid column, while YearTableCells, YearTableTotals and SettledUpToText produce
 * the displayed text.
 */
#include "betting/balance_table.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

std::string Cut(std::string_view text, std::size_t bytes) { return std::string(LeftBytes(text, bytes)); }

// Without trailing blanks, full-width or not.
std::string TrimBlanksRight(std::string_view text) {
  std::string s(text);
  // Alternates half-width and full-width trimming until a whole pass removes nothing; starting
  // `before` at size+1 forces the first pass. With a name ending in a full-width blank and then a
  // space, the first pass removes both and the second sees no change.
  for (std::size_t before = s.size() + 1; s.size() != before;) {
    before = s.size();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    s = TrimFullWidthRight(s);
  }
  return s;
}

// Zero-pads 0-9 to two digits: 7 gives "07", 12 gives "12".
std::string Digits2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A number of 1-9 as one full-width digit, else ASCII.
std::string MonthText(int n) { return n <= 9 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// A negative offset from a Find lookup means no record, and the empty string then stands for not
// found in every caller.
std::string RecordAt(const std::string& path, std::int64_t at, std::size_t length) {
  return at < 0 ? std::string() : ReadFileBytes(path, at, length);
}

// The rows of a per-horse grouping: the row of each key, and what a race's runners name.
class Attributor {
 public:
  Attributor(YearTable& table) : t_(table) {}

  // The row of a horse of the race (nullptr when its runner record is not found or the table
  // is full), created with its name and sort key when new.
  int RowOf(const std::string& raceKey, const std::string& date, int horse) {
    // An empty key, which means no runner record, gives -1 and creates no row.
    const std::string key = KeyOf(raceKey, horse);
    if (key.empty()) return -1;
    const auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    // A new key is refused once the table holds kBalanceTableMaxRows rows, so bets on it go
    // uncredited; existing rows still accept credit.
    if (t_.rows.size() >= kBalanceTableMaxRows) return -1;
    BalanceRow row;
    row.key = key;
    Describe(row, date);
    t_.rows.push_back(std::move(row));
    index_[key] = static_cast<int>(t_.rows.size()) - 1;
    return static_cast<int>(t_.rows.size()) - 1;
  }

  // Drops a row created for a share that came to nothing.
  void DropIfEmpty(int row, std::size_t countBefore) {
    // Only a row this call just created qualifies: its index must be at or past the row count
    // taken before RowOf, and it must be the last row. A row that already existed keeps its place
    // even at zero stake.
    if (static_cast<std::size_t>(row) < countBefore || row != static_cast<int>(t_.rows.size()) - 1) return;
    if (t_.rows[static_cast<std::size_t>(row)].stake != 0) return;
    // The key is erased together with the popped row so that index_ keeps matching positions in
    // t_.rows.
    index_.erase(t_.rows.back().key);
    t_.rows.pop_back();
  }

  void NewRace() { runners_.clear(); }

 private:
  // The grouping's key of the horse: jockey or trainer code of its runner record, or a breeding
  // number from its horse record ("0000000000" without one); empty without a runner record.
  std::string KeyOf(const std::string& raceKey, int horse) {
    auto it = runners_.find(horse);
    if (it == runners_.end()) {
      std::string path;
      // Runner records are looked up by race key and two-digit horse number; a failed lookup is
      // cached as an empty record, so it is not repeated within the race.
      const std::int64_t at = FindRunnerByNumber(raceKey, Digits2(horse), path);
      it = runners_.emplace(horse, RecordAt(path, at, kRunnerRecordLength)).first;
    }
    const std::string& se = it->second;
    if (se.empty()) return {};
    switch (t_.grouping) {
      case kGroupJockey:
        return std::string(Read(se, layout::SE.jockeyCode));
      case kGroupTrainer:
        return std::string(Read(se, layout::SE.trainerCode));
      default:
        break;
    }
    // Sire, dam sire and sire's sire all read the horse record found by name and id; without one,
    // every such horse shares the placeholder key below.
    std::string path;
    const std::int64_t at = FindHorseRecord(Read(se, layout::SE.horseName), Read(se, layout::SE.horseId), path);
    const std::string um = RecordAt(path, at, kHorseRecordLength);
    if (um.empty()) return "0000000000";
    const Field& f = t_.grouping == kGroupSire      ? layout::UM.sireNo
                     : t_.grouping == kGroupDamSire ? layout::UM.damSireNo
                                                    : layout::UM.sireSireNo;
    return std::string(Read(um, f));
  }

  void Describe(BalanceRow& row, const std::string& date) {
    if (t_.grouping == kGroupJockey || t_.grouping == kGroupTrainer) {
      const bool jockey = t_.grouping == kGroupJockey;
      std::string path;
      // As of the race's date, so that a retired jockey or trainer keeps a name.
      const std::int64_t at = jockey ? FindJockeyRecord(date, row.key, path) : FindTrainerRecord(date, row.key, path);
      const std::string rec = RecordAt(path, at, jockey ? kJockeyRecordLength : kTrainerRecordLength);
      std::string kana;
      if (rec.empty()) {
        // Without a record the name is the code in parentheses.
        row.name = "(" + row.key + ")";
      } else {
        row.name = TrimBlanksRight(Read(rec, jockey ? layout::KS.name : layout::CH.name));
        kana = TrimName(JoinNameHalves(Read(rec, jockey ? layout::KS.kanaName : layout::CH.kanaName)));
      }
      // A kana reading, when present, is the sort key; otherwise the name is prefixed with one "ﾝ"
      // for jockeys or two for trainers. Either way the key is cut to 30 bytes.
      row.sortKey = Cut(kana.empty() ? (jockey ? J("ﾝ") : J("ﾝﾝ")) + row.name : kana, 30);
      return;
    }
    std::string path;
    const std::int64_t at = FindBreedingRecord(1, row.key, path);
    const std::string rec = RecordAt(path, at, kBreedingHorseRecordLength);
    const std::string name = rec.empty() ? std::string() : TrimName(Read(rec, layout::HN.name));
    if (rec.empty()) {
      // The placeholder key from KeyOf gets a fixed label; any other missing record shows its key
      // in parentheses.
      row.name = row.key == "0000000000" ? J("(種牡馬不明)") : "(" + row.key + ")";
    } else {
      row.name = name;
    }
    // The half-width form of the name is the sort key. When it is empty, the display name is
    // prefixed with four "ﾝ". When its first byte is not a CP932 lead byte, it gets two "ﾝ".
    std::string sortKey = ToHalfWidth(name);
    if (sortKey.empty())
      sortKey = J("ﾝﾝﾝﾝ") + row.name;
    else if (!IsLeadByte(static_cast<unsigned char>(sortKey[0])))
      sortKey = J("ﾝﾝ") + sortKey;
    row.sortKey = Cut(sortKey, 30);
  }

  YearTable& t_;
  // Maps each grouping key to its row index in t_.rows.
  std::unordered_map<std::string, int> index_;
  // The runner record of each horse number in the current race, empty when missing; NewRace must
  // clear it before the next file, or another race's records would be reused.
  std::map<int, std::string> runners_;
};

void StartRace(YearTable& t) {
  // Clears the per-race flags before a file's bets, so FinishRace counts each row at most once per
  // race however many lines credit it.
  for (BalanceRow& r : t.rows) r.boughtInRace = r.hitInRace = false;
}

void FinishRace(YearTable& t) {
  for (BalanceRow& r : t.rows) {
    // A row gains one race bought and one race hit per file, not per bet line.
    r.racesBought += r.boughtInRace ? 1 : 0;
    r.racesHit += r.hitInRace ? 1 : 0;
  }
}

// False, the row unchanged, when the settlement would take its sums beyond what they hold.
bool Credit(BalanceRow& row, const Settlement& s) {
  // AddSettlement works in units of 100 yen: a 1500-yen stake goes in as 15 units and comes back
  // as units times 100.
  std::int64_t units = row.stake / 100;
  if (!AddSettlement(units, row.returned, s)) return false;
  // Stake and flags are written only after AddSettlement succeeds.
  row.stake = units * 100;
  row.hitInRace = row.hitInRace || s.hit;
  row.boughtInRace = row.boughtInRace || s.stakeUnits > 0;
  return true;
}

// Groupings 1-5 and 7: every bet-list file of the year once.
void CollectYearBetSlips(YearTable& t, bool countUnmarked, const std::function<void()>& perFile) {
  // The bet-type grouping has fixed rows for types 1-8 in BetType order, so the row of a type is
  // at index type-1. These rows are made before any file is read and stay even at zero.
  if (t.grouping == kGroupBetType) {
    for (int k = 1; k <= 8; ++k) {
      BalanceRow row;
      row.name = BetTypeField(static_cast<BetType>(k));
      row.sortKey = Digits2(k);
      t.rows.push_back(row);
    }
  }
  Attributor rows(t);
  for (const BetListName& file : YearBetListFiles(t.year)) {
    if (perFile) perFile();
    PayoutTable payout;
    // A file whose race has no payout table is skipped whole: it adds nothing and does not advance
    // settledUpTo, though perFile has already run for it.
    if (!FindPayoutTable(file.RaceKey(), payout)) continue;
    const std::vector<SavedBet> bets = ReadSavedBets(file, t.notes);
    StartRace(t);
    rows.NewRace();
    const std::string raceKey = file.RaceKey();
    bool odd = false, beyond = false;
    for (const SavedBet& bet : bets) {
      if (!BetCounts(bet, countUnmarked)) continue;
      bool whole = true;
      // StakeUnitsOf reports through `whole` whether the stake divided evenly; any uneven line
      // puts the file in notes.oddStake.
      const std::int64_t unit = StakeUnitsOf(bet.stake, whole);
      odd = odd || !whole;
      // A line above the purchase limit is left out, and the file goes to notes.beyondLimit.
      if (BetAmountWithinLimit(bet.code, unit) < 0) {
        beyond = true;
        continue;
      }
      const BetCodeParts parts = ReadBetCode(bet.code);
      if (t.grouping == kGroupBetType) {
        if (parts.type == BetType::kNone) continue;
        // A failed credit leaves the row as it was and also marks the file as beyond the limit.
        if (!Credit(t.rows[static_cast<std::size_t>(parts.type) - 1], SettleBetLine(bet.code, unit, payout)))
          beyond = true;
        continue;
      }
      // Bracket numbers stand for horse numbers only in a race without a quinella result.
      if (parts.type == BetType::kNone || (parts.type == BetType::kBracketQuinella && payout.HasQuinella())) continue;
      const std::vector<BetTicket> tickets = BetTicketsOf(parts);
      std::vector<int> horses;
      // Each horse of the line is taken once, and only numbers 1-18; tickets {3,5} and {3,7} give
      // horses 3, 5 and 7.
      for (const BetTicket& ticket : tickets)
        for (int h : ticket)
          if (h >= 1 && h <= 18 && std::find(horses.begin(), horses.end(), h) == horses.end()) horses.push_back(h);
      for (int h : horses) {
        // The row count before RowOf lets DropIfEmpty tell a freshly created row from an old one.
        const std::size_t before = t.rows.size();
        const int row = rows.RowOf(raceKey, file.date, h);
        if (row < 0) continue;
        const std::vector<BetTicket> share = HorseShare(tickets, parts.type, h);
        // Each horse is settled on its own tickets only, with unit times their count passed along:
        // horse 3 holding two tickets at 2 units passes 4.
        const auto count = static_cast<std::int64_t>(share.size());
        if (!Credit(t.rows[static_cast<std::size_t>(row)],
                    SettleTickets(parts.type, share, unit, unit * count, payout)))
          beyond = true;
        rows.DropIfEmpty(row, before);
      }
    }
    if (odd) t.notes.oddStake.push_back(file.fileName);
    if (beyond) t.notes.beyondLimit.push_back(file.fileName);
    FinishRace(t);
    // settledUpTo advances to the latest date among the settled files.
    t.settledUpTo = LaterDate(t.settledUpTo, file.date);
  }
}

void SumPatterns(YearTable& t, const std::vector<std::pair<std::string, std::string>>& rows, bool countUnmarked,
                 const std::function<void()>& perFile) {
  // Rows keep their input order; the sortKey "01", "02", … records it for the name sort.
  int k = 0;
  for (const auto& [name, pattern] : rows) {
    // Each pattern is summed as its own day balance, so perFile runs inside ComputeDayBalance.
    const DayBalance d = ComputeDayBalance(pattern, false, countUnmarked, perFile);
    BalanceRow row;
    row.name = name;
    row.sortKey = Digits2(++k);
    row.stake = d.stake;
    row.returned = d.returned;
    row.racesBought = d.racesBought;
    row.racesHit = d.racesHit;
    t.rows.push_back(row);
    t.settledUpTo = LaterDate(t.settledUpTo, d.settledUpTo);
    t.notes.Merge(d.notes);
  }
}

// A zero divisor gives 0.0, so rows with no stake or no races rank with a zero rate.
double Quotient(std::int64_t a, std::int64_t b) {
  return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b);
}

}  // namespace

std::vector<BetTicket> HorseShare(const std::vector<BetTicket>& tickets, BetType type, int horse) {
  std::vector<BetTicket> share;
  // Only the first `size` positions of a ticket are searched: 1 for win and place, 3 for trio and
  // trifecta, 2 otherwise. For horse 3, quinella tickets {3,5}, {5,7} and {1,3} give {3,5} and
  // {1,3}.
  const std::size_t size = type == BetType::kWin || type == BetType::kPlace       ? 1
                           : type == BetType::kTrio || type == BetType::kTrifecta ? 3
                                                                                  : 2;
  for (const BetTicket& t : tickets) {
    if (std::find(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(size), horse) !=
        t.begin() + static_cast<std::ptrdiff_t>(size))
      share.push_back(t);
  }
  return share;
}

YearTable ComputeYearTable(std::string_view year, int grouping, bool countUnmarked,
                           const std::function<void()>& perFile) {
  YearTable t;
  t.grouping = grouping;
  t.year = std::string(year);
  // A year that is not four digits, or a grouping outside 0-7, returns an empty table with only
  // grouping and year set.
  if (!IsDigitField(year, 4) || grouping < 0 || grouping > 7) return t;
  RecordFileCache cache;  // the year's payout, runner and horse files read once each
  if (grouping == kGroupMonth) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int m = 1; m <= 12; ++m)
      rows.emplace_back(t.year + J("年") + MonthText(m) + J("月"), t.year + Digits2(m) + "??????");
    SumPatterns(t, rows, countUnmarked, perFile);
    return t;
  }
  if (grouping == kGroupCourse) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 1; i <= 10; ++i) {
      const std::string code = CourseCodeByOrder(i);
      // Ten racecourses in CourseCodeByOrder's order; the course name is cut to 4 bytes before the
      // suffix.
      rows.emplace_back(Cut(CourseCodeName(code), 4) + J("競馬場"), t.year + "????" + code + "??");
    }
    SumPatterns(t, rows, countUnmarked, perFile);
    return t;
  }
  CollectYearBetSlips(t, countUnmarked, perFile);
  // Bet types sort on column 0, by their fixed sortKeys "01" to "08"; the other groupings sort on
  // column 2, largest return first.
  SortYearTable(t, grouping == kGroupBetType ? 0 : 2);
  return t;
}

void SortYearTable(YearTable& table, int column) {
  using R = const BalanceRow&;
  // Each sort as a strict "a goes before b": the first key, then the tie-breaks.
  const auto by = [](auto... keys) {
    // The comparators are folded left to right: the first nonzero result decides, so later keys
    // only break ties.
    return [=](R a, R b) {
      int order = 0;
      ((order = order != 0 ? order : keys(a, b)), ...);
      return order < 0;
    };
  };
  // -1 when a goes first, 1 when b does, 0 on a tie.
  const auto desc = [](auto f) { return [=](R a, R b) { return f(a) > f(b) ? -1 : f(a) < f(b) ? 1 : 0; }; };
  const auto asc = [](auto f) { return [=](R a, R b) { return f(a) < f(b) ? -1 : f(a) > f(b) ? 1 : 0; }; };
  const auto stake = [](R r) { return r.stake; };
  const auto ret = [](R r) { return r.returned; };
  const auto bought = [](R r) { return r.racesBought; };
  const auto hit = [](R r) { return r.racesHit; };
  // Compares sortKey bytes, which is why the rows' sortKeys carry the prefixes and padding set
  // when they are made.
  const auto name = [](R a, R b) { return a.sortKey < b.sortKey ? -1 : b.sortKey < a.sortKey ? 1 : 0; };
  const auto returnRate = [](R r) { return Quotient(r.returned, r.stake); };
  const auto hitRate = [](R r) { return Quotient(r.racesHit, r.racesBought); };
  std::function<bool(R, R)> less;
  switch (column) {
    case 0:
      less = by(name, desc(ret), desc(stake));
      break;
    case 1:
      less = by(desc(stake), desc(ret), desc(bought));
      break;
    case 2:
      less = by(desc(ret), asc(stake), desc(bought));
      break;
    case 3:
      less = by(desc(returnRate), desc(ret), desc(bought));
      break;
    case 4:
      less = by(desc(bought), desc(hit), desc(stake));
      break;
    case 5:
      less = by(desc(hit), asc(bought), desc(stake));
      break;
    case 6:
      less = by(desc(hitRate), desc(hit), desc(stake));
      break;
    default:
      // Any other column leaves the order unchanged.
      return;
  }
  // stable_sort keeps rows that are equal in every key in their earlier order.
  std::stable_sort(table.rows.begin(), table.rows.end(), less);
}

std::string RightAligned(std::int64_t value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  // A number wider than width loses its leading digits: 1234567 at width 5 gives "34567".
  return s.substr(s.size() - width);
}

std::array<std::string, 7> YearTableCells(const BalanceRow& r, int grouping) {
  std::array<std::string, 7> c;
  c.fill(" ");
  c[0] = " " + (grouping == kGroupSire ? ToHalfWidth(r.name) : r.name);
  // A row with no stake shows only a zero stake and a zero race count; every other cell stays a
  // single blank.
  if (r.stake == 0) {
    c[1] = "   " + RightAligned(0, 12) + J("円");
    c[4] = "       0";
    return c;
  }
  c[1] = "   " + RightAligned(r.stake, 12) + J("円");
  c[2] = "   " + RightAligned(r.returned, 12) + J("円");
  c[3] = "  " + RightAligned(BalanceRate(r.returned, r.stake), 7) + "%";
  if (r.racesBought != 0) {
    c[4] = "   " + RightAligned(r.racesBought, 5);
    c[5] = "   " + RightAligned(r.racesHit, 5);
    c[6] = "      " + RightAligned(BalanceRate(r.racesHit, r.racesBought), 3) + "%";
  }
  return c;
}

bool YearTableTotals(const YearTable& t, std::string_view yearItem, std::array<std::string, 7>& cells) {
  // Per-horse groupings get no totals row, because a ticket is credited once for each horse it
  // holds.
  if (t.grouping != kGroupMonth && t.grouping != kGroupCourse && t.grouping != kGroupBetType) return false;
  BalanceRow sum;
  for (const BalanceRow& r : t.rows) {
    sum.stake += r.stake;
    sum.returned += r.returned;
    sum.racesBought += r.racesBought;
    sum.racesHit += r.racesHit;
  }
  cells = YearTableCells(sum, t.grouping);
  // The first cell becomes the year item's first seven bytes plus the totals suffix.
  cells[0] = Cut(yearItem, 7) + J("合計");
  // Bet types blank the race columns: a race bet on with several types counts once in each type's
  // row, so the sum would count it again.
  if (t.grouping == kGroupBetType) cells[4] = cells[5] = cells[6] = " ";
  return true;
}

std::string SettledUpToText(std::string_view date) {
  // Needs eight digits: month from bytes 4-5 and day from bytes 6-7, with leading zeros dropped by
  // stoi; a zero month gives empty.
  if (!IsDigitField(date, 8)) return {};
  const int m = std::stoi(std::string(date.substr(4, 2))), d = std::stoi(std::string(date.substr(6, 2)));
  if (m == 0) return {};
  return J("（") + ToFullWidth(std::to_string(m)) + J("月") + ToFullWidth(std::to_string(d)) +
         J("日の成績まで集計済み）");
}

}  // namespace zk
