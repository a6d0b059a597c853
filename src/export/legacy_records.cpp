/*
 * Builds the fixed-width, CRLF-ended export lines from store records: race (RA), runner (SE),
 * horse master (UM), payout (HR), special registration (TK), jockey (KS) and trainer (CH). Each
 * line is a Rec that starts as blanks and is filled field by field through Write, so field widths
 * hold. The card builders write the race line and then, for each runner or nominee, call
 * BuildLegacyHorseRecord. That call reads the horse master and rolls its statistics back to the
 * race day, using build.stats and build.run as shared scratch, and returns a count that the
 * callers add into missing. Result lines share ResultRecord with local results; payouts are then
 * written over its zeroed payout fields.
 */
#include "export/legacy_records.h"

#include <algorithm>
#include <span>

#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/past_runs.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

using namespace layout;

// A record being filled: blanks at first, fields written through Write, so a text never
// splits a two-byte character and every field keeps its width.
struct Rec {
  // Every byte starts as an ASCII blank, so a field that is never Put stays blank.
  explicit Rec(std::size_t n) : b(n, ' ') {}
  void Put(const Field& f, std::string_view text, std::string_view pad = " ") {
    Write(std::span<char>(b.data(), b.size()), f, text, pad);
  }
  // Fills the field with exactly its width in '0' characters, e.g. width 3 gives "000".
  void Zeros(const Field& f) { Put(f, std::string(f.width, '0')); }
  // Writes no text, only the full-width pad, so the field ends up as full-width blanks.
  void Wide(const Field& f) { Put(f, {}, J("　")); }
  // The line-end field receives "\r\n"; every top-level line here ends with it.
  void End(const Field& f) { Put(f, "\r\n"); }
  std::string b;
};

// Compares as text: "05" and "10" pass, "5" fails the size check and "11" fails the range.
bool JraCourse(std::string_view course) { return course.size() == 2 && course >= "01" && course <= "10"; }
bool OneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
// An empty finish counts as not placed, as do the two excluded marks.
bool Placing(std::string_view finish) {
  return !finish.empty() && finish != J("消") && finish != J("除");
}

// The number is zero-padded to two digits (7 gives "07"); callers treat an empty result as no
// runner.
std::string Runner(std::string_view raceKey, int number) { return FoundRunnerByNumber(raceKey, ZeroPad(number, 2)); }

// Turns "999" into "000" and keeps any other text; it is also used for the last-furlong times, not
// only weights.
std::string NoWeight999(std::string_view v) { return v == "999" ? std::string("000") : std::string(v); }

// The main margin is used only when the second margin field is all blanks; otherwise three blanks
// are written.
std::string MarginOf(std::string_view se) {
  return Read(se, SE.margin2) == "   " ? std::string(Read(se, SE.margin)) : std::string(3, ' ');
}

// Starters and finishers counted from the runner records: registered less the scratched and
// excluded, then less those that did not finish; 2 digits each.
std::string CountedStarters(std::string_view race) {
  // Worked example: 12 registered, two runners with abnormality "1" and one with "4" gives
  // starters 10 and finishers 9, so "1009". The max calls keep both counts at zero or above.
  const std::string_view key = Read(race, RA.raceKey);
  const int registered = NumberOrZero(Read(race, RA.registered));
  int out = 0, dnf = 0;
  for (int n = 1; n <= registered; ++n) {
    const std::string se = Runner(key, n);
    const std::string_view a = Read(se, SE.abnormality);
    if (a == "1" || a == "2" || a == "3") ++out;
    if (a == "4") ++dnf;
  }
  const int starters = std::max(registered - out, 0);
  return ZeroPad(starters, 2) + ZeroPad(std::max(starters - dnf, 0), 2);
}

std::string_view GoingOf(std::string_view race) {
  const std::string_view track = Read(race, RA.track);
  // Tracks "23", "24" and "52" take the dirt going; any other track code takes the turf going.
  return Read(race, (track == "23" || track == "24" || track == "52") ? RA.dirtGoing : RA.turfGoing);
}

// The result of a runner (SE), as the result entry and the past-run slot both carry it.
template <class Layout>
void PutRunResult(Rec& r, const Layout& l, std::string_view se) {
  r.Put(l.abnormality, Read(se, SE.abnormality));
  r.Put(l.bodyWeight, NoWeight999(Read(se, SE.bodyWeight)));
  r.Put(l.weightChange, LegacyWeightChange(Read(se, SE.weightChangeSign), Read(se, SE.weightChangeAmount)));
  r.Put(l.corners, Read(se, SE.corners));
  r.Put(l.last4f, NoWeight999(Read(se, SE.last4f)));
  r.Put(l.last3f, NoWeight999(Read(se, SE.last3f)));
  r.Put(l.time, Read(se, SE.time));
  r.Put(l.margin, MarginOf(se));
  r.Put(l.arrivalAndPlace, Read(se, SE.arrivalAndPlace));
  r.Put(l.popularity, Read(se, SE.popularity));
  r.Put(l.winOdds, Read(se, SE.winOdds));
  // Only the first 7 characters of the prize text are kept, the width of the target field.
  r.Put(l.prize, Read(se, SE.prize).substr(0, 7));
  r.Put(l.addedPrize, Read(se, SE.addedPrize).substr(0, 7));
}

// The 63-byte runner entry of the card and result records.
std::string RunnerEntry(std::string_view se, int number) {
  // Built in its own Rec and returned as text, which ResultEntry and the card then embed whole as
  // one field.
  Rec r(LegacyRunner.kLength);
  r.Put(LegacyRunner.horseNumber, ZeroPad(number, 2));
  r.Put(LegacyRunner.bracket, Read(se, SE.bracket));
  r.Put(LegacyRunner.horseId, Read(se, SE.horseId));
  r.Put(LegacyRunner.name, Read(se, SE.horseName));
  r.Put(LegacyRunner.sex, Read(se, SE.sex));
  r.Put(LegacyRunner.weightCarried, Read(se, SE.weightCarried));
  r.Put(LegacyRunner.blinker, Read(se, SE.blinker));
  r.Put(LegacyRunner.jockeyCode, Read(se, SE.jockeyCode));
  r.Put(LegacyRunner.jockeyShortName, Read(se, SE.jockeyShortName));
  r.Put(LegacyRunner.apprentice, Read(se, SE.apprentice));
  r.Put(LegacyRunner.trainer, Read(se, SE.trainer));
  return r.b;
}

