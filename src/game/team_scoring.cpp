/*
 * Scores teams of horses, jockeys and trainers from stored race results and builds the texts of
 * the team page and the ranking. RosterOf turns a team block into match keys. ScorePeriod indexes
 * every roster into HorseCredits and CodeCredits, then walks the race days once and credits each
 * result record, through CountRun, to the members it matches. TeamTotal, SortRanking and
 * RankingRows turn those scores into the ordered table. FillTeamMembers and ComputeRanking read
 * and write the shared Game state; AwardRefusal and RankingStatusText expect ComputeRanking to
 * have filled Game.RankCounts and Game.RankLastDay first.
 */
#include "game/team_scoring.h"

#include <bitset>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "analysis/rank_texts.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "game/game_files.h"
#include "game/game_session.h"
#include "game/team_members.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"

namespace zk {

namespace {

using layout::SE;

// True for an empty view too, since find_first_not_of then returns npos.
bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Text that ParseInt rejects counts as zero, so a blank or damaged field adds nothing to a total.
std::int64_t Number(std::string_view digits) { return ParseInt(digits).value_or(0); }

// A runner's prize is its main prize plus its added prize, each read as a number.
std::int64_t RunnerPrize(std::string_view r) { return Number(Read(r, SE.prize)) + Number(Read(r, SE.addedPrize)); }

// What the period walk credits: for each key, the (team, member) of the first matching member
// of each team. Horses are found by their 18-byte name, then told apart by birth year; jockeys
// and trainers by their five-character code.
struct Credit {
  // Index into the scores vector; teams are numbered in the order they were given to ScorePeriod.
  int team;
  // Slot within that team's horses, jockeys or trainers array, taken from the roster position, so
  // it stays below 27, 10 or 7.
  int member;
  // Left at zero for jockey and trainer credits, which match on the code alone.
  std::uint32_t year = 0;  // horses: the four characters of the birth year
};

// Transparent hash: together with std::equal_to<> it lets the maps be searched with a string_view
// without building a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Horses by their 18-byte name. Most runners of a period are in no team: a bit for each hash of
// the names held turns them away before the map is looked at.
class HorseCredits {
 public:
  // The filter bit is set before the entry is made, so every name held in the map also has its bit
  // set and Find never turns a held name away.
  std::vector<Credit>& operator[](std::string_view name) {
    seen_.set(Bit(name));
    return map_[std::string(name)];
  }
  // A clear bit proves the name is absent; a set bit may belong to another name with the same bit,
  // so the map still decides.
  const std::vector<Credit>* Find(std::string_view name) const {
    if (!seen_.test(Bit(name))) return nullptr;
    const auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  // 65,536 bits, so Bit keeps the top 16 bits of the mixed hash.
  static constexpr std::size_t kBits = std::size_t{1} << 16;
  // memcpy reads eight possibly unaligned bytes from at; the caller must leave at least eight
  // bytes after at.
  static std::uint64_t Word(std::string_view s, std::size_t at) {
    std::uint64_t w = 0;
    std::memcpy(&w, s.data() + at, sizeof w);
    return w;
  }
  // Names of 16 bytes or more hash three overlapping eight-byte words (for an 18-byte name, bytes
  // 0–7, 8–15 and 10–17); shorter names go byte by byte, so no read runs past the end.
  static std::size_t Bit(std::string_view name) {
    std::uint64_t h = 0;
    if (name.size() >= 16) {  // three words: the front, the middle and the back
      h = Word(name, 0) * 0x9e3779b97f4a7c15ULL ^ Word(name, 8) * 0xc2b2ae3d27d4eb4fULL ^
          Word(name, name.size() - 8) * 0x165667b19e3779f9ULL;
    } else {
      for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    // The high bits are folded down and multiplied in again before the top 16 bits are taken.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return static_cast<std::size_t>(h >> 48) & (kBits - 1);
  }
  std::bitset<kBits> seen_;
  std::unordered_map<std::string, std::vector<Credit>, NameHash, std::equal_to<>> map_;
};
// Jockey and trainer codes are five digits: each has its slot in a table of 100,000; a code of
// other characters is looked up by its bytes.
class CodeCredits {
 public:
  // A five-digit code is parsed to its value and mapped through slots_ to a list in lists_; any
  // other code goes to other_. A later call that adds a new digit code can grow lists_ and
  // invalidate a reference returned earlier.
  std::vector<Credit>& operator[](std::string_view code) {
    if (const int n = Digits(code); n >= 0) {
      // The 100,000-entry table is allocated only for the first digit code, so a roster without
      // digit codes never allocates it.
      if (slots_.empty()) slots_.assign(100000, -1);
      // -1 marks a code with no list yet; a new list is appended and its position stored.
      if (slots_[static_cast<std::size_t>(n)] < 0) {
        slots_[static_cast<std::size_t>(n)] = static_cast<std::int32_t>(lists_.size());
        lists_.emplace_back();
      }
      return lists_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(n)])];
    }
    return other_[std::string(code)];
  }
  // Never allocates: a digit code with no table or no slot is reported absent.
  const std::vector<Credit>* Find(std::string_view code) const {
    if (const int n = Digits(code); n >= 0) {
      if (slots_.empty() || slots_[static_cast<std::size_t>(n)] < 0) return nullptr;
      return &lists_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(n)])];
    }
    const auto it = other_.find(code);
    return it == other_.end() ? nullptr : &it->second;
  }

 private:
  // Value 0..99999 for exactly five ASCII digits and -1 for anything else, e.g. "01234" gives 1234
  // and "0123A" gives -1.
  static int Digits(std::string_view code) {
    if (code.size() != 5) return -1;
    int n = 0;
    for (char c : code) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  std::vector<std::int32_t> slots_;
  std::vector<std::vector<Credit>> lists_;
  std::unordered_map<std::string, std::vector<Credit>, NameHash, std::equal_to<>> other_;
};

