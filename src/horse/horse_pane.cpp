/*
 * Builds everything a horse pane shows. It reads the horse's fixed-length record from the store
 * and turns its counts into record texts. It then walks the horse's runs newest first, filling
 * each one through LoadHorseRun from the race record, the runner record and, for detailed runs,
 * the payouts and odds. LoadHorsePane moves the record's figures back to the request's day: later
 * final runs are taken out, the request's own race is blanked, and a first run of kind 6 is added.
 * It then derives rest spans, the fresh record, per-distance counts and best-time slots.
 * ProfileTextsOf and DistanceTableOf only format a loaded HorsePaneData; they read nothing from
 * the store.
 */
#include "horse/horse_pane.h"

#include <algorithm>
#include <cmath>

#include "card/card_numbers.h"
#include "card/odds.h"
#include "card/past_runs.h"
#include "card/prediction_services.h"
#include "card/race_loader.h"
#include "card/record_lines.h"
#include "card/run_fields.h"
#include "card/running_styles.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

HorseState Horse;
// The registered lambda puts Horse back to its empty state through Reset whenever the registered
// states are reset.
ZK_REGISTER_STATE(Horse, [] { Horse.Reset(); });

namespace {

using layout::HR;
using layout::RA;
using layout::SE;
using layout::UM;

// Metres per distance column, row 0 for turf and row 1 for dirt; index 0 is a placeholder so
// columns count from 1, and dirt's two trailing zeros make DistanceColumnMetres return 0 so
// DistanceTableOf leaves those columns empty.
constexpr int kColumns[2][kDistanceColumns + 1] = {
    {0, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500, 3000, 3200},
    {0, 1000, 1200, 1400, 1600, 1700, 1800, 2000, 2100, 2300, 0, 0}};

// A run with no start is neither taken out of the record's counts nor added to the index counts.
bool NoStart(std::string_view finish) { return finish.empty() || finish == J("消") || finish == J("除"); }
// Only runs of these data kinds, after the request's day or on it, are taken back out of the
// record's figures.
bool Final(std::string_view kind) { return kind == "7" || kind == "A" || kind == "B"; }
// The size test is needed because string order alone lets "1" through: it sorts after "01" and
// before "10".
bool JraCourse(std::string_view code) { return code >= "01" && code <= "10" && code.size() == 2; }
bool Jump(std::string_view surface) { return surface == J("障"); }
// Ran decides which earlier run a rest span is measured from and which runs count in the fresh
// record.
bool Ran(std::string_view finish) { return NumberOrZero(finish) > 0 || finish == J("止") || finish == J("失"); }

// Two characters, a blank before a single digit; capped at 99 when asked.
std::string Count2(int n, bool capped) {
  if (capped) n = std::min(n, 99);
  std::string t = std::to_string(std::max(n, 0));
  if (t.size() < 2) t.insert(0, " ");
  return t;
}

// For example, 3, 1, 0, 12 gives " 3. 1. 0.12". ProfileTextsOf reads this back at fixed three-byte
// steps, so the first three fields must stay two characters wide.
std::string CountsLine(int a, int b, int c, int d, bool capped) {
  return Count2(a, capped) + "." + Count2(b, capped) + "." + Count2(c, capped) + "." + Count2(d, capped);
}

// The six three-digit counts at offset (plus those at a second offset) as a finish-count text.
std::string FormatFinishCounts(std::string_view um, std::size_t first, std::size_t second) {
  // Offset 0 means no second block (the jump record passes it). The fourth to sixth counts merge
  // into the last field, so 002,001,000,003,001,000 gives " 2. 1. 0. 4".
  int n[6] = {};
  for (std::size_t at : {first, second}) {
    if (at == 0) continue;
    for (int k = 0; k < 6; ++k) n[k] += NumberOrZero(Cut(um, at + 3 * static_cast<std::size_t>(k), 3));
  }
  return CountsLine(n[0], n[1], n[2], n[3] + n[4] + n[5], true);
}


// Cuts by bytes through LeftBytes. It holds the fixed widths used here: 4 for a course in a
// best-time slot, 18 for an opponent, 45 for the owner line and 60 for best results.
std::string CutBytes(std::string_view text, std::size_t maxBytes) { return std::string(LeftBytes(text, maxBytes)); }

// The run's figures that the horse record keeps by surface and going, direction and jumps.
struct Figures {
  HorseProfile& p;
  // One run can change several lines. A turf run on good going at track code 11 changes both
  // turfGoodRecord and leftHandedRecord.
  void Apply(const HorseRun& r, bool add) {
    auto change = [&](std::string& line) {
      line = add ? AddFinishToRecordLine(line, r.finish) : RemoveFinishFromRecordLine(line, r.finish);
    };
    // A going outside these four letters, such as the blank given to an unrun race, changes no
    // surface-and-going line.
    const bool good = r.going == J("良") || r.going == J("稍");
    const bool heavy = r.going == J("重") || r.going == J("不");
    if (r.surface == J("芝") && good) change(p.turfGoodRecord);
    if (r.surface == J("芝") && heavy) change(p.turfHeavyRecord);
    if (r.surface == J("ダ") && good) change(p.dirtGoodRecord);
    if (r.surface == J("ダ") && heavy) change(p.dirtHeavyRecord);
    const int track = NumberOrZero(r.trackCode);
    if ((track >= 11 && track <= 16) || track == 23) change(p.leftHandedRecord);
    if ((track >= 17 && track <= 22) || track == 24) change(p.rightHandedRecord);
    if (Jump(r.surface)) change(p.jumpRecord);
  }
};

// A run after the request's day, on the same flat or jump side as the request, whose class amount
// ClassEarningsAsOf takes back out.
struct LaterRun {
  long long amount = 0;
  int year = 0;
  std::string kind;
};

bool In(std::string_view v, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// c is the record's class earnings and s the sum of the class amounts of every loaded run, later
// runs included. When half of s is below c, each later amount is subtracted whole. Otherwise each
// later amount is halved or kept by its year, race kind and the horse's age that year (g), and the
// result is then doubled in as-of mode. For example, c=1000 and s=1500 give 750 < 1000, so later
// amounts come off whole. The result never drops below 0.
long long ClassEarningsAsOf(long long c, long long s, const std::vector<LaterRun>& later, int birthYear, bool asOf,
                            const HorseRun* run1) {
  if (s / 2 < c) {
    for (const LaterRun& r : later) c -= r.amount;
  } else {
    for (const LaterRun& r : later) {
      const int g = r.year - birthYear;
      const bool half = (r.year <= 2006 && !In(r.kind, {"13", "18", "23"})) || In(r.kind, {"11", "12", "21", "22"}) ||
                        (In(r.kind, {"13", "18", "23"}) && g == 3) || (In(r.kind, {"14", "19", "24"}) && g == 4);
      c -= half ? r.amount / 2 : r.amount;
    }
    // run1 null gives year 0, so keep is false and the earnings double.
    if (asOf) {
      const int y1 = run1 ? NumberOrZero(Cut(run1->raceDate, 0, 4)) : 0;
      const std::string k1 = run1 ? run1->raceKindCode : std::string();
      const int g1 = y1 - birthYear;
      const bool keep = y1 >= 2006 && ((In(k1, {"13", "18", "23"}) && g1 >= 4) || (In(k1, {"14", "19", "24"}) && g1 >= 5));
      if (!keep) c *= 2;
    }
  }
  return std::max(c, 0LL);
}

// The best results text of the kept runs.
std::string BestResults(const std::vector<HorseRun>& runs) {
  auto label = [](const HorseRun& r) {
    const std::string name = RemoveFullWidthBlanks(r.raceShortName);
    const std::string cls = ClassDisplayText(r.classText);
    return name.empty() ? cls : name + J("（") + cls + J("）");
  };
  auto graded = [](std::string_view cls) {
    return In(cls, {J("ＧⅠ"), J("ＧⅡ"), J("ＧⅢ"), J("ＪⅠ"), J("ＪⅡ"), J("ＪⅢ")});
  };
  const HorseRun* win = nullptr;
  for (const HorseRun& r : runs) {  // newest first: a tie keeps the newer run
    if (r.finish == "01" && (!win || ClassRank(r.classText) > ClassRank(win->classText))) win = &r;
  }
  const int winRank = win ? ClassRank(win->classText) : 0;
  const HorseRun* place = nullptr;
  for (const HorseRun& r : runs) {
    const int f = NumberOrZero(r.finish);
    // Fourth and fifth places count as placings only in the GI class. A placing of equal rank to
    // another is replaced only by a better finish.
    const bool placed = (f >= 1 && f <= 3) || (f >= 1 && f <= 5 && r.classText == J("ＧⅠ"));
    if (!placed || ClassRank(r.classText) <= winRank) continue;
    if (!place || ClassRank(r.classText) > ClassRank(place->classText) ||
        (ClassRank(r.classText) == ClassRank(place->classText) && f < NumberOrZero(place->finish)))
      place = &r;
  }
  std::string text;
  if (win) text = label(*win) + J(graded(win->classText) ? "優勝" : "勝ち");
  if (place) {
    const std::string p = label(*place) + SmallFullWidth(NumberOrZero(place->finish), place->finish) + J("着");
    text = text.empty() ? p : text + J("　") + p;
  } else if (win) {
    const HorseRun* second = nullptr;
    for (const HorseRun& r : runs) {
      if (&r == win || r.finish != "01") continue;
      if (!second || ClassRank(r.classText) > ClassRank(second->classText)) second = &r;
    }
    if (second && (ClassRank(second->classText) > 1000 || ClassRank(second->classText) >= winRank))
      text += J("　") + label(*second) + J(graded(second->classText) ? "優勝" : "勝ち");
  }
  return CutBytes(text, 60);
}

// The number of a date text; 0 when it is not one.
long long DateNumber(std::string_view date) { return ParseInt(date).value_or(0); }

}  // namespace

// Returns 0 for any surface other than 0 or 1, for a column outside 1..kDistanceColumns, and for
// dirt's trailing columns.
int DistanceColumnMetres(int surface, int column) {
  if (surface < 0 || surface > 1 || column < 1 || column > kDistanceColumns) return 0;
  return kColumns[surface][column];
}

// Gives the column before the first of the six shown. On turf, band 3 starts at 5 and shows
// columns 6 to 11 (1800 to 3200 m). On dirt, band 3 shows columns 4 to 9 (1600 to 2300 m). Any
// band other than 1 or 3 starts at 3 on turf and 1 on dirt.
int DistanceStartColumn(int surface, int band) {
  if (surface == 0) return band == 1 ? 0 : band == 3 ? 5 : 3;
  return band == 1 ? 0 : band == 3 ? 3 : 1;
}

// Three named classes rank 1 to 3. A text containing "00" ranks by its first three characters read
// as a number, so one starting "160" ranks 160. The eight listed texts rank 1000 to 1007 in list
// order, and anything else ranks 0.
int ClassRank(std::string_view c) {
  if (c == J("未勝")) return 1;
  if (c == J("未出")) return 2;
  if (c == J("新馬")) return 3;
  if (c.find("00") != std::string_view::npos) return NumberOrZero(Cut(c, 0, 3));
  static const char* const kRanks[] = {"ＯＰ", "重賞", "ＪⅢ", "ＪⅡ", "ＪⅠ", "ＧⅢ", "ＧⅡ", "ＧⅠ"};
  for (int k = 0; k < 8; ++k) {
    if (c == J(kRanks[k])) return 1000 + k;
  }
  return 0;
}

// Rounds to tenths of a percent. For example, 3 of 7 gives 428.57+0.5, floored to 429, shown as
// "42.9". One of 200 gives 5, shown as "0.5". With fewer than one start it gives "0", and results
// clamp at "100".
std::string Top2RateText(double topTwo, double starts) {
  if (starts < 1) return "0";
  const long long p = static_cast<long long>(std::floor(topTwo / starts * 1000 + 0.5));
  if (p >= 1000) return "100";
  if (p <= 0) return "0";
  if (p < 10) return "0." + std::to_string(p);
  const std::string d = std::to_string(p);
  return d.substr(0, d.size() - 1) + "." + d.substr(d.size() - 1);
}

// Out-of-range input gives an empty text. The counts were already capped at 99 when they were
// collected.
std::string FormatDistanceRecord(const HorseStats& s, int surface, int column) {
  if (surface < 0 || surface > 1 || column < 1 || column > kDistanceColumns) return {};
  const auto& r = s.distanceRecord[static_cast<std::size_t>(surface)][static_cast<std::size_t>(column)];
  return CountsLine(r[0], r[1], r[2], r[3], true);
}

// Slots 1..kBestTimeSlots are kept fastest first, each as a 4-byte course, then the 4-character
// time, then the going. A run goes before the first empty or slower slot. On an equal time, turf
// prefers the higher going code and dirt the lower.
void OfferBestTime(HorseStats& s, int surface, int column, const HorseRun& run) {
  auto& slots = s.bestTimes[static_cast<std::size_t>(surface)][static_cast<std::size_t>(column)];
  // A zero or non-numeric time, such as the "0000" of a cleared run, never enters a slot.
  const int t = NumberOrZero(run.time);
  if (t <= 0) return;
  const int going = GoingCode(run.going);
  auto courseOf = [](const std::string& slot) { return slot.substr(0, std::min<std::size_t>(4, slot.size())); };
  auto timeOf = [](const std::string& slot) { return NumberOrZero(Cut(slot, 4, 4)); };
  auto goingOf = [](const std::string& slot) { return static_cast<int>(GoingCode(Cut(slot, 8, 2))); };
  int place = 0;
  for (int j = 1; j <= kBestTimeSlots; ++j) {
    const std::string& slot = slots[static_cast<std::size_t>(j)];
    if (slot.empty() || timeOf(slot) > t ||
        (timeOf(slot) == t && (surface == 0 ? going > goingOf(slot) : going < goingOf(slot)))) {
      place = j;
      break;
    }
  }
  if (place == 0) return;
  // Padding before the cut keeps the course exactly 4 bytes, so timeOf and goingOf can read fixed
  // offsets 4 and 8.
  const std::string course = CutBytes(run.courseName + "    ", 4);
  // This keeps a course in one slot at most. If the course already holds a faster slot, the run is
  // dropped. If it holds a slower one, that slot is removed and the slots below it move up before
  // the insert.
  for (int j = 1; j <= kBestTimeSlots; ++j) {
    if (slots[static_cast<std::size_t>(j)].empty() || courseOf(slots[static_cast<std::size_t>(j)]) != course) continue;
    if (j < place) return;
    for (int k = j; k < kBestTimeSlots; ++k) slots[static_cast<std::size_t>(k)] = slots[static_cast<std::size_t>(k + 1)];
    slots[kBestTimeSlots].clear();
    break;
  }
  // Slots from place down shift one step, so the last one falls off.
  for (int k = kBestTimeSlots; k > place; --k) slots[static_cast<std::size_t>(k)] = slots[static_cast<std::size_t>(k - 1)];
  slots[static_cast<std::size_t>(place)] = course + run.time + run.going;
}

// Negative weeks clamp to 0. More than 7 weeks raises months to at least 2, which LoadHorsePane's
// months > 1 test marks as a long rest.
RestSpan RestSpanOf(std::string_view from, std::string_view to) {
  const RestInterval r = ComputeRestInterval(from, to);
  RestSpan s{r.months, std::max(r.weeks, 0), r.extraDays};
  if (s.weeks > 7 && s.months < 2) s.months = 2;
  return s;
}

// Blanks the result fields with fixed-width placeholders so the run shows as a race still to run.
// Its empty finish keeps it out of the distance counts, and its zero time keeps it out of best
// times.
void ClearRunResult(HorseRun& r) {
  r.finish.clear();
  r.arrival.clear();
  r.cornerPassing.clear();
  r.racePaceClass.clear();
  r.runPaceClass.clear();
  r.margin = "  ";
  r.time = "0000";
  r.last3F = "000";
  r.earlyPace200 = "0000";
  r.corners = std::string(8, ' ');
  r.runningStyle = J("　");
  r.opponentName = NineFullWidthBlanks();
  r.winPayout = r.placePayout = 0;
}

// Returns false when there is no race record, when the data kind is "9" or "0", when the horse id
// is not all digits of the id width, or when the runner is not found. It also returns false for
// horse number 0 on a race dated today or earlier, unless the kind is "B". dataKind and parts of r
// may already be set on failure, and callers drop r. details gates the payout and odds lookups.
bool LoadHorseRun(std::string_view key, std::string_view horseId, HorseRun& r, std::string& dataKind,
                  std::string_view horseNumber, bool details) {
  StoredRun run = FindRunRace(key);
  if (run.race.empty()) return false;
  const std::string& race = run.race;
  dataKind = std::string(Read(race, RA.dataKind));
  if (dataKind == "9" || dataKind == "0") return false;
  r.raceKey = std::string(key);
  r.raceDate = std::string(Read(key, layout::RaceKey.date));
  r.courseCode = std::string(Read(key, layout::RaceKey.course));
  r.courseName = CourseCodeName(r.courseCode);
  r.raceNumber = std::string(Read(key, layout::RaceKey.raceNumber));
  r.weekdayName = WeekdayCodeName(Read(race, RA.weekday));
  r.raceShortName = std::string(Read(race, RA.shortName3));
  r.gradeCode = std::string(Read(race, RA.grade));
  r.raceKindCode = std::string(Read(race, RA.raceKind));
  const std::string_view condition = Read(race, RA.youngestCondition);
  r.classText = GradeClassText(condition, r.gradeCode, r.courseCode);
  r.distance = NumberOrZero(Read(race, RA.distance));
  r.trackCode = std::string(Read(race, RA.track));
  const int track = NumberOrZero(r.trackCode);
  r.surface = SurfaceOfTrack(track);
  r.registered = std::string(Read(race, RA.registered));
  r.runners = std::string(Read(race, RA.starters));
  // A starter count of "00" falls back to the registered count.
  if (r.runners == "00") r.runners = r.registered;
  const int going = RaceGoingCode(race);
  // Going codes 1 to 4 become a letter, and any other code becomes a full-width blank.
  r.going = going >= 1 && going <= 4 ? GoingLetter(going) : J("　");
  const std::string_view laps = Read(race, RA.lapText);
  r.racePaceClass = RacePaceClassText(r.distance, laps);
  if (r.racePaceClass == J("不明")) r.racePaceClass.clear();
  r.cornerPassing = PassingOrder(race);

  if (!IsDigitField(horseId, SE.horseId.width)) return false;
  if (!FindRunRunner(run, horseId, horseNumber)) return false;
  const std::string& s = run.runner;
  r.horseNumber = std::string(Read(s, SE.horseNumber));
  const int number = NumberOrZero(r.horseNumber);
  if (number == 0 && dataKind != "B" && DateNumber(r.raceDate) <= DateNumber(Core.TodayDate)) return false;
  r.weightAndJockey = WeightText(Read(s, SE.weightCarried)) + JockeyShortName(Read(s, SE.jockeyShortName));
  r.blinker = std::string(Read(s, SE.blinker));
  r.bodyWeight = std::string(Read(s, SE.bodyWeight));
  if (r.bodyWeight == "000") r.bodyWeight = "   ";
  r.arrival = std::string(Read(s, SE.arrival));
  const std::string_view place = Read(s, SE.place);
  // A zero place is replaced by the mark of the runner's abnormality code, and an arrival of zero
  // then takes that finish.
  r.finish = NumberOrZero(place) == 0 ? AbnormalMark(Read(s, SE.abnormality)) : std::string(place);
  if (NumberOrZero(r.arrival) == 0) r.arrival = r.finish;
  const int f = NumberOrZero(r.finish);
  // The payout record is read only for a top-three finish. The place payout is looked up for
  // finishes 1 to 3 and the win payout only for 1, each matched by the combination text equal to
  // the horse number.
  if (details && f >= 1 && f <= 3) {
    std::string hrPath;
    const std::int64_t hrAt = FindPayoutRecord(key, hrPath);
    if (hrAt >= 0) {
      const std::string hr = ReadFileBytes(hrPath, hrAt, kPayoutRecordLength);
      auto payout = [&](const Field& list) {
        for (std::size_t k = 0; k < list.count; ++k) {
          if (Read(hr, list.At(k, layout::HRSingleEntry.combination)) == r.horseNumber)
            return NumberOrZero(Read(hr, list.At(k, layout::HRSingleEntry.payout)));
        }
        return 0;
      };
      if (f == 1) r.winPayout = payout(HR.win);
      r.placePayout = payout(HR.place);
    }
  }
  r.time = std::string(Read(s, SE.time));
  r.corners = BlankCornerZeros(Read(s, SE.corners));
  r.runningStyle = RunningStyleFromCorners(r.corners, r.runners);
  r.popularity = std::string(Read(s, SE.popularity));
  // A popularity of "00" on a numbered runner is filled from the win odds.
  if (details && r.popularity == "00" && number != 0) {
    std::string odds;
    r.popularity = RunnerWinOdds(key, number, odds);
  }
  const std::string prize(Read(s, SE.prize));
  r.classAmount = NumberOrZero(EarningsClassAmount(key, r.surface, r.raceKindCode, r.gradeCode, condition, r.finish,
                                                   "0", prize));
  r.prize = static_cast<long long>(NumberOrZero(prize)) + NumberOrZero(Read(s, SE.addedPrize));
  r.last3F = std::string(Read(s, SE.last3f));
  // "999" becomes "000", so last is 0 and earlyPace200 stays empty.
  if (r.last3F == "999") r.last3F = "000";
  r.opponentName = CutBytes(ToHalfWidth(Read(s, SE.opponentName)), 18);
  r.margin = MarginText(Read(s, SE.timeDifference));
  const int last = NumberOrZero(r.last3F);
  r.earlyPace200 = last > 0 ? EarlyPace(r.time, last, r.distance, Jump(r.surface)) : std::string();
  r.runPaceClass = OwnPaceText(r.cornerPassing, r.horseNumber, r.racePaceClass, r.distance, laps, last);
  return true;
}

// An empty name gives empty data, and a record not found gives data with found false. Latest mode
// (showLatest 1) keeps the record's figures as they are and counts every run. Otherwise figures
// are moved back to ctx.raceDate.
HorsePaneData LoadHorsePane(const HorsePane& horse, const PaneLoadContext& ctx, const std::function<void()>& pump) {
  HorsePaneData d;
  if (horse.name.empty()) return d;
  HorseProfile& p = d.profile;
  std::string path;
  const std::int64_t at = FindHorseRecord(horse.name, horse.horseId, path);
  if (at < 0) return d;  // the pane says the horse is not in the store
  const std::string um = ReadFileBytes(path, at, kHorseRecordLength);
  p.found = true;
  const bool latest = ctx.showLatest == 1;
  p.retired = std::string(Read(um, UM.retired));
  const std::string year(Cut(horse.horseId, 0, 4));
  const std::string_view monthDay = Cut(Read(um, UM.birthDate), 4, 4);
  p.birthDateText = year + "/" + std::string(Cut(monthDay, 0, 2)) + "/" + std::string(Cut(monthDay, 2, 2));
  const std::string_view region = Read(um, UM.trainerRegion);
  p.regionText = region == "1" ? J("美浦") : region == "2" ? J("栗東") : region == "3" ? J("地方") : region == "4" ? J("外国") : J("厩舎");
  p.recordTrainerCode = std::string(Read(um, UM.trainerCode));
  p.recordTrainerShortName = std::string(Read(um, UM.trainerShortName));
  p.birthYear = NumberOrZero(year);  // a year that is no number reads 0 and never throws
  // Age is measured from today's year in latest mode, otherwise from the year of the request's
  // race date.
  const int age = (latest ? Core.TodayYear : NumberOrZero(Cut(ctx.raceDate, 0, 4))) - p.birthYear;
  const std::string_view sex = Read(um, UM.sex);
  p.ageSexText = FullWidthCount(age) + J("歳") +
                 (sex == "1" ? J("牡") : sex == "2" ? J("牝") : sex == "3" ? J("ｾﾝ") : std::string());
  const std::string symbol = CorrectedSymbol(Read(um, UM.horseSymbol), p.regionText == J("地方"));
  // The pane's own symbol code wins only outside latest mode and when it is not empty.
  std::string marks = OriginMarkText(!latest && !horse.symbolCode.empty() ? std::string_view(horse.symbolCode) : symbol);
  p.ageSexText += marks.empty() ? std::string(" ") : marks;
  p.coatName = CoatColourName(Read(um, UM.coat));
  p.sireNo = std::string(Read(um, UM.sireNo));
  p.sireName = std::string(Read(um, UM.sireName));
  p.damNo = std::string(Read(um, UM.damNo));
  p.damName = std::string(Read(um, UM.damName));
  p.damSireName = std::string(Read(um, UM.damSireName));
  const std::string_view invited = Read(um, UM.invitedRegion);
  // A local region takes the invited region's name unless that field is three full-width blanks. A
  // foreign region takes the country abbreviation.
  if (p.regionText == J("地方") && Cut(invited, 0, 6) != J("　　　")) p.regionText = TrimFixedName(Cut(invited, 0, 6));
  else if (p.regionText == J("外国")) p.regionText = CountryAbbrev(Cut(invited, 0, 8));
  p.breederName = ToHalfWidth(RemoveFullWidthBlanks(Read(um, UM.breederName)));
  p.ownerName = ToHalfWidth(RemoveFullWidthBlanks(Read(um, UM.ownerName)));
  p.totalPrize = static_cast<long long>(NumberOrZero(Read(um, UM.flatPrize))) + NumberOrZero(Read(um, UM.jumpPrize)) +
                 NumberOrZero(Read(um, UM.flatAdded)) + NumberOrZero(Read(um, UM.jumpAdded));
  p.classEarnings = NumberOrZero(Read(um, Jump(ctx.surface) ? UM.jumpEarnings : UM.flatEarnings));
  // The offset of the k-th element of a field, which is what FormatFinishCounts reads from.
  auto off = [](const Field& f, std::size_t k = 0) { return f.At(k).offset; };
  p.turfGoodRecord = FormatFinishCounts(um, off(UM.turfGoingCounts, 0), off(UM.turfGoingCounts, 1));
  p.turfHeavyRecord = FormatFinishCounts(um, off(UM.turfGoingCounts, 2), off(UM.turfGoingCounts, 3));
  p.dirtGoodRecord = FormatFinishCounts(um, off(UM.dirtGoingCounts, 0), off(UM.dirtGoingCounts, 1));
  p.dirtHeavyRecord = FormatFinishCounts(um, off(UM.dirtGoingCounts, 2), off(UM.dirtGoingCounts, 3));
  p.rightHandedRecord = FormatFinishCounts(um, off(UM.turfRightCounts), off(UM.dirtRightCounts));
  p.leftHandedRecord = FormatFinishCounts(um, off(UM.turfLeftCounts), off(UM.dirtLeftCounts));
  p.jumpRecord = FormatFinishCounts(um, off(UM.jumpCounts), 0);
  int overall[6] = {};
  for (std::size_t k = 0; k < 6; ++k) overall[k] = NumberOrZero(Read(um, UM.overallCounts.At(k)));
  d.startsForRate = overall[0] + overall[1] + overall[2] + overall[3] + overall[4] + overall[5];
  d.topTwoForRate = overall[0] + overall[1];
  p.allRecord = CountsLine(overall[0], overall[1], overall[2], overall[3] + overall[4] + overall[5], false);

  // The next start's number. Each remove() lowers it again.
  d.startNumber = static_cast<int>(std::lround(d.startsForRate)) + 1;
  const long long request = DateNumber(ctx.raceDate);
  const bool requestJump = Jump(ctx.surface);
  long long sum = 0;
  std::vector<LaterRun> later;
  Figures figures{p};
  // Takes a counted run back out of the record's lines, rate counts and start number. Only
  // JRA-course runs also leave the surface and direction figures, and the prize never goes below
  // 0.
  auto remove = [&](const HorseRun& r) {
    if (NoStart(r.finish)) return;
    p.allRecord = RemoveFinishFromRecordLine(p.allRecord, r.finish);
    d.startsForRate -= 1;
    if (r.finish == "01" || r.finish == "02") d.topTwoForRate -= 1;
    if (JraCourse(r.courseCode)) figures.Apply(r, false);
    p.totalPrize = std::max(0LL, p.totalPrize - r.prize);
    d.startNumber -= 1;
  };
  auto remember = [&](const HorseRun& r) {
    if (Jump(r.surface) == requestJump) later.push_back({r.classAmount, NumberOrZero(Cut(r.raceDate, 0, 4)), r.raceKindCode});
  };

  const std::vector<TRaceIndexEntry> entries = HorseRuns(horse.horseId);
  // Iterating from the back yields the runs newest first. The walk stops at kMaxHorseRuns kept
  // runs, and runs that fail to load do not count toward that limit. pump is called before each
  // run.
  for (auto e = entries.rbegin(); e != entries.rend() && d.RunCount() < kMaxHorseRuns; ++e) {
    if (pump) pump();
    HorseRun r;
    std::string kind;
    // A run after the request's day is read for the figures alone: no payouts, no odds.
    const bool later = !latest && DateNumber(Read(e->RaceKey(), layout::RaceKey.date)) > request;
    if (!LoadHorseRun(e->RaceKey(), horse.horseId, r, kind, e->HorseNumber(), !later)) continue;
    // sum includes later runs as well, matching what ClassEarningsAsOf compares against.
    sum += r.classAmount;
    const long long date = DateNumber(r.raceDate);
    if (later) {  // a later run: out of the figures again
      if (Final(kind)) {
        remove(r);
        remember(r);
      }
      continue;
    }
    const bool first = d.runs.empty();
    // Starting runs up to the request's day, or every run in latest mode, go into the index
    // counts. Only those off JRA courses are also added to the figures and the total prize here.
    if (latest || date < request) {
      if (!NoStart(r.finish)) {
        if (!JraCourse(r.courseCode)) {
          figures.Apply(r, true);
          p.totalPrize += r.prize;
        }
        const int f = NumberOrZero(r.finish);
        (f == 1 ? p.indexFirsts : f == 2 ? p.indexSeconds : f == 3 ? p.indexThirds : p.indexOthers) += 1;
        p.indexStarts += 1;
      }
    }
    // For the first kept run, a single-character kind from "1" to "5" has its result cleared and
    // raises currentRaceFlag.
    if (first) {
      if (kind >= "1" && kind <= "5" && kind.size() == 1) {
        ClearRunResult(r);
        p.currentRaceFlag = 1;
      }
      if (latest && !r.raceDate.empty() && kind == "6" && !NoStart(r.finish)) {
        // A quick result the horse record does not count yet (local and foreign runs were
        // counted above already).
        p.allRecord = AddFinishToRecordLine(p.allRecord, r.finish);
        d.startsForRate += 1;
        if (r.finish == "01" || r.finish == "02") d.topTwoForRate += 1;
        if (JraCourse(r.courseCode)) {
          figures.Apply(r, true);
          p.totalPrize += r.prize;
        }
        if (Jump(r.surface) == requestJump) p.classEarnings += r.classAmount;
      }
    }
    // The request's own race is taken out of the figures when final, then shown blank with no
    // going and no result.
    if (!latest && date == request) {  // the request's own race
      if (Final(kind)) {
        remove(r);
        remember(r);
      }
      r.going = J("　");
      ClearRunResult(r);
      p.currentRaceFlag = 1;
    }
    d.runs.push_back(std::move(r));
  }

  p.classEarnings = ClassEarningsAsOf(p.classEarnings, sum, later, p.birthYear, !latest, d.Run(1));
  // This is the record's starts minus the starts counted from the index. When it is negative, the
  // index is used instead. For example, 5 record starts against 7 index starts gives -2, so the
  // counts and rate come from the index counts and the prize from the sum of the kept runs.
  p.missingRuns = static_cast<int>(d.startsForRate) - p.indexStarts;
  if (p.missingRuns < 0) {
    d.startsForRate = p.indexStarts;
    d.topTwoForRate = p.indexFirsts + p.indexSeconds;
    p.allRecord = CountsLine(p.indexFirsts, p.indexSeconds, p.indexThirds, p.indexOthers, false);
    p.totalPrize = 0;
    for (const HorseRun& r : d.runs) p.totalPrize += r.prize;
  }
  p.top2RateText = Top2RateText(d.topTwoForRate, d.startsForRate);
  p.bestResultText = BestResults(d.runs);

  int fresh[4] = {};
  // The rest before each run is measured from the next older run that Ran. With none, it is 901.
  // Over a month's span gives 900, otherwise the weeks. Runs after a 900 rest fill the fresh
  // record: finishes 1 to 3 in their own field and all others in the fourth.
  for (std::size_t i = 0; i < d.runs.size(); ++i) {
    HorseRun& r = d.runs[i];
    const auto prev = std::find_if(d.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, d.runs.end(),
                                   [](const HorseRun& o) { return Ran(o.finish); });
    if (prev == d.runs.end()) {
      r.restWeeks = 901;
    } else {
      const RestSpan span = RestSpanOf(prev->raceDate, r.raceDate);
      r.restWeeks = span.months > 1 ? 900 : span.weeks;
    }
    if (Ran(r.finish) && r.restWeeks == 900) {
      const int f = NumberOrZero(r.finish);
      fresh[f >= 1 && f <= 3 ? f - 1 : 3] += 1;
    }
  }
  p.freshRecord = CountsLine(fresh[0], fresh[1], fresh[2], fresh[3], false);

  // Only turf and dirt runs whose distance exactly matches a column count. A 1700 m dirt run lands
  // in dirt column 5, while a 1700 m turf run lands nowhere.
  for (const HorseRun& r : d.runs) {
    const int surface = r.surface == J("芝") ? 0 : r.surface == J("ダ") ? 1 : -1;
    if (surface < 0 || r.distance == 0) continue;
    for (int col = 1; col <= kDistanceColumns; ++col) {
      if (kColumns[surface][col] != r.distance) continue;
      auto& counts = d.stats.distanceRecord[static_cast<std::size_t>(surface)][static_cast<std::size_t>(col)];
      const int f = NumberOrZero(r.finish);
      // Counts stop at 99. Best times are offered whatever the finish, and OfferBestTime itself
      // rejects zero times.
      if (f >= 1) {
        int& n = counts[static_cast<std::size_t>(f <= 3 ? f - 1 : 3)];
        n = std::min(n + 1, 99);
      }
      OfferBestTime(d.stats, surface, col, r);
    }
  }
  return d;
}

HorseProfileTexts ProfileTextsOf(const HorsePane& horse, const HorsePaneData& pane, std::uint8_t showLatest) {
  HorseProfileTexts t;
  const HorseProfile& p = pane.profile;
  t.name = RemoveFullWidthBlanks(horse.name);
  if (!p.found) {
    if (!horse.name.empty()) t.ageSex = J("（データなし）");
    return t;
  }
  t.ageSex = p.ageSexText;
  // Drops the last two digits, so 12345 gives "123", and anything under 100 gives "0".
  auto man = [](long long amount) {
    const std::string d = std::to_string(amount);
    return d.size() > 2 ? d.substr(0, d.size() - 2) : std::string("0");
  };
  // The total in 10,000 yen with one decimal, rounded by its last digit.
  const long long tenths = (p.totalPrize + 5) / 10;
  // With a total of 12345, tenths is 1235, shown as "123.5".
  t.prize = J("賞金 ") + man(p.classEarnings) + J("万（") + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
            J("万）") + J("　") + p.coatName;
  t.sire = J("父") + ToHalfWidth(TrimFixedName(p.sireName));
  t.dam = J("母") + ToHalfWidth(TrimFixedName(p.damName)) + J("（母父") + ToHalfWidth(TrimFixedName(p.damSireName)) +
          J("）  生産 ") + p.breederName;
  // "Retired" appears only in latest mode, for a record flag of "1" and an age text without the
  // local mark.
  if (showLatest == 1 && p.retired == "1" && p.ageSexText.find(J("［地］")) == std::string::npos) t.retired = J("引退");
  t.region = p.regionText;
  // The pane's trainer name is used only when showLatest is 0 and the name is not empty; otherwise
  // the record's name is used.
  t.trainer = showLatest == 0 && !horse.trainerShortName.empty() ? horse.trainerShortName : p.recordTrainerShortName;
  t.trainer = TrimFullWidthRight(t.trainer);
  t.owner = CutBytes(J("馬主 ") + p.ownerName, 45);
  t.turfGood = J("芝良") + p.turfGoodRecord;
  t.turfHeavy = J("芝重") + p.turfHeavyRecord;
  t.dirtGood = J("ダ良") + p.dirtGoodRecord;
  t.dirtHeavy = J("ダ重") + p.dirtHeavyRecord;
  t.right = J("右回") + p.rightHandedRecord;
  t.left = J("左回") + p.leftHandedRecord;
  t.all = J("全") + p.allRecord;
  t.rate = J("連対率 ") + p.top2RateText + "%";
  t.jump = J("障害") + p.jumpRecord;
  // Reads allRecord at the fixed offsets CountsLine writes: two characters at 0, 3 and 6, and
  // three at 9. For example, " 3. 1. 0.12" gives 16 starts and 3 wins.
  int starts = 0, wins = 0;
  for (int k = 0; k < 4; ++k) {
    const int n = NumberOrZero(Cut(p.allRecord, static_cast<std::size_t>(3 * k), k == 3 ? 3 : 2));
    starts += n;
    if (k == 0) wins = n;
  }
  t.career = FullWidthCount(starts) + J("戦") + FullWidthCount(wins) + J("勝");
  t.best = p.bestResultText;
  return t;
}

std::array<DistanceColumnTexts, 6> DistanceTableOf(const HorsePaneData& pane, int surfaceBand, int distanceBand) {
  std::array<DistanceColumnTexts, 6> out{};
  if (!pane.profile.found) return out;
  // surfaceBand 1 means dirt, and every other value falls back to turf.
  const int s = surfaceBand == 1 ? 1 : 0;
  const int start = DistanceStartColumn(s, distanceBand);
  for (int i = 1; i <= 6; ++i) {
    const int k = start + i;
    DistanceColumnTexts& c = out[static_cast<std::size_t>(i - 1)];
    const int metres = DistanceColumnMetres(s, k);
    // Columns with no metres, dirt's trailing ones, stay empty texts.
    if (metres == 0) continue;
    c.distance = J(s == 0 ? "芝" : "ダ") + std::to_string(metres) + "m";
    c.record = FormatDistanceRecord(pane.stats, s, k);
    for (int j = 1; j <= kBestTimeSlots; ++j) {
      const std::string& slot = pane.stats.bestTimes[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
      // A filled slot is shown with the course initial and the time split. For example, time
      // "1345" becomes "1.34.5", followed by the going.
      if (slot.size() < 8) continue;
      c.times[static_cast<std::size_t>(j - 1)] = CourseNameInitial(slot.substr(0, 4)) + slot.substr(4, 1) + "." +
                                                  slot.substr(5, 2) + "." + slot.substr(7, 1) + slot.substr(8);
    }
  }
  return out;
}

}  // namespace zk