std::string ResultEntry(std::string_view se, int number) {
  Rec r(LegacyResultEntry.kLength);
  // The runner entry forms the head of the result entry; the run result and a zero tail follow it.
  r.Put(LegacyResultEntry.runner, RunnerEntry(se, number));
  PutRunResult(r, LegacyResultEntry, se);
  r.Zeros(LegacyResultEntry.zeros115);
  return r.b;
}

// The class mark: 1 for grades A-C, 0 without a 3-character short name, else 2.
std::string ClassMark(std::string_view race) {
  // Example: grade "B" gives "1"; any other grade with three full-width blanks as the short name
  // gives "0".
  const std::string_view g = Read(race, RA.grade);
  if (g == "A" || g == "B" || g == "C") return "1";
  return Read(race, RA.shortName3) == J("　") + J("　") + J("　") ? "0" : "2";
}

// The course record block of a race (RA) or a special registration (TK).
template <class Race>
std::string CourseRecordOf(std::string_view race, const Race& l) {
  CourseRecordTexts texts;
  // CourseRecord fills texts; in export mode only texts.time is used here.
  CourseRecord(Read(race, l.date), Read(race, l.course), Read(race, l.track), NumberOrZero(Read(race, l.distance)),
               Read(race, l.raceKind), CourseRecordMode::kExport, texts);
  // Text of any length other than the block's exact length is replaced by the absent block, so the
  // card layout never shifts.
  return texts.time.size() == CourseRecordBlock.kLength ? texts.time : AbsentCourseRecordBlock();
}

// Offsets 0-107 of the card and result records from RA.
template <class Head>
void RaceHead(Rec& r, const Head& h, std::string_view race) {
  // The 17 bytes from the race key's offset run past the key itself, so whatever follows it in RA
  // is copied as one block.
  r.Put(h.raceKeyAndWeekday, race.substr(RA.raceKey.offset, 17));
  r.Put(h.raceName, Read(race, RA.raceName), J("　"));
  r.Put(h.shortName3, Read(race, RA.shortName3));
  r.Put(h.edition, Read(race, RA.edition));
  r.Put(h.grade, Read(race, RA.grade));
  r.Put(h.raceKind, Read(race, RA.raceKind));
  r.Put(h.raceSymbol, Read(race, RA.raceSymbol));
  r.Put(h.weightRule, Read(race, RA.weightRule));
  // 15 bytes are copied from the conditions offset as one block, without reading individual
  // fields.
  r.Put(h.conditions, race.substr(RA.conditions.offset, 15));
}

std::string StartTimeBlock(std::string_view race) {
  // Three zeros, the start time, then the one-character class mark; ResultRecord overwrites that
  // last character for local races.
  return "000" + std::string(Read(race, RA.startTime)) + ClassMark(race);
}

// A payout entry: the HR entry's number or combination, the last digits of its payout and its
// popularity; all "0" when the entry is absent.
std::string PayEntry(std::string_view hr, std::size_t numberWidth, std::size_t payWidth, std::size_t popWidth) {
  // Example with widths 2, 7, 2: the entry "01", pay "000000350" and popularity "01" give "01" +
  // "0000350" + "01". Only the last payWidth digits of the 9-digit pay are kept.
  const std::size_t width = numberWidth + payWidth + popWidth;
  const std::string_view head = Cut(hr, 0, 2);
  // Too short for number, 9 pay digits and popularity, or a head of "00" or two blanks, means no
  // entry, so the result is all zeros.
  if (hr.size() < numberWidth + 9 + popWidth || head == "00" || head == "  ") return std::string(width, '0');
  const std::string_view pay = hr.substr(numberWidth, 9);
  return std::string(hr.substr(0, numberWidth)) + std::string(pay.substr(9 - payWidth)) +
         std::string(hr.substr(numberWidth + 9, popWidth));
}

// ---- Horse record ----------------------------------------------------------------------

struct TakenOut {
  int position = 0;  // from the newest, 1-based
  int year = 0;
  int kind = 0;
  long long money = 0;
  bool jump = false;
};

// Converted to full width, then BlankFullWidthDigits is applied.
std::string AncestorName(std::string_view name) { return BlankFullWidthDigits(ToFullWidth(name)); }

std::string FitName40(std::string_view um, const Field& field) {
  return ToFullWidth(Cut(um, field.offset, 41));  // Write cuts it at 40 without splitting
}

std::string PastRunSlot(const RunFacts& run, std::string_view raceKey) {
  // run.race holds the RA record and run.runner the SE record, both as filled by LookUpRun.
  const std::string_view ra = run.race;
  const std::string_view se = run.runner;
  Rec r(LegacyPastRun.kLength);
  r.Put(LegacyPastRun.raceKey, raceKey);
  r.Put(LegacyPastRun.shortName3, Read(ra, RA.shortName3));
  r.Put(LegacyPastRun.grade, Read(ra, RA.grade));
  // Six bytes copied from the race kind's offset in one piece, filling the combined kind, symbol
  // and rule field.
  r.Put(LegacyPastRun.kindSymbolRule, ra.substr(RA.raceKind.offset, 6));
  r.Put(LegacyPastRun.youngestCondition, Read(ra, RA.youngestCondition));
  r.Put(LegacyPastRun.conditionName, Read(ra, RA.conditionName));
  r.Put(LegacyPastRun.distance, Read(ra, RA.distance));
  r.Put(LegacyPastRun.track, Read(ra, RA.track));
  r.Zeros(LegacyPastRun.zeros62);
  r.Put(LegacyPastRun.registered, Read(ra, RA.registered));
  r.Put(LegacyPastRun.startersAndFinishers,
        JraCourse(Read(ra, RA.course)) ? std::string(ra.substr(RA.starters.offset, 4)) : CountedStarters(ra));
  r.Put(LegacyPastRun.going, GoingOf(ra));
  r.Put(LegacyPastRun.weather, Read(ra, RA.weather));
  r.Put(LegacyPastRun.horseNumber, Read(se, SE.horseNumber));
  r.Put(LegacyPastRun.bracket, Read(se, SE.bracket));
  r.Put(LegacyPastRun.sex, Read(se, SE.sex));
  r.Put(LegacyPastRun.weightCarried, Read(se, SE.weightCarried));
  r.Put(LegacyPastRun.blinker, Read(se, SE.blinker));
  r.Put(LegacyPastRun.jockeyCode, Read(se, SE.jockeyCode));
  r.Put(LegacyPastRun.jockeyShortName, Read(se, SE.jockeyShortName));
  r.Put(LegacyPastRun.apprentice, Read(se, SE.apprentice));
  r.Put(LegacyPastRun.trainer, Read(se, SE.trainer));
  PutRunResult(r, LegacyPastRun, se);
  r.Zeros(LegacyPastRun.zeros167);
  const std::string_view opponent = Read(se, SE.opponentId);
  r.Put(LegacyPastRun.opponentId, opponent);
  r.Put(LegacyPastRun.opponentName, Cut(se, SE.opponentName.offset, 19));
  // "000" stays unless the opponent id is ten digits and that horse is found among the runners of
  // this same race.
  std::string weight = "000";
  if (IsDigitField(opponent, 10)) {
    const std::string other = FoundRunnerByHorse(raceKey, opponent);
    if (!other.empty()) weight = Read(other, SE.weightCarried);
  }
  r.Put(LegacyPastRun.opponentWeight, weight);
  // A time difference beginning with '9' becomes "000"; see LegacyTimeDifference.
  r.Put(LegacyPastRun.timeDifference, LegacyTimeDifference(Read(se, SE.timeDifference)));
  return r.b;
}