// Packs up to four bytes big-endian into one integer so a birth year compares as a single value;
// fewer than four bytes leave the high bits zero.
std::uint32_t Pack4(std::string_view s) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4 && i < s.size(); ++i) v = (v << 8) | static_cast<unsigned char>(s[i]);
  return v;
}

void IndexHorses(HorseCredits& index, const TeamRoster& roster, int team) {
  for (std::size_t i = 0; i < roster.horses.size(); ++i) {
    const std::string& key = roster.horses[i];  // name 18 + birth year 4
    // Keys of any other length, such as empty cells, are skipped.
    if (key.size() != 22) continue;
    const std::uint32_t year = Pack4(std::string_view(key).substr(18));
    auto& credits = index[std::string_view(key).substr(0, 18)];
    // A repeated name and year within the same team is skipped, so only its first slot is
    // credited; the same horse in another team still gets its own credit.
    bool earlier = false;
    for (const Credit& c : credits) earlier = earlier || (c.team == team && c.year == year);
    if (!earlier) credits.push_back({team, static_cast<int>(i), year});
  }
}

// Teams are indexed in ascending order, so the newest credit of a code is always the current
// team's if it has one; checking only back() skips a code repeated within a team and keeps its
// first slot.
template <std::size_t N>
void IndexCodes(CodeCredits& index, const std::array<std::string, N>& codes, int team) {
  for (std::size_t i = 0; i < N; ++i) {
    if (codes[i].size() != 5) continue;
    auto& credits = index[codes[i]];
    if (credits.empty() || credits.back().team != team) credits.push_back({team, static_cast<int>(i)});
  }
}

// A horse counted for the favourites list from a runner record: placed runs, and the
// stopped ("4") and lost-rider ("5") runs among the unplaced.
void CountCareerRun(RunCounts& c, std::string_view r) {
  // Place is compared as a number here, so "00" and a blank or unparsable place both take the
  // unplaced branch.
  const std::int64_t place = Number(Read(r, SE.place));
  if (place != 0) {
    ++c.runs;
    if (place == 1) ++c.wins;
  } else {
    const std::string_view a = Read(r, SE.abnormality);
    // An unplaced run with any other abnormal code is left out entirely, prize included.
    if (a != "4" && a != "5") return;
    ++c.runs;
  }
  c.prize += RunnerPrize(r);
}

// The runner record of the horse in the race, or an empty string when FindRunnerByHorse reports it
// absent.
std::string RunnerOf(std::string_view raceKey, std::string_view horseId) {
  std::string path;
  const std::int64_t at = FindRunnerByHorse(raceKey, horseId, path);
  if (at < 0) return {};
  return ReadFileBytes(path, at, kRunnerRecordLength);
}