void CollectLocal(LegacyBuild& build, std::string_view key) {
  // Only non-JRA keys are gathered, and only when the build asks for them.
  if (!build.collectLocalRaces || JraCourse(Read(key, RaceKey.course))) return;
  const std::string k(key.substr(0, 16));
  // The first 16 bytes of the key are stored once each, in first-seen order.
  if (std::find(build.localRaces.begin(), build.localRaces.end(), k) == build.localRaces.end()) {
    build.localRaces.push_back(k);
  }
}

std::string Counts12(std::string_view group18) {
  // The first 9 characters (three 3-digit counts) are kept, and the remaining 9 are summed by
  // SumCounts3 into the fourth count that countOf later reads.
  return std::string(Cut(group18, 0, 9)) + SumCounts3(Cut(group18, 9, 9));
}

void WriteStats(Rec& r, const LegacyStats& s) {
  // Each money sum is zero-padded to 7 digits. This is the last step of every path through
  // BuildLegacyHorseRecord.
  r.Put(LegacyHorse.money.At(0), ZeroPad(s.prize, 7));
  r.Put(LegacyHorse.money.At(1), ZeroPad(s.added, 7));
  r.Put(LegacyHorse.money.At(2), ZeroPad(s.flatClass, 7));
  r.Put(LegacyHorse.money.At(3), ZeroPad(s.jumpClass, 7));
  for (int i = 0; i < kCountTexts; ++i) r.Put(LegacyHorse.counts.At(i), s.counts[i]);
  r.End(LegacyHorse.lineEnd);
}

}  // namespace

std::string LegacyWeightChange(std::string_view sign, std::string_view digits) {
  // "999" gives three blanks; a 3-digit amount with a non-zero lead is capped at "99", e.g. "150"
  // gives sign + "99"; otherwise the last two digits are used, e.g. "+" and "012" give "+12", and
  // "000" gives "000".
  if (digits == "999") return "   ";
  std::string two = digits.size() == 3 && digits[0] != '0' ? std::string("99") : std::string(Cut(digits, 1, 2));
  if (two == "00") return "000";
  return std::string(sign) + two;
}

std::string LegacyTimeDifference(std::string_view d) {
  // An empty text or a leading '9' gives "000"; otherwise the first character is kept and the next
  // three digits are capped at 99, e.g. "-123" gives "-99" and "+015" gives "+15".
  if (d.empty() || d[0] == '9') return "000";
  return std::string(d.substr(0, 1)) + ZeroPad(std::min(NumberOrZero(Cut(d, 1, 3)), 99), 2);
}