// A "？" sex cell is replaced from the horse record's one-byte sex code when the record is found
// and the code is 1, 2 or 3; otherwise the cell text is kept.
void FillHorseSexAge(TeamMemberRow& row, std::string_view sexCell) {
  std::string sex(sexCell);
  if (sex == J("？")) {
    std::string path;
    const std::int64_t at = FindHorseRecord(row.name, row.code, path);
    if (at >= 0) {
      const std::string code = ReadFileBytes(path, at + static_cast<std::int64_t>(layout::UM.sex.offset), 1);
      if (code == "1") sex = J("牡");
      if (code == "2") sex = J("牝");
      if (code == "3") sex = "\xbe\xdd";  // ｾﾝ
    }
  }
  // The first four characters of the code are the birth year. Age is Core.TodayYear minus it; 0–9
  // is shown in full-width digits and any other value, negative included, in plain digits, e.g. a
  // year five below today's gives a full-width 5.
  const std::string year = row.code.substr(0, 4);
  if (IsDigitField(year, 4)) {
    const int age = Core.TodayYear - static_cast<int>(Number(year));
    const std::string digits = std::to_string(age);
    row.sexAge = sex + (age >= 0 && age < 10 ? ToFullWidth(digits) : digits);
  } else {
    row.sexAge = sex + J("　");
  }
}

// Entered means the runner record of the last race in the horse's race index has data kind 1 or 2;
// an empty index means not entered.
bool EntryMark(std::string_view horseId) {
  const std::vector<TRaceIndexEntry> runs = ReadRaceIndexFile(HorseRaceIndex(horseId));
  if (runs.empty()) return false;
  const std::string r = RunnerOf(runs.back().RaceKey(), horseId);
  const std::string_view kind = Read(r, SE.dataKind);
  return kind == "1" || kind == "2";
}

// Favourites-list totals for a horse: the six overall count fields of the horse record all add to
// runs and the first of them to wins; the four prize fields add to prize. A horse whose record is
// not found keeps zero counts.
void CareerTotals(TeamMemberRow& row) {
  std::string path;
  const std::int64_t at = FindHorseRecord(row.name, row.code, path);
  if (at < 0) return;
  const std::string um = ReadFileBytes(path, at, kHorseRecordLength);
  for (std::size_t i = 0; i < 6; ++i) {
    const std::int64_t n = Number(Read(um, layout::UM.overallCounts.At(i)));
    row.counts.runs += static_cast<std::int32_t>(n);
    if (i == 0) row.counts.wins += static_cast<std::int32_t>(n);
  }
  for (const Field& f : {layout::UM.flatPrize, layout::UM.jumpPrize, layout::UM.flatAdded, layout::UM.jumpAdded}) {
    row.counts.prize += Number(Read(um, f));
  }
  // The race index is walked from its last entry back. Only the last entry may set entered (kind 1
  // or 2) or be counted from its runner record (kind 3 to 6). Any entry at a course code outside
  // "01".."10" is also counted from its runner record, and counted keeps the last entry from being
  // added twice.
  const std::vector<TRaceIndexEntry> runs = ReadRaceIndexFile(HorseRaceIndex(row.code));
  for (std::size_t k = runs.size(); k-- > 0;) {
    const std::string_view key = runs[k].RaceKey();
    const std::string course(Read(key, layout::RaceKey.course));
    // Compared as text; two-digit codes order the same as their values.
    const bool abroad = course < "01" || course > "10";
    bool counted = false;
    if (k + 1 == runs.size()) {
      const std::string r = RunnerOf(key, row.code);
      const std::string_view kind = Read(r, SE.dataKind);
      if (kind == "1" || kind == "2") row.entered = true;
      if (!r.empty() && kind >= "3" && kind <= "6") {
        CountCareerRun(row.counts, r);
        counted = true;
      }
    }
    if (abroad && !counted) {
      const std::string r = RunnerOf(key, row.code);
      if (!r.empty()) CountCareerRun(row.counts, r);
    }
  }
}

// This year's totals for a jockey or trainer from its record as of Core.TodayDate. The first of
// the two stats blocks whose year field equals Core.TodayYear as text is used: runs are flat plus
// jump over the six count fields, wins the first of them, prize the four money fields. No record
// or no matching block leaves the counts as they were.
void YearTotals(TeamMemberRow& row, bool jockey) {
  std::string path;
  const std::int64_t at = jockey ? FindJockeyRecord(Core.TodayDate, row.code, path)
                                 : FindTrainerRecord(Core.TodayDate, row.code, path);
  if (at < 0) return;
  const std::string rec = ReadFileBytes(path, at, jockey ? kJockeyRecordLength : kTrainerRecordLength);
  const Field stats = jockey ? layout::KS.stats : layout::CH.stats;
  const std::string thisYear = std::to_string(Core.TodayYear);
  for (std::size_t b = 0; b < 2; ++b) {
    // The offset is clamped to the record size, so a short record yields an empty block instead of
    // an out-of-range substr.
    const std::string_view block = std::string_view(rec).substr(std::min(rec.size(), stats.At(b).offset));
    if (Read(block, layout::StatsBlockEntry.year) != thisYear) continue;
    for (std::size_t i = 0; i < 6; ++i) {
      const std::int64_t flat = Number(Read(block, layout::StatsBlockEntry.flatCounts.At(i)));
      const std::int64_t jump = Number(Read(block, layout::StatsBlockEntry.jumpCounts.At(i)));
      row.counts.runs += static_cast<std::int32_t>(flat + jump);
      if (i == 0) row.counts.wins += static_cast<std::int32_t>(flat + jump);
    }
    for (std::size_t i = 0; i < 4; ++i) row.counts.prize += Number(Read(block, layout::StatsBlockEntry.money.At(i)));
    return;
  }
}

}  // namespace

// A horse key is the 18-byte name plus the four characters after it, the birth-year part of the
// code; jockey and trainer keys are the five characters at offset 20. Empty cells and blank codes
// leave the key empty, and the indexers skip empty keys.
TeamRoster RosterOf(std::string_view block) {
  TeamRoster roster;
  const std::vector<std::string> horses = BlockCells(block, TeamMemberKind::kHorse);
  for (std::size_t i = 0; i < roster.horses.size(); ++i) {
    if (IsEmptyCell(horses[i])) continue;
    roster.horses[i] = horses[i].substr(0, 18) + horses[i].substr(18, 4);
  }
  const std::vector<std::string> jockeys = BlockCells(block, TeamMemberKind::kJockey);
  for (std::size_t i = 0; i < roster.jockeys.size(); ++i) {
    const std::string code = jockeys[i].substr(20, 5);
    if (!IsEmptyCell(jockeys[i]) && !IsBlank(code)) roster.jockeys[i] = code;
  }
  const std::vector<std::string> trainers = BlockCells(block, TeamMemberKind::kTrainer);
  for (std::size_t i = 0; i < roster.trainers.size(); ++i) {
    const std::string code = trainers[i].substr(20, 5);
    if (!IsEmptyCell(trainers[i]) && !IsBlank(code)) roster.trainers[i] = code;
  }
  return roster;
}

// Compared as text, unlike CountCareerRun: any place other than "00", a blank one included, counts
// as a run. The prize is added in every case, even when the run is not counted.
void CountRun(RunCounts& c, std::string_view r) {
  const std::string_view place = Read(r, SE.place);
  if (place != "00") {
    ++c.runs;
    if (place == "01") ++c.wins;
  } else {
    const std::string_view a = Read(r, SE.abnormality);
    if (a != "1" && a != "2" && a != "3") ++c.runs;
  }
  c.prize += RunnerPrize(r);
}