// Fills record with one horse line and returns a count that callers add to missing: 5 without a
// master, min(5, master starts) without runs, otherwise the estimate computed at the end.
int BuildLegacyHorseRecord(LegacyBuild& build, const LegacyHorseArgs& a, std::string& record) {
  Rec r(LegacyHorse.kLength);
  r.Put(LegacyHorse.horseId, a.horseId);
  r.Put(LegacyHorse.recordDate, a.refDate);
  r.Put(LegacyHorse.zero19, "0");
  r.Zeros(LegacyHorse.zeros20);
  r.Put(LegacyHorse.trainer, a.trainer);
  // Each ancestor slot has a 36-byte name followed by 21 bytes that are zeroed here; the names are
  // written later only when the master is found.
  for (std::size_t i = 0; i < 6; ++i) r.Zeros(Field{LegacyHorse.ancestors.At(i).offset + 36, 21, "zeros"});
  r.Zeros(LegacyHorse.zeros484);
  r.Zeros(LegacyHorse.zeros530);

  std::string path;
  // Only a ten-digit id names a store file: an id from a record is never made into a path.
  const std::int64_t at = IsDigitField(a.horseId, 10) ? FindHorseRecord(a.nameKey, a.horseId, path) : -1;
  if (at < 0) {
    // No master record: the master fields stay blank and nothing of another horse is kept.
    r.Put(LegacyHorse.dataKind, "0");
    LegacyStats empty;
    empty.counts.fill(std::string(12, '0'));
    WriteStats(r, empty);
    record = std::move(r.b);
    // With no master found, the count returned is 5.
    return 5;
  }
  const std::string um = ReadFileBytes(path, at, kHorseRecordLength);
  const std::string_view kind = Read(um, UM.dataKind);
  // Kind "3" becomes "1", kinds "4" and above (compared as text) become "0", and the others are
  // copied unchanged.
  r.Put(LegacyHorse.dataKind, kind == "3" ? "1" : kind >= "4" ? "0" : kind);
  r.Put(LegacyHorse.name, Read(um, UM.name), J("　"));
  r.Put(LegacyHorse.birthDate, Read(um, UM.birthDate));
  r.Put(LegacyHorse.breed, Read(um, UM.breed));
  r.Put(LegacyHorse.sex, Read(um, UM.sex));
  r.Put(LegacyHorse.coat, Read(um, UM.coat));
  r.Put(LegacyHorse.horseSymbol, Read(um, UM.horseSymbol));
  const Field names[4] = {UM.sireName, UM.damName, UM.damSireName, UM.damDamName};
  for (std::size_t i = 0; i < 6; ++i) {
    const Field name{LegacyHorse.ancestors.At(i).offset, 36, "name"};
    if (i < 4) {
      r.Put(name, AncestorName(Read(um, names[i])), J("　"));
    } else {
      r.Wide(name);
    }
  }
  r.Put(LegacyHorse.production, Read(um, UM.production));
  r.Wide(LegacyHorse.blanks440);
  r.Put(LegacyHorse.breeder, FitName40(um, UM.breederName));
  r.Put(LegacyHorse.owner, FitName40(um, UM.ownerName));
  const std::string_view region = Read(um, UM.trainerRegion);
  // Region "2" or below becomes "0", "3" becomes "1", "4" becomes "2", and any other value is kept
  // as read.
  r.Put(LegacyHorse.trainerRegion, region <= "2" ? "0" : region == "3" ? "1" : region == "4" ? "2" : region);
  r.Put(LegacyHorse.invitedRegion, Read(um, UM.invitedRegion));
  r.Wide(LegacyHorse.blanks584);

  LegacyStats& s = build.stats;
  // One side is cast to long long, so the flat and jump sums are added in 64 bits.
  s.prize = NumberOrZero(Read(um, UM.flatPrize)) + static_cast<long long>(NumberOrZero(Read(um, UM.jumpPrize)));
  s.added = NumberOrZero(Read(um, UM.flatAdded)) + static_cast<long long>(NumberOrZero(Read(um, UM.jumpAdded)));
  s.flatClass = NumberOrZero(Read(um, UM.flatEarnings));
  s.jumpClass = NumberOrZero(Read(um, UM.jumpEarnings));
  const Field groups[kCountTexts] = {
      UM.jraCounts, UM.turfRightCounts, UM.turfLeftCounts, UM.dirtRightCounts, UM.dirtLeftCounts, UM.jumpCounts,
      UM.turfGoingCounts.At(0), UM.turfGoingCounts.At(1), UM.turfGoingCounts.At(2), UM.turfGoingCounts.At(3),
      UM.dirtGoingCounts.At(0), UM.dirtGoingCounts.At(1), UM.dirtGoingCounts.At(2), UM.dirtGoingCounts.At(3),
      UM.jumpGoingCounts.At(0), UM.jumpGoingCounts.At(1), UM.jumpGoingCounts.At(2), UM.jumpGoingCounts.At(3),
      UM.turfDistanceCounts.At(0), UM.turfDistanceCounts.At(1), UM.turfDistanceCounts.At(2),
      UM.dirtDistanceCounts.At(0), UM.dirtDistanceCounts.At(1), UM.dirtDistanceCounts.At(2)};
  for (int i = 0; i < kCountTexts; ++i) s.counts[i] = Counts12(Read(um, groups[i]));
  auto countOf = [](std::string_view c, int g) { return NumberOrZero(Cut(c, 3 * g, 3)); };
  // Starts are the four 3-digit counts of the first group, e.g. "002001000005" gives 2+1+0+5 = 8.
  s.starts = countOf(s.counts[0], 0) + countOf(s.counts[0], 1) + countOf(s.counts[0], 2) + countOf(s.counts[0], 3);
  const int masterStarts = static_cast<int>(s.starts);

  const std::vector<TRaceIndexEntry> runs = HorseRuns(a.horseId);  // oldest first
  const int total = static_cast<int>(runs.size());
  // runs is oldest first, so position p counts back from the end: p = 1 is the newest run and p =
  // total the oldest.
  auto key = [&](int p) { return runs[total - p].RaceKey(); };  // p = 1: the newest
  auto number = [&](int p) { return runs[total - p].HorseNumber(); };
  int missing = 0;
  if (runs.empty()) {
    WriteStats(r, s);
    record = std::move(r.b);
    return std::min(5, masterStarts);
  }

  // Runs on or after the race day are taken out of the record.
  RunFacts& run = build.run;
  std::vector<TakenOut> taken;
  int p = 1, unmatched = 0, newestKind = 0, newestYear = 0;
  const int raceDate = NumberOrZero(a.raceDate);
  // Walks from the newest run while its date is on or after the race day; p is left at the first
  // earlier run, where the slot loop below starts.
  for (; p <= total && NumberOrZero(Read(key(p), RaceKey.date)) >= raceDate; ++p) {
    const bool result = LookUpRun(key(p), a.horseId, run, number(p));
    // The newest run's kind and year are kept for the whole-money test further down.
    if (p == 1) {
      newestKind = NumberOrZero(run.raceKind);
      newestYear = NumberOrZero(Cut(run.date, 0, 4));
    }
    // Only runs whose data kind is "7", "A" or "B" are taken out of the statistics and recorded.
    if (!result || !(run.dataKind == "7" || run.dataKind == "A" || run.dataKind == "B")) continue;
    RemoveRunFromStats(s, run);
    taken.push_back({p, NumberOrZero(Cut(run.date, 0, 4)), NumberOrZero(run.raceKind), NumberOrZero(run.classMoney),
                     run.surface == J("障")});
    // A placed run at a position beyond the master's start count is one the master has not counted
    // yet.
    if (Placing(run.finish) && p > masterStarts) ++unmatched;
  }
  // Runs the master does not count yet are put back.
  for (int h = 1; unmatched > 0 && h <= total; ++h) {
    if (!LookUpRun(key(h), a.horseId, run, number(h)) || !(run.dataKind == "7" || run.dataKind == "A" || run.dataKind == "B")) {
      continue;
    }
    AddRunToStats(s, run);
    (run.surface == J("障") ? s.jumpClass : s.flatClass) -= NumberOrZero(run.classMoney);
    std::erase_if(taken, [h](const TakenOut& t) { return t.position == h; });
    if (Placing(run.finish)) --unmatched;
  }
  // The class money as it stood on the race day.
  const int birthYear = NumberOrZero(Read(um, UM.birthYear));
  const int age = Core.TodayYear - birthYear;
  // Money is kept whole below age 4, or at age 4 before month 7, unless the newest run was this
  // year and of kind 13, 18 or 23.
  const bool whole = age < 4 || (age == 4 && Core.TodayMonth < 7 &&
                                 !(newestYear == Core.TodayYear && OneOf(newestKind, {13, 18, 23})));
  for (const TakenOut& t : taken) {
    long long amount = t.money;
    if (!whole) {
      const int ageThen = t.year - birthYear;
      // When money is not whole, a taken run's amount is halved in the listed cases, e.g. 1000
      // becomes 500 before it is subtracted.
      const bool half = (t.year <= 2006 && !OneOf(t.kind, {13, 18, 23})) || OneOf(t.kind, {11, 12, 21, 22}) ||
                        (OneOf(t.kind, {13, 18, 23}) && ageThen == 3) || (OneOf(t.kind, {14, 19, 24}) && ageThen == 4);
      if (half) amount /= 2;
    }
    (t.jump ? s.jumpClass : s.flatClass) -= amount;
  }
  if (!whole) {
    const int ry = NumberOrZero(Cut(a.raceDate, 0, 4));
    const int ra = ry - birthYear;
    const int rk = NumberOrZero(a.raceKind);
    // Without keep, both sums are doubled after the subtractions. Example: flat 3000 less a halved
    // 1000 run gives 2500, which becomes 5000.
    const bool keep = ry >= 2006 && ((OneOf(rk, {13, 18, 23}) && ra >= 4) || (OneOf(rk, {14, 19, 24}) && ra >= 5));
    if (!keep) {
      s.flatClass *= 2;
      s.jumpClass *= 2;
    }
  }
  // Subtractions can go below zero; both sums are floored at 0 here.
  s.flatClass = std::max(0LL, s.flatClass);
  s.jumpClass = std::max(0LL, s.jumpClass);

  // The five latest runs before the race in detail, then the keys of up to 50 older ones.
  int slot = 1;
  // Slots 1-5 hold full past-run details and slots 6-55 hold only a race key and horse number.
  // Runs whose lookup fails are skipped without using a slot.
  for (; slot <= 55 && p <= total; ++p) {
    const std::string_view k = key(p);
    if (!LookUpRun(k, a.horseId, run, number(p))) continue;
    if (slot <= 5) {
      // A newest earlier run of data kind "6" is added to the statistics when it is written.
      if (slot == 1 && run.dataKind == "6") AddRunToStats(s, run);
      r.Put(LegacyHorse.pastRuns.At(slot - 1), PastRunSlot(run, k));
    } else {
      r.Put(LegacyHorse.olderRuns.At(slot - 6), std::string(k) + std::string(runs[total - p].HorseNumber()));
    }
    CollectLocal(build, k);
    ++slot;
  }
  if (slot <= 55) {
    // s.starts is rounded to the nearest whole number. Example: 12 starts, 8 runs and slot 9 give
    // clamp(4, 0, 47) = 4.
    const int starts = static_cast<int>(s.starts + 0.5);
    missing = std::clamp(starts - total, 0, 56 - slot);
  }
  WriteStats(r, s);
  record = std::move(r.b);
  return missing;
}