std::vector<TeamScores> ScorePeriod(const std::vector<TeamRoster>& teams, std::string_view start,
                                    std::string_view end, std::string* lastDay) {
  // One zeroed TeamScores per roster, in roster order, returned unchanged when there is nothing to
  // walk.
  std::vector<TeamScores> scores(teams.size());
  if (lastDay) lastDay->clear();
  if (teams.empty() || !IsCalendarDate(start)) return scores;
  HorseCredits horses;
  CodeCredits jockeys, trainers;
  // All teams are indexed before the walk, so each day's file is read once however many teams
  // there are.
  for (std::size_t t = 0; t < teams.size(); ++t) {
    IndexHorses(horses, teams[t], static_cast<int>(t));
    IndexCodes(jockeys, teams[t].jockeys, static_cast<int>(t));
    IndexCodes(trainers, teams[t].trainers, static_cast<int>(t));
  }
  // Starting from the day before start lets FindNextRaceDay return start itself when it is a race
  // day.
  std::string day = DateBackDays(start, 1);
  std::string bytes;
  while (true) {
    PumpWait();
    const std::string next = FindNextRaceDay(day);
    // YYYYMMDD strings compare in date order, so next > end stops after the last day in range.
    if (next.empty() || next > end) break;
    day = next;
    // lastDay is set before the file is read, so it names the last day walked even when that day's
    // file is missing or unreadable.
    if (lastDay) *lastDay = day;
    const std::string path = RunnerRecordFile(day + "01010101");
    if (path.empty() || !ReadWholeFile(path, bytes)) continue;
    // Records are fixed length and a trailing partial record is ignored; bytes is reused from day
    // to day.
    for (std::size_t at = 0; at + kRunnerRecordLength <= bytes.size(); at += kRunnerRecordLength) {
      const std::string_view r = std::string_view(bytes).substr(at, kRunnerRecordLength);
      const std::string_view kind = Read(r, SE.dataKind);
      if (kind != "5" && kind != "6" && kind != "7") continue;
      // The record's run is counted once, when a first member matches, and added to each.
      std::optional<RunCounts> run;
      // The record is counted into run on its first match only, so a record matching nobody is
      // never counted, and every matching member in every team gets the same numbers.
      auto credit = [&](RunCounts& counts) {
        if (!run) CountRun(run.emplace(), r);
        counts.runs += run->runs;
        counts.wins += run->wins;
        counts.prize += run->prize;
      };
      // The 18-byte name narrows the candidates; the packed first four characters of the horse id
      // must then equal the roster's year, which tells apart horses sharing a name.
      if (const std::vector<Credit>* credits = horses.Find(Read(r, SE.horseName).substr(0, 18))) {
        const std::uint32_t year = Pack4(Read(r, SE.horseId));
        for (const Credit& c : *credits) {
          if (c.year == year) credit(scores[static_cast<std::size_t>(c.team)].horses[static_cast<std::size_t>(c.member)]);
        }
      }
      if (const std::vector<Credit>* credits = jockeys.Find(Read(r, SE.jockeyCode))) {
        for (const Credit& c : *credits) credit(scores[static_cast<std::size_t>(c.team)].jockeys[static_cast<std::size_t>(c.member)]);
      }
      if (const std::vector<Credit>* credits = trainers.Find(Read(r, SE.trainerCode))) {
        for (const Credit& c : *credits) credit(scores[static_cast<std::size_t>(c.team)].trainers[static_cast<std::size_t>(c.member)]);
      }
    }
  }
  return scores;
}

// Sums runs, wins and prize over the member kinds whose flag is set; all flags false gives zero
// totals.
RunCounts TeamTotal(const TeamScores& s, bool horses, bool jockeys, bool trainers) {
  RunCounts total;
  auto add = [&](const auto& members) {
    for (const RunCounts& c : members) {
      total.runs += c.runs;
      total.wins += c.wins;
      total.prize += c.prize;
    }
  };
  if (horses) add(s.horses);
  if (jockeys) add(s.jockeys);
  if (trainers) add(s.trainers);
  return total;
}

// Bubble sort over all neighbours for n-1 passes; names is swapped in step and needs at least
// counts.size() entries. Example under a rule other than "1": two entries with 3 wins and 10 and 8
// runs put the 8-run entry first.
void SortRanking(std::vector<std::string>& names, std::vector<RunCounts>& counts, std::string_view rule) {
  const bool byPrize = rule == "1";
  auto better = [byPrize](const RunCounts& b, const RunCounts& a) {  // b strictly better than a
    if (byPrize) {
      if (b.prize != a.prize) return b.prize > a.prize;
      if (b.wins != a.wins) return b.wins > a.wins;
      return b.runs < a.runs;
    }
    if (b.wins != a.wins) return b.wins > a.wins;
    if (b.runs != a.runs) return b.runs < a.runs;
    return b.prize > a.prize;
  };
  const std::size_t n = counts.size();
  for (std::size_t pass = 1; pass < n; ++pass) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (better(counts[i + 1], counts[i])) {
        std::swap(counts[i], counts[i + 1]);
        std::swap(names[i], names[i + 1]);
      }
    }
  }
}

// Below 5 (hundred yen) the amount would round to 0.0 ten-thousands, so a plain "0" right-aligned
// in width is shown instead.
std::string GamePrizeText(std::int64_t hundreds, int width) {
  if (hundreds < 5) return RightAligned("0", static_cast<std::size_t>(width));
  return PrizeTenThousandsText(hundreds, width);
}