void BuildLegacyCardRecords(LegacyBuild& build, std::string_view race, std::string_view refDate,
                            std::string& card, std::string& overflow, std::string& horses, int& missing) {
  Rec c(LegacyCard.kLength);
  RaceHead(c, LegacyCard, race);
  c.Wide(LegacyCard.blanks108);
  c.Put(LegacyCard.distance, Read(race, RA.distance));
  c.Put(LegacyCard.track, Read(race, RA.track));
  c.Zeros(LegacyCard.zeros138);
  // Five prizes, each cut to its first 7 characters.
  for (std::size_t i = 0; i < 5; ++i) c.Put(LegacyCard.prizes.At(i), Read(race, RA.prizes.At(i)).substr(0, 7));
  c.Zeros(LegacyCard.zeros183);
  for (std::size_t i = 0; i < 3; ++i) c.Put(LegacyCard.addedMoney.At(i), Read(race, RA.addedMoney.At(i)).substr(0, 7));
  c.Zeros(LegacyCard.zeros218);
  c.Put(LegacyCard.courseRecord, CourseRecordOf(race, RA));
  c.Put(LegacyCard.startTimeBlock, StartTimeBlock(race));
  // The registered count with a "0" appended fills the field.
  c.Put(LegacyCard.registered, std::string(Read(race, RA.registered)) + "0");
  c.End(LegacyCard.lineEnd);

  const std::string_view key = Read(race, RA.raceKey);
  const int registered = NumberOrZero(Read(race, RA.registered));
  // From 19 registered runners on, numbers up to 28 are read, e.g. 22 registered puts runners
  // 19-22 in overflow slots 0-3.
  const int last = registered >= 19 ? 28 : 18;
  Rec o(LegacyCardOverflow.kLength);
  o.Put(LegacyCardOverflow.raceKey, key);
  o.End(LegacyCardOverflow.lineEnd);
  std::string horse;
  for (int n = 1; n <= last; ++n) {
    // Numbers past the registered count, or runners not found, give an empty string and their slot
    // stays blank.
    const std::string se = n <= registered ? Runner(key, n) : std::string();
    if (se.empty()) continue;  // the entry stays blank
    const std::string entry = RunnerEntry(se, n);
    if (n <= 18) {
      c.Put(LegacyCard.runners.At(n - 1), entry);
    } else {
      o.Put(LegacyCardOverflow.runners.At(n - 19), entry);
    }
    LegacyHorseArgs args{std::string(Read(race, RA.date)), std::string(Read(race, RA.raceKind)), std::string(refDate),
                         std::string(Cut(entry, LegacyRunner.name.offset, 2)), std::string(Read(se, SE.horseId)),
                         std::string(Read(se, SE.trainer))};
    // build is shared, so its stats, run and local-race list carry over from horse to horse.
    missing += BuildLegacyHorseRecord(build, args, horse);
    horses += horse;
  }
  card = std::move(c.b);
  // Without the overflow range the overflow output is empty, not a blank line.
  overflow = last == 28 ? std::move(o.b) : std::string();
}

void BuildLegacySpecialCardRecords(LegacyBuild& build, std::string_view tk, std::string_view refDate,
                                   std::string& cards, std::string& horses, int& missing) {
  const int n = NumberOrZero(Read(tk, TK.nomineeCount));
  std::string horse;
  // One card per block of 100 nominees, always at least one: 250 gives blocks 0, 1 and 2 with
  // counts 100, 100 and 50, and 0 gives a single card with "000".
  for (int b = 0; b == 0 || n > 100 * b; ++b) {
    Rec c(LegacySpecialCard.kLength);
    c.Put(LegacySpecialCard.raceKeyAndWeekday, tk.substr(TK.raceKey.offset, 17));
    c.Put(LegacySpecialCard.raceName, Read(tk, TK.shortName10), J("　"));
    c.Put(LegacySpecialCard.shortName3, Read(tk, TK.shortName3));
    c.Put(LegacySpecialCard.edition, Read(tk, TK.edition));
    c.Put(LegacySpecialCard.grade, Read(tk, TK.grade));
    c.Put(LegacySpecialCard.raceKind, Read(tk, TK.raceKind));
    c.Put(LegacySpecialCard.raceSymbol, Read(tk, TK.raceSymbol));
    c.Put(LegacySpecialCard.weightRule, Read(tk, TK.weightRule));
    c.Put(LegacySpecialCard.conditions, tk.substr(TK.conditions.offset, 15));
    c.Wide(LegacySpecialCard.blanks108);
    c.Put(LegacySpecialCard.distance, Read(tk, TK.distance));
    c.Put(LegacySpecialCard.track, Read(tk, TK.track));
    c.Zeros(LegacySpecialCard.zeros138);
    c.Put(LegacySpecialCard.courseRecord, CourseRecordOf(tk, TK));
    c.Put(LegacySpecialCard.handicapDate, Read(tk, TK.handicapDate));
    c.Put(LegacySpecialCard.nomineeCount, ZeroPad(std::clamp(n - 100 * b, 0, 100), 3));
    c.End(LegacySpecialCard.lineEnd);
    // Entries stop at the nominee count, at 100 per card, and at the number of nominee slots the
    // TK layout has.
    for (int k = 1; k <= 100 && 100 * b + k <= n && 100 * b + k <= static_cast<int>(TK.nominees.count); ++k) {
        const std::size_t i = 100 * b + k - 1;
      const std::string_view e = Cut(tk, TK.nominees.At(i).offset, TKNomineeEntry.kLength);
      Rec en(LegacyNominee.kLength);
      en.Put(LegacyNominee.serial, Read(e, TKNomineeEntry.serial));
      en.Put(LegacyNominee.horseId, Read(e, TKNomineeEntry.horseId));
      en.Put(LegacyNominee.name, Read(e, TKNomineeEntry.horseName));
      en.Put(LegacyNominee.sex, Read(e, TKNomineeEntry.sex));
      en.Put(LegacyNominee.weightCarried, Read(e, TKNomineeEntry.weightCarried));
      en.Put(LegacyNominee.trainer, Read(e, TKNomineeEntry.trainer));
      c.Put(LegacySpecialCard.nominees.At(k - 1), en.b);
      LegacyHorseArgs args{std::string(Read(tk, TK.date)), std::string(Read(tk, TK.raceKind)), std::string(refDate),
                           std::string(Cut(Read(e, TKNomineeEntry.horseName), 0, 2)),
                           std::string(Read(e, TKNomineeEntry.horseId)), std::string(Read(e, TKNomineeEntry.trainer))};
      missing += BuildLegacyHorseRecord(build, args, horse);
      horses += horse;
    }
    // Cards are appended one after another into cards.
    cards += c.b;
  }
}

namespace {

// The result record's head and runners 1-18 (with the overflow's when asked), shared by the
// JRA and the local results.
Rec ResultRecord(std::string_view race, bool local, std::string* overflow) {
  Rec r(LegacyResult.kLength);
  RaceHead(r, LegacyResult, race);
  r.Put(LegacyResult.conditionName, Read(race, RA.conditionName));
  // Four bytes from the distance offset are copied, then the track is written just past them.
  r.Put(LegacyResult.distanceAndTrack, race.substr(RA.distance.offset, 4));
  r.Put(Field{LegacyResult.distanceAndTrack.offset + 4, 2, "track"}, Read(race, RA.track));
  r.Zeros(LegacyResult.zeros138);
  for (std::size_t i = 0; i < 7; ++i) r.Put(LegacyResult.prizes.At(i), Read(race, RA.prizes.At(i)).substr(0, 7));
  for (std::size_t i = 0; i < 5; ++i) r.Put(LegacyResult.addedMoney.At(i), Read(race, RA.addedMoney.At(i)).substr(0, 7));
  std::string startBlock = StartTimeBlock(race);
  // Local results replace the class mark with '0' and take the absent course record.
  if (local) startBlock.back() = '0';
  r.Put(LegacyResult.courseRecord, local ? AbsentCourseRecordBlock() : CourseRecordOf(race, RA));
  r.Put(LegacyResult.startTimeBlock, startBlock);
  r.Put(LegacyResult.registered, std::string(Read(race, RA.registered)) + "0");
  // Local races count starters and finishers; others copy the 4 stored bytes. Either way the first
  // two are starters and the last two finishers.
  const std::string starters = local ? CountedStarters(race) : std::string(race.substr(RA.starters.offset, 4));
  r.Put(LegacyResult.starters, Cut(starters, 0, 2));
  r.Put(LegacyResult.finishers, Cut(starters, 2, 2));
  r.Put(LegacyResult.going, GoingOf(race));
  r.Put(LegacyResult.weather, Read(race, RA.weather));
  // Payouts start as zeros; BuildLegacyResultRecords writes over them when a payout record is
  // found.
  r.Zeros(LegacyResult.payouts);
  r.Zeros(LegacyResult.zeros604);
  r.Put(LegacyResult.laps, Read(race, RA.lapText));
  r.End(LegacyResult.lineEnd);

  const std::string_view key = Read(race, RA.raceKey);
  const int registered = NumberOrZero(Read(race, RA.registered));
  // Local results never use the overflow range, so at most 18 runners are written.
  const int last = !local && registered >= 19 ? 28 : 18;
  Rec o(LegacyResultOverflow.kLength);
  o.Put(LegacyResultOverflow.raceKey, key);
  o.End(LegacyResultOverflow.lineEnd);
  for (int n = 1; n <= last; ++n) {
    const std::string se = n <= registered ? Runner(key, n) : std::string();
    if (se.empty()) continue;
    if (n <= 18) {
      r.Put(LegacyResult.results.At(n - 1), ResultEntry(se, n));
    } else {
      o.Put(LegacyResultOverflow.results.At(n - 19), ResultEntry(se, n));
    }
  }
  // The local caller passes null; otherwise the overflow is empty unless runners 19-28 were in
  // range.
  if (overflow) *overflow = last == 28 ? std::move(o.b) : std::string();
  return r;
}

}  // namespace