// Width counts bytes of text, not displayed characters.
std::string RightAligned(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

// Rows stop at the shorter of names and counts. A row whose counts compare equal to the row above
// is passed to TiedRanks as tied; the first row never is.
std::vector<std::array<std::string, 5>> RankingRows(const std::vector<std::string>& names,
                                                    const std::vector<RunCounts>& counts) {
  std::vector<std::array<std::string, 5>> rows;
  TiedRanks ranks;
  for (std::size_t i = 0; i < names.size() && i < counts.size(); ++i) {
    const RunCounts& c = counts[i];
    const std::string& rank = ranks.Next(i > 0 && c == counts[i - 1]);
    rows.push_back({J("　") + rank + J("位"), J("　") + names[i], RightAligned(std::to_string(c.runs), 7),
                    RightAligned(std::to_string(c.wins), 7), GamePrizeText(c.prize, 13)});
  }
  return rows;
}

// Rows of Game.TeamMembers are 1-based: cell i fills row i+1 and row 0 stays empty. Everything is
// reset first, so without teams or without a current block the page shows no members.
void FillTeamMembers() {
  Game.TeamMembers = TeamMembersState{};
  Game.TeamHorseRow = Game.TeamSireRow = Game.TeamJockeyRow = Game.TeamTrainerRow = 0;
  if (Game.TeamCount < 1) return;
  const std::string block = CurrentTeamBlock(/*showMissing=*/false);
  if (block.empty()) return;
  TeamMembersState& m = Game.TeamMembers;
  const std::vector<std::string> horses = BlockCells(block, TeamMemberKind::kHorse);
  for (std::size_t i = 0; i < horses.size(); ++i) {
    if (IsEmptyCell(horses[i])) continue;
    TeamMemberRow& row = m.horses[i + 1];
    // Horse cell layout: 18-byte name, 10-byte code, then the 2-byte sex cell.
    row.name = horses[i].substr(0, 18);
    row.code = horses[i].substr(18, 10);
    FillHorseSexAge(row, horses[i].substr(28, 2));
  }
  const std::vector<std::string> sires = BlockCells(block, TeamMemberKind::kSire);
  for (std::size_t i = 0; i < sires.size(); ++i) {
    if (IsEmptyCell(sires[i])) continue;
    m.sires[i + 1].name = sires[i].substr(0, 36);
    m.sires[i + 1].code = sires[i].substr(36, 8);
  }
  const std::vector<std::string> jockeys = BlockCells(block, TeamMemberKind::kJockey);
  const std::vector<std::string> trainers = BlockCells(block, TeamMemberKind::kTrainer);
  for (std::size_t i = 0; i < jockeys.size(); ++i) {
    if (IsEmptyCell(jockeys[i])) continue;
    m.jockeys[i + 1].name = jockeys[i].substr(0, 20);
    m.jockeys[i + 1].code = jockeys[i].substr(20, 5);
  }
  for (std::size_t i = 0; i < trainers.size(); ++i) {
    if (IsEmptyCell(trainers[i])) continue;
    m.trainers[i + 1].name = trainers[i].substr(0, 20);
    m.trainers[i + 1].code = trainers[i].substr(20, 5);
  }

  // Rule "3" is the favourites list: totals come from records instead of the period, and
  // CareerTotals sets the entry mark itself, so the entry-mark loop below is not reached.
  if (Game.GameRule == "3") {
    RecordFileCache cache;
    for (std::size_t r = 1; r < m.horses.size(); ++r) {
      if (!m.horses[r].name.empty()) CareerTotals(m.horses[r]);
    }
    for (std::size_t r = 1; r < m.jockeys.size(); ++r) {
      if (!m.jockeys[r].name.empty()) YearTotals(m.jockeys[r], true);
    }
    for (std::size_t r = 1; r < m.trainers.size(); ++r) {
      if (!m.trainers[r].name.empty()) YearTotals(m.trainers[r], false);
    }
    return;
  }
  // A start of "00000000" leaves every period count at zero; otherwise the current roster alone is
  // scored and its 27 horse, 10 jockey and 7 trainer counts go to rows 1 onwards.
  if (Game.GamePeriodStart != "00000000") {
    const std::vector<TeamScores> scores = ScorePeriod({RosterOf(block)}, Game.GamePeriodStart, Game.GamePeriodEnd, nullptr);
    for (std::size_t i = 0; i < 27; ++i) m.horses[i + 1].counts = scores[0].horses[i];
    for (std::size_t i = 0; i < 10; ++i) m.jockeys[i + 1].counts = scores[0].jockeys[i];
    for (std::size_t i = 0; i < 7; ++i) m.trainers[i + 1].counts = scores[0].trainers[i];
  }
  for (std::size_t r = 1; r < m.horses.size(); ++r) {
    if (!m.horses[r].name.empty()) m.horses[r].entered = EntryMark(m.horses[r].code);
  }
}

// Horse rows join name and sex-age and show runs and wins in width 3 and prize in width 8; jockey
// and trainer rows use widths 4, 4 and 9.
std::vector<std::string> MemberRowTexts(const TeamMemberRow& row, bool horse, bool sire) {
  if (row.name.empty()) return {};
  if (sire) return {row.name};
  if (horse) {
    return {row.name + " " + row.sexAge, RightAligned(std::to_string(row.counts.runs), 3),
            RightAligned(std::to_string(row.counts.wins), 3), GamePrizeText(row.counts.prize, 8),
            row.entered ? J(" ○") : std::string(" ")};
  }
  return {row.name, RightAligned(std::to_string(row.counts.runs), 4), RightAligned(std::to_string(row.counts.wins), 4),
          GamePrizeText(row.counts.prize, 9)};
}

// The previous ranking is cleared first, so without a current game it stays empty. A team missing
// from the team file still takes part, with an empty roster and zero totals. PumpWait runs once
// per team during the search.
void ComputeRanking() {
  Game.RankTeamNames.clear();
  Game.RankCounts.clear();
  Game.RankLastDay.clear();
  const std::string game = CurrentGameNumber();
  if (game.empty()) return;
  const std::string teamFile = ReadTeamFile(game);
  std::vector<TeamRoster> rosters;
  for (int k = 0; k < Game.TeamCount; ++k) {
    PumpWait();
    const std::int64_t at = FindTeamEntry(teamFile, Game.TeamNumbers[static_cast<std::size_t>(k)]);
    rosters.push_back(at < 0 ? TeamRoster{}
                             : RosterOf(std::string_view(teamFile).substr(static_cast<std::size_t>(at) + kTeamFileHeader,
                                                                          kTeamBlockSize)));
  }
  // One ScorePeriod call covers all teams; its last walked day goes straight into
  // Game.RankLastDay.
  const std::vector<TeamScores> scores =
      ScorePeriod(rosters, Game.GamePeriodStart, Game.GamePeriodEnd, &Game.RankLastDay);
  for (int k = 0; k < Game.TeamCount; ++k) {
    Game.RankTeamNames.push_back(Game.TeamNames[static_cast<std::size_t>(k)]);
    // Each counting flag is on only when its game setting is exactly "1".
    Game.RankCounts.push_back(TeamTotal(scores[static_cast<std::size_t>(k)], Game.GameCountsHorses == "1",
                                        Game.GameCountsJockeys == "1", Game.GameCountsTrainers == "1"));
  }
  if (Game.RankCounts.size() > 1) SortRanking(Game.RankTeamNames, Game.RankCounts, Game.GameRule);
}

// Reads the sorted Game.RankCounts, so ComputeRanking must run first. It refuses when there are no
// teams, when the leader has neither wins nor prize, or when the second team's counts equal the
// leader's.
std::vector<std::string> AwardRefusal() {
  if (Game.RankCounts.empty()) return {J("参加チームがありません。")};
  const RunCounts& first = Game.RankCounts[0];
  if (first.wins == 0 && first.prize == 0) return {J("勝ち鞍数・総賞金が、ゼロですので"), J("優勝チームを決定できません。")};
  if (Game.RankCounts.size() >= 2 && Game.RankCounts[1] == first)
    return {J("優勝チームが２チーム以上ありますので"), J("表彰式はおこなえません。")};
  return {};
}

// Game.RankLastDay of eight characters is shown as year, month and day; anything else, including
// the empty value left when no day was walked, gives the no-data text.
std::string RankingStatusText() {
  const std::string& d = Game.RankLastDay;
  if (d.size() != 8) return J("集計期間内の成績データがありません");
  return d.substr(0, 4) + J("年") + d.substr(4, 2) + J("月") + d.substr(6, 2) + J("日までの成績を集計済み");
}

}  // namespace zk