void BuildLegacyResultRecords(std::string_view race, std::string& result, std::string& overflow,
                              std::string& payout) {
  Rec r = ResultRecord(race, false, &overflow);
  // payout stays empty unless the record is found and has an exacta entry.
  payout.clear();
  std::string path;
  const std::string_view key = Read(race, RA.raceKey);
  const std::int64_t at = FindPayoutRecord(key, path);
  if (at >= 0) {
    const std::string hr = ReadFileBytes(path, at, kPayoutRecordLength);
    // Widths: single entries 2/7/2, pair entries 4/8/3; trio entries below use 6/8/3.
    auto single = [&](const Field& from, const Field& to, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) r.Put(to.At(i), PayEntry(Read(hr, from.At(i)), 2, 7, 2));
    };
    auto pair = [&](const Field& from, const Field& to, std::size_t n, Rec& into) {
      for (std::size_t i = 0; i < n; ++i) into.Put(to.At(i), PayEntry(Read(hr, from.At(i)), 4, 8, 3));
    };
    single(HR.win, LegacyResult.win, 3);
    single(HR.place, LegacyResult.place, 5);
    single(HR.bracketQuinella, LegacyResult.bracketQuinella, 3);
    pair(HR.quinella, LegacyResult.quinella, 3, r);
    pair(HR.wide, LegacyResult.wide, 7, r);
    // A payout line is made only when the first exacta entry's leading two characters read as 1 or
    // more.
    if (NumberOrZero(Cut(Read(hr, HR.exacta.At(0)), 0, 2)) >= 1) {
      Rec p(LegacyPayout.kLength);
      p.Put(LegacyPayout.raceKey, key);
      pair(HR.exacta, LegacyPayout.exacta, 6, p);
      for (std::size_t i = 0; i < 3; ++i) p.Put(LegacyPayout.trio.At(i), PayEntry(Read(hr, HR.trio.At(i)), 6, 8, 3));
      p.End(LegacyPayout.lineEnd);
      payout = std::move(p.b);
    }
  }
  result = std::move(r.b);
}

std::string BuildLegacyLocalResultRecord(std::string_view race) { return ResultRecord(race, true, nullptr).b; }

// ---- Jockeys and trainers ----------------------------------------------------------------

namespace {

// "1" for a jump race (track 51 and above), "0" for a flat one or a race not in the store.
std::string FlatJumpMark(std::string_view raceKey, std::string* registered = nullptr) {
  const std::string ra = FoundRace(raceKey);
  // When the race is not in the store, registered keeps whatever the caller put in it.
  if (ra.empty()) return "0";
  if (registered) *registered = Read(ra, RA.registered);
  return NumberOrZero(Read(ra, RA.track)) >= 51 ? "1" : "0";
}

// A 6-digit count in n digits, at most all nines (a count never loses its leading digits).
std::string Capped(std::string_view count, int n) {
  long long top = 1;
  for (int i = 0; i < n; ++i) top *= 10;
  return ZeroPad(std::min<long long>(NumberOrZero(count), top - 1), n);
}

// A group of six 6-digit counts as 1st, 2nd, 3rd and the rest in n digits each.
std::string CountRecord(std::string_view g, int n) {
  // The last three 6-digit counts are summed by SumCounts5 and capped like the first three.
  const std::string rest = SumCounts5(Cut(g, 18, 18));
  return Capped(Cut(g, 0, 6), n) + Capped(Cut(g, 6, 6), n) + Capped(Cut(g, 12, 6), n) + Capped(rest, n);
}

std::string Career(std::string_view g) { return CountRecord(g, 5); }
std::string YearRecord(std::string_view g) { return CountRecord(g, 3); }

// Digits 3 to 9 of a 10-digit money field.
std::string Money(std::string_view block, std::size_t i) {
  // Example: "0012345670" gives "1234567".
  return std::string(Cut(Read(block, StatsBlockEntry.money.At(i)), 2, 7));
}

std::string_view CountGroup(std::string_view block, const Field& first) { return Cut(block, first.offset, 36); }

// Flat prize, flat added, jump prize, jump added of a statistics block.
std::string YearMoney(std::string_view block) { return Money(block, 0) + Money(block, 2) + Money(block, 1) + Money(block, 3); }

std::string YearRecords(std::string_view block, bool distances) {
  // Flat and jump records come first, then ten A/B pairs, then six distance records when distances
  // is set.
  std::string out = YearRecord(CountGroup(block, StatsBlockEntry.flatCounts)) + YearRecord(CountGroup(block, StatsBlockEntry.jumpCounts));
  for (std::size_t l = 0; l < 10; ++l) {
    out += YearRecord(Read(block, StatsBlockEntry.courseCountsA.At(l)));
    out += YearRecord(Read(block, StatsBlockEntry.courseCountsB.At(l)));
  }
  if (distances) {
    for (std::size_t l = 0; l < 6; ++l) out += YearRecord(Read(block, StatsBlockEntry.distanceCounts.At(l)));
  }
  return out;
}

std::string LegacyGradedWinOf(std::string_view w) {
  Rec r(LegacyGradedWin.kLength);
  const std::string_view key = Read(w, GradedWinEntry.raceKey);
  // Starts as the entry's starters; FlatJumpMark replaces it with the stored registered count when
  // the race is found.
  std::string registered(Read(w, GradedWinEntry.starters));
  r.Put(LegacyGradedWin.raceKey, key);
  r.Put(LegacyGradedWin.shortNameAndGrade, Read(w, GradedWinEntry.shortName3AndGrade));
  r.Put(LegacyGradedWin.mark, FlatJumpMark(key, &registered));
  r.Put(LegacyGradedWin.registered, registered);
  r.Put(LegacyGradedWin.horse, Read(w, GradedWinEntry.horse));
  return r.b;
}

// Area "4" becomes "3"; any other value is kept.
std::string RegionCode(std::string_view area) { return area == "4" ? "3" : std::string(area); }
// Area "3" gives "1", "4" gives "2", and every other area gives "0".
std::string InvitedMark(std::string_view area) { return area == "3" ? "1" : area == "4" ? "2" : "0"; }

template <class Person, class Layout>
void PersonHeadFields(Rec& r, const Person& src, const Layout& to, std::string_view rec, std::string_view date) {
  r.Put(to.code, Read(rec, src.code));
  r.Put(to.archiveDate, date);
  r.Put(to.retired, Read(rec, src.retired));
  r.Put(to.cancelDate, Read(rec, src.cancelDate));
  r.Put(to.nameSplit, LegacyNameSplit(Read(rec, src.name), Read(rec, src.kanaName)));
  r.Put(to.shortName, Read(rec, src.shortName));
  r.Put(to.birthDate, Read(rec, src.birthDate));
  r.Put(to.region, RegionCode(Read(rec, src.area)));
}

}  // namespace

// Always 50 bytes. With a single full-width blank inside the name, the family and given parts are
// each padded with full-width blanks and cut to 16 bytes, followed by kana bytes 0-8 and 15-23.
// Otherwise the name fills 32 bytes, followed by 18 blanks.
std::string LegacyNameSplit(std::string_view name, std::string_view kana) {
  const std::string& wide = J("　");
  const std::size_t at = FindChars(name, wide);
  // A blank directly followed by another full-width blank does not count as a split.
  if (at != std::string_view::npos && Cut(name, at + 2, 2) != wide) {
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += wide;
    auto part = [&](std::string_view s) {
      std::string t(LeftBytes(std::string(s) + eight, 16));
      t.resize(16, ' ');
      return t;
    };
    const std::string_view given = name.substr(at + 2);
    std::string givenText(given);
    const std::size_t end = FindChars(givenText, wide);
    // The given part ends at its first full-width blank.
    if (end != std::string::npos) givenText.resize(end);
    return part(name.substr(0, at)) + part(givenText) + std::string(Cut(kana, 0, 9)) + std::string(Cut(kana, 15, 9));
  }
  std::string t(LeftBytes(name, 32));
  t.resize(32, ' ');
  return t + std::string(18, ' ');
}

// The graded wins, the year and career statistics and the line end, the same for a jockey and a
// trainer; distances as YearRecords takes it (true for a jockey).
template <class Person, class Layout>
void PersonTailFields(Rec& r, const Person& src, const Layout& to, std::string_view rec, bool distances) {
  for (std::size_t i = 0; i < 3; ++i) {
    // Each graded-win entry is rebuilt through LegacyGradedWinOf, which looks its race up in the
    // store.
    r.Put(to.gradedWins.At(i), LegacyGradedWinOf(Cut(rec, src.gradedWins.At(i).offset, layout::GradedWinEntry.kLength)));
  }
  // Stats entries 0, 1 and 2 are read as this year, last year and career.
  const std::string_view thisYear = Cut(rec, src.stats.At(0).offset, StatsBlockEntry.kLength);
  const std::string_view lastYear = Cut(rec, src.stats.At(1).offset, StatsBlockEntry.kLength);
  const std::string_view career = Cut(rec, src.stats.At(2).offset, StatsBlockEntry.kLength);
  r.Put(to.thisYearMoney, YearMoney(thisYear));
  r.Put(to.lastYearMoney, YearMoney(lastYear));
  r.Put(to.careerFlat, Career(CountGroup(career, StatsBlockEntry.flatCounts)));
  r.Put(to.careerJump, Career(CountGroup(career, StatsBlockEntry.jumpCounts)));
  r.Put(to.thisYearRecords, YearRecords(thisYear, distances));
  r.Put(to.lastYearRecords, YearRecords(lastYear, distances));
  r.End(to.lineEnd);
}

std::string BuildLegacyJockeyRecord(std::string_view ks, std::string_view date) {
  Rec r(LegacyJockey.kLength);
  PersonHeadFields(r, KS, LegacyJockey, ks, date);
  r.Put(LegacyJockey.qualification, Read(ks, KS.qualification));
  r.Put(LegacyJockey.trainer, Read(ks, KS.trainer));
  // The invited mark is derived from the same area field that PersonHeadFields maps into the
  // region.
  r.Put(LegacyJockey.invited, InvitedMark(Read(ks, KS.area)));
  r.Wide(LegacyJockey.blanks105);
  // Only the year, the first four characters of the licence date, is kept.
  r.Put(LegacyJockey.licenceYear, Read(ks, KS.licenceDate).substr(0, 4));
  r.Put(LegacyJockey.firstRideKey, Read(ks, KS.firstRideKey));
  // Each first-ride and first-win key gets its own flat/jump mark through a store lookup.
  r.Put(LegacyJockey.firstRideMark, FlatJumpMark(Read(ks, KS.firstRideKey)));
  r.Put(LegacyJockey.firstRide, Read(ks, KS.firstRide));
  r.Put(LegacyJockey.firstRidePlace, Read(ks, KS.firstRidePlace));
  r.Put(LegacyJockey.firstWinKey, Read(ks, KS.firstWinKey));
  r.Put(LegacyJockey.firstWinMark, FlatJumpMark(Read(ks, KS.firstWinKey)));
  r.Put(LegacyJockey.firstWin, Read(ks, KS.firstWin));
  PersonTailFields(r, KS, LegacyJockey, ks, true);
  return r.b;
}

std::string BuildLegacyTrainerRecord(std::string_view ch, std::string_view date) {
  Rec r(LegacyTrainer.kLength);
  PersonHeadFields(r, CH, LegacyTrainer, ch, date);
  r.Put(LegacyTrainer.invited, InvitedMark(Read(ch, CH.area)));
  // The invited region is followed by two full-width blanks.
  r.Put(LegacyTrainer.invitedRegion, std::string(Read(ch, CH.invitedRegion)) + J("　") + J("　"));
  r.Put(LegacyTrainer.licenceYear, Read(ch, CH.licenceDate).substr(0, 4));
  // Trainers pass false, so their year records carry no distance groups.
  PersonTailFields(r, CH, LegacyTrainer, ch, false);
  return r.b;
}

std::string BuildRetiredHorseLine(std::string_view um) {
  // One short CRLF line per horse: id, name and cancel date.
  Rec r(RetiredHorseLine.kLength);
  r.Put(RetiredHorseLine.horseId, Read(um, UM.horseId));
  r.Put(RetiredHorseLine.name, Read(um, UM.name));
  r.Put(RetiredHorseLine.cancelDate, Read(um, UM.cancelDate));
  r.End(RetiredHorseLine.lineEnd);
  return r.b;
}

}  // namespace zk
