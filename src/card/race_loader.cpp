/*
 * Loads the current race of the day into the shared Card state. LoadRace takes the race record, a
 * final record or a special-registration record when CardKindAtLoad is 3, and fills the header
 * through LoadHeader. For each row it fills the runner from its runner record or its nominee
 * entry, finds the horse record, fills record fields, walks past runs and finishes the row with
 * FinishRow. Going, user prediction, odds, training and styles follow. The order matters because
 * the helpers pass values through shared fields: RecordStartCount and RecordTopTwoCount hold only
 * the current row's counts, and RunnerTrainerBases must be set before RunnerFromHorseRecord reads
 * it.
 */
#include "card/race_loader.h"

#include "card/run_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "card/card_hooks.h"
#include "card/card_lookups.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/expected_runners.h"
#include "card/odds.h"
#include "card/past_runs.h"
#include "card/prediction_services.h"
#include "card/record_lines.h"
#include "card/run_fields.h"
#include "card/runner_texts.h"
#include "card/running_styles.h"
#include "card/training.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

using layout::CH;
using layout::RA;
using layout::SE;
using layout::TK;
using layout::TKNomineeEntry;
using layout::UM;

// Reads a short name two bytes at a time up to max bytes, ending at a full-width blank.
std::string NameUpToBlank(std::string_view field, std::size_t max) {
  // The field is read in two-byte steps, so an odd trailing byte is dropped. With max 8, at most
  // four characters are taken.
  const std::string& blank = J("　");
  std::string name;
  for (std::size_t at = 0; at + 2 <= std::min(field.size(), max); at += 2) {
    const std::string_view ch = field.substr(at, 2);
    if (ch == blank) break;
    name.append(ch);
  }
  return name;
}

// The race name: two bytes at a time from the field, ending before two full-width blanks.
std::string RaceNameOf(std::string_view field) {
  const std::string& blank = J("　");
  std::string name;
  for (std::size_t at = 0; at + 2 <= field.size(); at += 2) {
    // Only two blanks in a row end the name, so single blanks between words stay. A lone blank in
    // the last two bytes is appended, because the second check needs four bytes.
    if (field.substr(at, 2) == blank && at + 4 <= field.size() && field.substr(at + 2, 2) == blank) break;
    name.append(field.substr(at, 2));
  }
  return name;
}

std::string GradeText(std::string_view grade) {
  // Any other letter, including a blank, gives an empty grade text.
  static const char* const kGrades[][2] = {{"A", "[ＧⅠ]"}, {"B", "[ＧⅡ]"}, {"C", "[ＧⅢ]"}, {"D", "[重賞]"},
                                           {"F", "[JGⅠ]"}, {"G", "[JGⅡ]"}, {"H", "[JGⅢ]"}};
  for (const auto& g : kGrades) {
    if (grade == g[0]) return J(g[1]);
  }
  return {};
}

const std::string& SurfaceOfTrack(int track) {
  // Track codes above 50 give 障, 23 and 24 give ダ, and every other code, including 0 from an
  // unreadable field, gives 芝.
  if (track > 50) return J("障");
  if (track == 23 || track == 24) return J("ダ");
  return J("芝");
}

std::string TurnOf(std::string_view course, std::string_view date, int track, bool turf) {
  std::string turn = J("右");
  const std::string& name = CourseCodeName(course);
  // The date is compared as yyyymmdd text, so text order matches date order and Niigata turns left
  // only from the cutoff day on.
  if (name == J("東京") || name == J("中京") || (name == J("新潟") && date >= "20010714")) turn = J("左");
  // Only turf at these three racecourses gets a suffix: 直線 for track 10, 内 for the listed codes
  // and 外 for any other code.
  if (turf && (name == J("京都") || name == J("新潟") || name == J("阪神"))) {
    if (track == 10) return J("直線");
    if (track == 11 || track == 14 || track == 15 || track == 17 || track == 20 || track == 21) return turn + J("・内");
    return turn + J("・外");
  }
  return turn;
}

// Digits without up to two leading zeros ("034" → "34", "000" → "0").
std::string RunningCount(std::string_view edition) {
  std::string t(edition);
  // The size check always leaves at least one character, so "5" and "" pass through unchanged.
  for (int i = 0; i < 2 && t.size() > 1 && t[0] == '0'; ++i) t.erase(0, 1);
  return t;
}

// An empty code, which LoadRace passes when the trainer lookup fails, falls through to 厩舎 like any
// unknown code.
std::string Affiliation(std::string_view code) {
  if (code == "1") return J("美浦");
  if (code == "2") return J("栗東");
  if (code == "3") return J("地方");
  if (code == "4") return J("外国");
  return J("厩舎");
}

// A count of the record line: two characters, "99" above 99 unless uncapped.
std::string CountText(int n, bool capped) {
  // 150 gives "99" when capped but "150" uncapped, so the uncapped fourth count can be wider than
  // two characters. One-digit values get a leading space.
  if (capped) n = std::min(n, 99);
  std::string t = std::to_string(n);
  if (t.size() < 2) t.insert(0, " ");
  return t;
}

// Past-run finishes that are empty, 消 or 除 count as runs never started. Only data kinds 7, A and B
// change the record counts.
bool NoStart(std::string_view finish) { return finish.empty() || finish == J("消") || finish == J("除"); }
bool Counted(std::string_view kind) { return kind == "7" || kind == "A" || kind == "B"; }

// The past-run walk of one runner with a horse record (rows' counters set from the record).
void WalkPastRuns(int row) {
  // Reads RecordStartCount, so it must run right after RunnerFromHorseRecord has set that field
  // for this row.
  CardState& c = Card;
  const std::string id = c.RunnerHorseIds[row];
  const std::vector<TRaceIndexEntry> entries = HorseRuns(id);
  const int starts = static_cast<int>(std::lround(c.RecordStartCount));
  // Without a race index (or with an empty one) the card shows no past runs.
  if (entries.empty()) {
    // With no index, the shown count is the record's starts, limited to 0..5.
    c.PastRunCount[row] = static_cast<std::uint8_t>(std::clamp(starts, 0, 5));
    return;
  }
  const int n = static_cast<int>(entries.size());
  // An entry: its race key and the horse number it was indexed with.
  auto entry = [&](int am) {
    // am counts back from the end of the vector: am 1 is the last entry and am n the first.
    return std::string_view(entries[static_cast<std::size_t>(n - am)].Bytes, TRaceIndexEntry::kSize);
  };
  auto read = [&](int slot, int am) {
    c.ClearPastRun(row, slot);
    return ReadPastRun(row, slot, entry(am), id);
  };
  // Runs on or after the race day are read for the counts alone: of a later day the horse's runner
  // record, of the race's own day (whose runners every row reads) the day's runners, once.
  auto readForCounts = [&](int am) {
    c.ClearPastRun(row, 1);
    // The last flag is true when the entry falls on the race's own date.
    return ReadPastRun(row, 1, entry(am), id, entry(am).substr(0, 8) == std::string_view(c.RaceDate));
  };
  auto runArgs = [&](int slot) {
    return std::tuple(std::string_view(c.PastRunCourseCodes[row][slot]), std::string_view(c.PastRunFinishes[row][slot]),
                      std::string_view(c.PastRunGoings[row][slot]), std::string_view(c.PastRunSurfaces[row][slot]),
                      std::string_view(c.PastRunTrackCodes[row][slot]));
  };
  // Removed runs keep their class earnings only when their flat or jump kind matches this race's.
  const bool jumpRace = c.RaceSurface == J("障");

  // Walk 1: runs on or after the race date come out of the counts.
  int am = 1;
  // runs starts at the index size and loses one for each entry read as not started. Walk 3
  // compares it with the record's start count.
  int runs = n;
  // pending counts started runs among the first walk's entries beyond the record's start count,
  // that is runs the record could not hold yet. Walk 2 adds that many back.
  int pending = 0;
  std::vector<RemovedRun> removed;
  std::string newestDate, newestType;
  while (am <= n) {
    // Stops at the first entry dated before the race, comparing the key's first 8 bytes as
    // yyyymmdd text.
    if (entry(am).substr(0, 8) < std::string_view(c.RaceDate)) break;
    PumpWait();
    // removed gets one element per walked entry, zero unless set below, so element l-1 in walk 2
    // belongs to entry l.
    removed.push_back({});
    const bool ok = readForCounts(am);
    // The newest entry's type and date feed the age rule of ClassEarningsAsOfRace.
    if (am == 1) {
      newestType = c.PastRunRaceTypes[row][1];
      newestDate = c.PastRunDates[row][1];
    }
    if (ok && Counted(c.PastRunDataKinds[row][1])) {
      const auto [course, finish, going, surface, track] = runArgs(1);
      RemoveRunFromRecords(row, course, finish, c.PastRunPrizeTotal, going, surface, track);
      if ((surface == J("障")) == jumpRace) {
        removed.back() = {NumberOrZero(c.PastRunClassEarnings), NumberOrZero(Cut(c.PastRunDates[row][1], 0, 4)),
                          c.PastRunRaceTypes[row][1]};
      }
      if (!NoStart(finish) && am > starts) ++pending;
    }
    ++am;
    if (NoStart(c.PastRunFinishes[row][1])) --runs;
    c.ClearPastRun(row, 1);
  }

  // Walk 2: runs the horse record did not hold yet go back into the counts (never into the
  // class earnings).
  for (int l = 1; pending > 0 && l <= static_cast<int>(removed.size()); ++l) {
    if (readForCounts(l) && Counted(c.PastRunDataKinds[row][1])) {
      // Class earnings are saved and restored around AddRunToRecords, so the re-added run changes
      // only the counts.
      const std::string earnings = c.RunnerClassEarnings[row];
      const auto [course, finish, going, surface, track] = runArgs(1);
      AddRunToRecords(row, course, finish, c.PastRunPrizeTotal, c.PastRunClassEarnings, going, surface, track);
      c.RunnerClassEarnings[row] = earnings;
      // A re-added run no longer lowers the class earnings.
      removed[static_cast<std::size_t>(l - 1)].amount = 0;
      --pending;
    }
    c.ClearPastRun(row, 1);
  }

  c.RunnerClassEarnings[row] = std::to_string(ClassEarningsAsOfRace(NumberOrZero(c.RunnerClassEarnings[row]), removed,
                                                                    c.RunnerBirthYears[row], newestDate, newestType));

  // Walk 3: the five newest runs before the race.
  c.PastRunCount[row] = 0;
  for (int slot = 1; slot <= kPastRunSlots; ++slot) {
    if (am > n) {
      // When the index runs out, the starts it lacks fill the remaining slots. For example, with
      // 10 starts and 7 indexed runs all started, reaching slot 4 gives 10-7=3, clamped to 6-4=2.
      c.PastRunCount[row] = static_cast<std::uint8_t>(std::clamp(starts - runs, 0, 6 - slot));
      break;
    }
    bool ok = false;
    // Unreadable entries are skipped until one loads or the index ends. If the last try fails, the
    // slot is left cleared.
    do {
      PumpWait();
      ok = read(slot, am);
      // Only the newest pre-race run of data kind 6 is added into the record counts.
      if (ok && slot == 1 && c.PastRunDataKinds[row][1] == "6") {
        const auto [course, finish, going, surface, track] = runArgs(1);
        AddRunToRecords(row, course, finish, c.PastRunPrizeTotal, c.PastRunClassEarnings, going, surface, track);
      }
      if (!ok) c.ClearPastRun(row, slot);
      ++am;
      if (NoStart(c.PastRunFinishes[row][slot])) --runs;
    } while (!ok && am <= n);
  }
}

// Rest interval, top-two rate and the body-weight range of good runs of a row.
void FinishRow(int row) {
  CardState& c = Card;
  // 初出走 stays when no slot has a numbered finish or 止/失.
  c.RunnerRestTexts[row] = J("初出走");
  c.RestMonths[row] = 0;
  c.RestWeeks[row] = 0;
  for (int slot = 1; slot <= kPastRunSlots; ++slot) {
    if (c.PastRunCourseNames[row][slot].empty()) continue;
    const std::string& finish = c.PastRunFinishes[row][slot];
    if (!(NumberOrZero(finish) > 0 || finish == J("止") || finish == J("失"))) continue;
    const RestInterval rest = ComputeRestInterval(c.PastRunDates[row][slot], c.RaceDate);
    // Leftover days over 22 round up to the next month. The loop breaks at the first qualifying
    // slot, the newest run.
    int months = rest.months + (rest.extraDays > 22 ? 1 : 0);
    if (months < 2) {
      // Example: from day 1 to day 19 of the same month, weeks is (19-1+3)/7-1=2, giving 中２週.
      // Under one week gives 連闘 with months stored as -1.
      if (rest.weeks < 1) {
        c.RunnerRestTexts[row] = J("連闘");
        months = -1;
      } else {
        c.RunnerRestTexts[row] = J("中") + ToFullWidth(std::to_string(rest.weeks)) + J("週");
      }
    } else {
      c.RunnerRestTexts[row] = ToFullWidth(std::to_string(months)) + J("ヶ月");
      // Example: from day 20 of month 1 to day 5 of month 5, ComputeRestInterval gives 3 months
      // and 16 extra days, shown as ３ヶ月半.
      if (rest.extraDays >= 8 && rest.extraDays <= 22) c.RunnerRestTexts[row] += J("半");
    }
    c.RestMonths[row] = months;
    c.RestWeeks[row] = rest.weeks;
    break;
  }
  // The rate is kept in tenths of a percent. 3 of 7 gives 428.57, rounded to 429, shown as "42.9".
  // 5 gives "0.5", 0 gives "0" and 1000 gives "100".
  const int v =
      c.RecordStartCount > 0 ? static_cast<int>(std::lround(c.RecordTopTwoCount / c.RecordStartCount * 1000)) : 0;
  std::string rate = std::to_string(v);
  if (v == 1000) {
    rate = "100";
  } else if (v >= 10) {
    rate = rate.substr(0, rate.size() - 1) + "." + rate.back();
  } else if (v >= 1) {
    rate = "0." + rate;
  }
  c.TopTwoRateText[row] = rate;
  int low = 0, high = 0;
  for (int slot = 1; slot <= kPastRunSlots; ++slot) {
    if (c.PastRunCourseNames[row][slot].empty()) continue;
    const int arrival = NumberOrZero(c.PastRunArrivals[row][slot]);
    const int weight = NumberOrZero(c.PastRunBodyWeights[row][slot]);
    // Only first and second arrivals with a positive body weight count. A low of 0 means no weight
    // has been seen yet.
    if ((arrival != 1 && arrival != 2) || weight <= 0) continue;
    low = low == 0 ? weight : std::min(low, weight);
    high = std::max(high, weight);
  }
  c.TopTwoBodyWeightMin[row] = low;
  c.TopTwoBodyWeightMax[row] = high;
}

// The fields of the runner's horse record.
void RunnerFromHorseRecord(int row, std::string_view sexCode) {
  CardState& c = Card;
  const std::string_view u =
      Cut(c.RunnerHorseRecords, static_cast<std::size_t>(c.RunnerHorseRecordOffsets[row]), kHorseRecordLength);
  c.RunnerBirthYears[row] = NumberOrZero(Read(u, UM.birthYear));
  // The age is taken against the race year. Ages under 10 get full-width digits.
  const int age = NumberOrZero(c.RaceYear) - c.RunnerBirthYears[row];
  const std::string ageText = age < 10 ? ToFullWidth(std::to_string(age)) : std::to_string(age);
  std::string sex = J("　");
  if (sexCode == "1") sex = J("牡");
  if (sexCode == "2") sex = J("牝");
  if (sexCode == "3") sex = J("ｾﾝ");
  c.RunnerSexAge[row] = sex + ageText;
  c.RunnerSireIds[row] = Read(u, UM.sireNo);
  c.SireNames[row] = Read(u, UM.sireName);
  // RunnerTrainerBases must already hold LoadRace's affiliation text here, and it is replaced
  // below for local and foreign horses.
  const bool local = c.RunnerTrainerBases[row] == J("地方");
  c.HorseSymbolCode[row] = CorrectedSymbol(Read(u, UM.horseSymbol), local);
  const std::string& marks = OriginMarkText(c.HorseSymbolCode[row]);
  // The mark text is split into three 6-byte pieces.
  c.OriginMark1[row] = Cut(marks, 0, 6);
  c.OriginMark2[row] = Cut(marks, 6, 6);
  c.OriginMark3[row] = Cut(marks, 12, 6);
  if (local) {
    // The region replaces 地方 only when its first 6 bytes hold a name before a blank.
    const std::string region = NameUpToBlank(Cut(Read(u, UM.invitedRegion), 0, 6), 6);
    if (!region.empty()) c.RunnerTrainerBases[row] = region;
  } else if (c.RunnerTrainerBases[row] == J("外国") || c.OriginMark1[row] == J("［外］")) {
    c.RunnerTrainerBases[row] = CountryAbbrev(Cut(Read(u, UM.invitedRegion), 0, 8));
  }
  std::string owner;
  const std::string_view ownerField = Read(u, UM.ownerName);
  // Steps by lead-byte width so double-byte characters are never split, dropping full-width blanks
  // and middle dots.
  for (std::size_t at = 0; at < ownerField.size();) {
    const std::size_t width = IsLeadByte(static_cast<unsigned char>(ownerField[at])) ? 2 : 1;
    const std::string_view ch = ownerField.substr(at, width);
    if (ch != J("　") && ch != J("・")) owner.append(ch);
    at += width;
  }
  // Converted to half width first, so the 12-byte cut keeps more characters.
  c.RunnerOwnerNames[row] = LeftBytes(ToHalfWidth(owner), 12);
  c.RunnerClassEarnings[row] =
      std::to_string(NumberOrZero(Read(u, NumberOrZero(c.RaceTrackCode) < 51 ? UM.flatEarnings : UM.jumpEarnings)));
  c.RunnerTotalPrize[row] =
      std::to_string(static_cast<long long>(NumberOrZero(Read(u, UM.flatPrize))) + NumberOrZero(Read(u, UM.jumpPrize)) +
                     NumberOrZero(Read(u, UM.flatAdded)) + NumberOrZero(Read(u, UM.jumpAdded)));
  RecordLinesFromHorseRecord(row);
  int counts[6];
  for (std::size_t i = 0; i < 6; ++i) counts[i] = NumberOrZero(Read(u, UM.overallCounts.At(i)));
  // The first three counts are capped at 99. The fourth sums counts 3 to 5 uncapped.
  c.RunnerRecordAll[row] = CountText(counts[0], true) + "." + CountText(counts[1], true) + "." +
                           CountText(counts[2], true) + "." + CountText(counts[3] + counts[4] + counts[5], false);
  // These shared totals must be set before WalkPastRuns and FinishRow read them for this row.
  c.RecordStartCount = counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5];
  c.RecordTopTwoCount = counts[0] + counts[1];
  WalkPastRuns(row);
}

void RunnerWithoutHorseRecord(int row) {
  CardState& c = Card;
  // -1 tells later code that the row has no horse record.
  c.RunnerHorseRecordOffsets[row] = -1;
  c.RunnerSexAge[row].clear();
  c.SireNames[row].clear();
  c.OriginMark2[row].clear();
  c.OriginMark3[row].clear();
  c.RunnerOwnerNames[row].clear();
  c.RunnerBirthYears[row] = 0;
  c.HorseSymbolCode[row] = "00";
  c.OriginMark1[row] = J("［？］");
  c.RunnerClassEarnings[row] = "0";
  c.RunnerTotalPrize[row] = "0";
  for (auto* line :
       {&c.RunnerRecordTurfGood, &c.RunnerRecordTurfHeavy, &c.RunnerRecordDirtGood, &c.RunnerRecordDirtHeavy,
        &c.RunnerRecordRightTurn, &c.RunnerRecordLeftTurn, &c.RunnerRecordJump, &c.RunnerRecordAll}) {
    (*line)[row] = std::string(kEmptyFinishCounts);
  }
  c.PastRunCount[row] = 3;
  // Zeroed counts make FinishRow's rate "0" for this row, instead of the previous row's values.
  c.RecordStartCount = 0;
  c.RecordTopTwoCount = 0;
}

void LoadHeader(std::string_view r, bool projected) {
  CardState& c = Card;
  c.RaceDataKind = Read(r, RA.dataKind);
  c.RaceNumberText = Read(r, RA.raceNumber);
  c.RaceNumber = NumberOrZero(c.RaceNumberText);
  c.RaceDate = Read(r, RA.date);
  c.RaceYear = Read(r, RA.year);
  c.RaceKey = Read(r, RA.raceKey);
  // A projected card has no start time, so zeros fill both the numbers and the text.
  if (projected) {
    c.RaceStartHour = 0;
    c.RaceStartMinute = 0;
    c.RaceStartTime = J("００００");
  } else {
    const std::string_view t = Read(r, RA.startTime);
    c.RaceStartHour = static_cast<std::uint8_t>(NumberOrZero(Cut(t, 0, 2)));
    c.RaceStartMinute = static_cast<std::uint8_t>(NumberOrZero(Cut(t, 2, 2)));
    c.RaceStartTime = ToFullWidth(t);
  }
  c.RaceWeekday = WeekdayCodeName(Read(r, RA.weekday));
  c.RaceRunningCount = RunningCount(Read(r, RA.edition));
  const std::string_view grade = Read(r, RA.grade);
  c.RaceGradeText = GradeText(grade);
  // Projected records read these fields at the TK layout's positions, while date, number, course
  // and name keep the RA positions.
  const std::string_view condition = Read(r, projected ? TK.youngestCondition : RA.youngestCondition);
  const std::string_view type = Read(r, projected ? TK.raceKind : RA.raceKind);
  c.RaceDistance = NumberOrZero(Read(r, projected ? TK.distance : RA.distance));
  c.RaceKindCode = type;
  c.RaceSymbolCode = Read(r, projected ? TK.raceSymbol : RA.raceSymbol);
  c.RaceCourseCode = Read(r, RA.course);
  c.RaceClassText = GradeClassText(condition, grade, c.RaceCourseCode);
  c.CurrentRaceCondition = RaceConditionText(type, c.RaceSymbolCode, Read(r, projected ? TK.weightRule : RA.weightRule),
                                             condition, c.RaceCourseCode);
  c.RaceCourseName = CourseCodeName(c.RaceCourseCode);
  const std::string_view nameField = Read(r, RA.raceName);
  // A name field starting with a full-width blank counts as unnamed. The short name then becomes
  // the racecourse name plus the full-width race number and "R".
  if (nameField.substr(0, 2) != J("　")) {
    c.RaceName = RaceNameOf(nameField);
    c.RaceShortName = AbbreviateRaceName(c.RaceName);
  } else {
    c.RaceName.clear();
    c.RaceShortName = c.RaceCourseName + ToFullWidth(std::to_string(c.RaceNumber)) + "R";
  }
  c.RaceName3 = RaceShortName3(r, projected);
  c.RaceTrackCode = Read(r, projected ? TK.track : RA.track);
  const int track = NumberOrZero(c.RaceTrackCode);
  c.RaceSurface = SurfaceOfTrack(track);
  c.RaceTurn = TurnOf(c.RaceCourseCode, c.RaceDate, track, c.RaceSurface == J("芝"));
  CourseRecordTexts records;
  c.CourseRecordFound = CourseRecord(c.RaceDate, c.RaceCourseCode, c.RaceTrackCode, c.RaceDistance, type,
                                     CourseRecordMode::kCard, records);
  // Only slots 1 to 3 are written.
  c.CourseRecordTexts[1] = records.header;
  c.CourseRecordTexts[2] = records.latest;
  c.CourseRecordTexts[3] = records.time;
  // Cleared first so a projected card shows zero prizes. Places use indices 1..5.
  c.RacePrizes.fill(0);
  c.RacePrizesWithAdded.fill(0);
  if (!projected) {
    for (std::size_t place = 0; place < 5; ++place) {
      const int before = NumberOrZero(Read(r, RA.prizesBefore.At(place)));
      // The earlier-announced value wins when nonzero, otherwise the current one is used. The same
      // applies to added money.
      const int prize = before != 0 ? before : NumberOrZero(Read(r, RA.prizes.At(place)));
      c.RacePrizes[place + 1] = prize;
      c.RacePrizesWithAdded[place + 1] = prize;
      // Added money exists only for the first three places.
      if (place < 3) {
        const int addedBefore = NumberOrZero(Read(r, RA.addedMoneyBefore.At(place)));
        c.RacePrizesWithAdded[place + 1] +=
            addedBefore != 0 ? addedBefore : NumberOrZero(Read(r, RA.addedMoney.At(place)));
      }
    }
  }
}

// A runner of a final card from its runner record.
void RunnerFromRunnerRecord(int row, std::string_view s, bool& oddsFromRunners) {
  CardState& c = Card;
  c.RunnerNames[row] = Read(s, SE.horseName);
  c.RunnerHorseIds[row] = Read(s, SE.horseId);
  const std::string_view number = Read(s, SE.horseNumber);
  // A horse number of "00" or blanks marks the whole card as not final.
  if (number == "00" || number == "  ") c.CardNotFinal[0] = 1;
  c.RunnerJockeyNames[row] = NameUpToBlank(Read(s, SE.jockeyShortName), 8);
  if (c.RunnerJockeyNames[row].empty()) c.RunnerJockeyNames[row] = J("(未定)");
  c.RunnerJockeyCodes[row] = Read(s, SE.jockeyCode);
  c.RunnerWeights[row] = CarriedWeightDisplay(Read(s, SE.weightCarried));
  c.RunnerBlinkers[row] = Read(s, SE.blinker);
  c.RunnerTrainerNames[row] = NameUpToBlank(Read(s, SE.trainerShortName), 8);
  c.RunnerTrainerCodes[row] = Read(s, SE.trainerCode);
  const std::string_view abnormal = Read(s, SE.abnormality);
  c.ScratchCode[row] =
      abnormal == "1" || abnormal == "2" || abnormal == "3" ? static_cast<std::uint8_t>(abnormal[0] - '0') : 0;
  c.PreviousJockeyNames[row] = NameUpToBlank(Read(s, SE.jockeyShortNameBefore), 8);
  c.PreviousJockeyCodes[row] = Read(s, SE.jockeyCodeBefore);
  // "00000" means no earlier jockey, so it never counts as a change.
  c.JockeyChanged[row] =
      c.PreviousJockeyCodes[row] != "00000" && c.PreviousJockeyCodes[row] != c.RunnerJockeyCodes[row];
  c.PreviousWeights[row] = CarriedWeightDisplay(Read(s, SE.weightCarriedBefore));
  const std::string_view weight = Read(s, SE.bodyWeight);
  c.BodyWeightText[row] = BodyWeightDisplay(Read(s, SE.bodyWeightAndChange));
  // One runner with a real weight is enough. Otherwise LoadRace clears every row's body-weight
  // text after the loop.
  if (weight != "000" && weight != "999" && weight != "   ") c.WeightsKnown = 1;
  const std::string_view kind = c.RaceDataKind;
  if (kind >= "3" && kind <= "7") {
    const int f = NumberOrZero(Read(s, SE.place));
    // With no place, "--" is shown, except for kinds 3 and 4, whose cleared text stays empty.
    if (f != 0) {
      c.FinishPositionText[row] = FinishPositionDisplay(Read(s, SE.place));
      c.FinishKnown = 1;
    } else if (kind != "3" && kind != "4") {
      c.FinishPositionText[row] = "--";
    }
    // Only kind 7 carries result odds. The flag makes LoadRace rank popularity from them.
    if (kind == "7") {
      const std::string_view raw = Read(s, SE.winOdds);
      c.WinOddsText[row] = ResultOddsText(raw);
      c.WinOddsRaw[row] = raw == "0000" ? std::string("----") : std::string(raw);
      oddsFromRunners = true;
    }
  }
}

// Popularity from the win odds of the runner records: equal odds share the better rank.
void PopularityFromOdds() {
  CardState& c = Card;
  std::vector<long long> values;
  for (int row = 1; row <= c.RunnerCount; ++row) {
    const bool none = c.WinOddsText[row] == "----" || c.WinOddsText[row] == " 0.0";
    // The sentinel 100000 sorts after any real odds and shows as "--".
    values.push_back(none ? 100000 : NumberOrZero(c.WinOddsRaw[row]));
  }
  std::vector<long long> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  for (int row = 1; row <= c.RunnerCount; ++row) {
    const long long v = values[static_cast<std::size_t>(row - 1)];
    // lower_bound gives tied odds the same, better rank: odds 25, 25 and 40 get ranks 1, 1 and 3.
    const int rank = static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin()) + 1;
    c.PopularityText[row] = v == 100000 ? std::string("--")
                            : rank < 10 ? ToFullWidth(std::to_string(rank))
                                        : std::to_string(rank);
  }
}

}  // namespace

bool FindHorseRecordOfRunner(std::string_view horseId, std::string_view name, bool keep, std::string& record) {
  record.clear();
  // Only a 10-digit id is looked up. Anything else fails at once with an empty record.
  if (!IsDigitField(horseId, 10)) return false;
  const std::string& held = Card.RunnerHorseRecords;
  // Records already held for the day are searched before the file lookup.
  for (std::size_t at = 0; at + kHorseRecordLength <= held.size(); at += kHorseRecordLength) {
    if (Read(std::string_view(held).substr(at, kHorseRecordLength), UM.horseId) == horseId) {
      record = held.substr(at, kHorseRecordLength);
      return true;
    }
  }
  std::string path;
  const std::int64_t at = FindHorseRecord(name, horseId, path);
  if (at < 0) return false;
  record = ReadFileBytes(path, at, kHorseRecordLength);
  // A short read counts as not found, so a partial record is never kept.
  if (record.size() != kHorseRecordLength) return false;
  // Appending keeps RunnerHorseRecordsLength equal to the held size.
  if (keep) {
    Card.RunnerHorseRecords += record;
    Card.RunnerHorseRecordsLength = static_cast<int>(Card.RunnerHorseRecords.size());
  }
  return true;
}

int HorseRecordPlace(std::string_view horseId, std::string_view name) {
  std::string record;
  // Keeps the record, then finds its offset among the held records. A record that was already held
  // is found in the same way.
  if (!FindHorseRecordOfRunner(horseId, name, true, record)) return -1;
  const std::string& held = Card.RunnerHorseRecords;
  for (std::size_t at = 0; at + kHorseRecordLength <= held.size(); at += kHorseRecordLength) {
    if (Read(std::string_view(held).substr(at, kHorseRecordLength), UM.horseId) == horseId) return static_cast<int>(at);
  }
  return -1;
}

int BracketOf(int row, int runners) {
  // Up to 8 runners, each row is its own bracket.
  if (runners <= 8) return std::clamp(row, 1, 8);
  const int each = runners / 8;
  const int single = 8 - runners % 8;  // brackets that take `each` runners; the rest take one more
  // Example with 10 runners: each is 1 and single is 6. Rows 1 to 6 get brackets 1 to 6, rows 7
  // and 8 get 7, and rows 9 and 10 get 8.
  if (row <= single * each) return (row - 1) / each + 1;
  return single + (row - single * each - 1) / (each + 1) + 1;
}

std::string ResultOddsText(std::string_view raw) {
  // raw holds four digits in tenths. A zero, or any length other than 4, gives "----".
  if (raw == "0000" || raw.size() != 4) return "----";
  if (raw == "9999") return "999-";
  // Under 100: "0123" gives "12.3", and "0053" gives "05.3", whose leading zero becomes a space, "
  // 5.3".
  if (raw[0] == '0') {
    std::string t = std::string(raw.substr(1, 2)) + "." + raw[3];
    if (t[0] == '0') t[0] = ' ';
    return t;
  }
  int whole = NumberOrZero(raw.substr(0, 3));
  // From 100 up, tenths are rounded half up: "1234" gives " 123" and "1235" gives " 124".
  if (raw[3] > '4') ++whole;
  return " " + std::to_string(whole);
}

std::string RaceShortName3(std::string_view record, bool projected) {
  std::string name3(Read(record, RA.shortName3));
  // The stored three-character name is used unless the card is projected and that field is all
  // blanks.
  if (!projected || name3 != J("　　　")) return name3;
  const std::string_view field = Read(record, RA.raceName);
  const std::string name = field.substr(0, 2) != J("　") ? RaceNameOf(field) : std::string();
  if (name.starts_with(J("セントウルステークス"))) return J("トウル");
  if (name.starts_with(J("京都大賞典"))) return J("京大賞");
  // The abbreviation is cut to 6 bytes and padded with full-width blanks. A two-character
  // abbreviation gets one blank.
  std::string shortName(LeftBytes(AbbreviateRaceName(name), 6));
  while (shortName.size() + 2 <= 6) shortName += J("　");
  return shortName;
}

RestInterval ComputeRestInterval(std::string_view from, std::string_view to) {
  // A fixed calendar without leap days: weeks are counted only within the same or the next two
  // calendar months, whole months beyond them.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  auto length = [](int month) { return month >= 1 && month <= 12 ? kDays[month - 1] : 31; };
  RestInterval r;
  const int y1 = NumberOrZero(Cut(from, 0, 4)), m1 = NumberOrZero(Cut(from, 4, 2)), d1 = NumberOrZero(Cut(from, 6, 2));
  const int y2 = NumberOrZero(Cut(to, 0, 4)), m2 = NumberOrZero(Cut(to, 4, 2));
  int d2 = NumberOrZero(Cut(to, 6, 2));
  r.months = (y2 - y1) * 12 + m2 - m1;
  // A negative month difference, as from a zero year field, is wrapped by twelve.
  if (r.months < 0) r.months += 12;
  auto weeks = [&] { r.weeks = std::max(0, (d2 - d1 + 3) / 7 - 1); };
  // Example: day 25 of month 1 to day 10 of month 3 gives months 2, so d2 becomes 10+31+28=69,
  // then weeks is (69-25+3)/7-1=5 and months is reset to 0.
  if (r.months <= 2) {
    if (r.months >= 1) d2 += length(m1);
    // m1 % 12 + 1 is the month after m1, with December wrapping to January.
    if (r.months == 2) d2 += length(m1 % 12 + 1);
    r.months = 0;
    weeks();
  } else if (d2 < d1) {
    --r.months;
  }
  if (r.months > 1) {
    // A negative day difference borrows the length of the start month. For example, day 20 to day
    // 5 gives -15+31=16.
    r.extraDays = d2 - d1;
    if (r.extraDays < 0) r.extraDays += length(m1);
  }
  // Over seven weeks is reported as two months, while the weeks stay set. Example: day 1 of month
  // 1 to day 28 of month 3 gives 11 weeks, shown by FinishRow as ２ヶ月.
  if (r.weeks > 7) r.months = 2;
  return r;
}

long long ClassEarningsAsOfRace(long long recorded, const std::vector<RemovedRun>& removed, int birthYear,
                                std::string_view newestDate, std::string_view newestType) {
  const CardState& c = Card;
  long long e = recorded;
  // The age comes from today's year, not the race year.
  const int age = Core.TodayYear - birthYear;
  auto isType = [](std::string_view t, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), t) != set.end();
  };
  const bool summerRule =
      age >= 5 || (age == 4 && (Core.TodayMonth >= 7 || (NumberOrZero(Cut(newestDate, 0, 4)) == Core.TodayYear &&
                                                         isType(newestType, {"13", "18", "23"}))));
  if (summerRule) {
    for (const RemovedRun& r : removed) {
      // Under this rule, removed runs of the listed type codes, or of any code but 13, 18 and 23
      // before the cutoff year, are subtracted at half their amount.
      const bool halve = (r.year <= 2006 && !isType(r.raceType, {"13", "18", "23"})) ||
                         isType(r.raceType, {"11", "12", "21", "22"}) ||
                         (isType(r.raceType, {"13", "18", "23"}) && r.year - birthYear == 3) ||
                         (isType(r.raceType, {"14", "19", "24"}) && r.year - birthYear == 4);
      e -= halve ? r.amount / 2 : r.amount;
    }
    const int ry = NumberOrZero(c.RaceYear);
    const int ra = ry - birthYear;
    // The remaining earnings are doubled, except for a race at or after the cutoff year whose kind
    // and age match the listed pairs.
    if (ry < 2006 || !((isType(c.RaceKindCode, {"13", "18", "23"}) && ra >= 4) ||
                       (isType(c.RaceKindCode, {"14", "19", "24"}) && ra >= 5))) {
      e *= 2;
    }
  } else {
    for (const RemovedRun& r : removed) e -= r.amount;
  }
  // Never returns below zero.
  return std::max(e, 0LL);
}

void LoadRace(int venue) {
  CardState& c = Card;
  const int course = c.CurrentCourseIndex;
  const int race = c.CurrentRaceIndex;
  const bool projected = c.CardKindAtLoad == 3;
  const std::string r(DayRaceRecord(course, race));
  // Without a race record, nothing is reset and no hook runs.
  if (r.empty()) return;
  CardHooks.RaceLoading();
  // The runners' past runs share race days: each store file is read once for the race, or
  // once for the caller's longer work when it holds a cache (a whole day predicted).
  std::optional<RecordFileCache> cache;
  // A cache is made here only when no caller holds one. The optional frees it when the function
  // returns.
  if (!RecordFileCache::Active()) cache.emplace();
  LoadHeader(r, projected);

  // Rows.
  c.RunnerEntryIndex.fill(0);
  c.RunnerStyleFit.fill(0);  // rated again with the race's pace verdict
  if (projected) {
    // The nominee count is clamped to the arrays' size.
    c.EntryCount = std::clamp(NumberOrZero(Read(r, TK.nomineeCount)), 0, kMaxEntries);
    for (int k = 1; k <= c.EntryCount; ++k) {
      c.NomineeHorseIds[k] = Read(r, TK.nominees.At(static_cast<std::size_t>(k - 1), TKNomineeEntry.horseId));
      c.NomineeNames[k] = Read(r, TK.nominees.At(static_cast<std::size_t>(k - 1), TKNomineeEntry.horseName));
    }
    c.RunnerCount = 0;
    // A negative record index falls back to the first block.
    const std::size_t block =
        static_cast<std::size_t>(std::max(RaceFileRecord(course, race), 0)) * kExpectedBlockLength;
    for (int place = 0; place < kMaxRunners; ++place) {
      const std::string_view name = Cut(
          c.ProjectedRunnerText, block + static_cast<std::size_t>(place) * kExpectedNameLength, kExpectedNameLength);
      // Names end at a short read or at a name starting with a full-width blank.
      if (name.size() < kExpectedNameLength || name.substr(0, 2) == J("　")) break;
      for (int k = 1; k <= c.EntryCount; ++k) {
        // Only names matching a nominee become rows, so unmatched names are skipped and
        // RunnerCount can be lower than the number of names.
        if (c.NomineeNames[k] == name) {
          c.RunnerEntryIndex[++c.RunnerCount] = k;
          break;
        }
      }
    }
  } else {
    c.RunnerCount = std::clamp(NumberOrZero(Read(r, RA.registered)), 0, kMaxRunners);
    for (int row = 1; row <= c.RunnerCount; ++row) c.RunnerEntryIndex[row] = row;
    c.EntryCount = c.RunnerCount;
    // With no runner record for the first row, the card shows no runners and the hook clears its
    // images.
    if (c.DayRunnerOffsets[course][race][1] < 0) {
      CallHook(CardHooks.ClearCardImages);
      c.RunnerCount = 0;
    }
  }

  c.FinishKnown = 0;
  c.WeightsKnown = 0;
  // Reset before the rows, since RunnerFromRunnerRecord and the projected branch only ever set
  // these flags.
  c.CardNotFinal[0] = 0;
  bool oddsFromRunners = false;
  for (int row = 1; row <= c.RunnerCount; ++row) {
    c.RunnerBrackets[row] = static_cast<std::uint8_t>(BracketOf(row, c.RunnerCount));
    c.FinishPositionText[row].clear();
    c.WinOddsRaw[row].clear();
    c.WinOddsText[row].clear();
    c.PopularityText[row].clear();
    std::string_view sexCode;
    std::string_view affiliationCode;
    std::string runnerRecord;
    if (projected) {
      const int entry = c.RunnerEntryIndex[row];
      auto field = [&](const Field& inner) {
        return Read(r, TK.nominees.At(static_cast<std::size_t>(entry - 1), inner));
      };
      c.RunnerNames[row] = c.NomineeNames[entry];
      c.RunnerHorseIds[row] = c.NomineeHorseIds[entry];
      // A projected card is never final. Its rows have no jockeys, so the jockey rates below get
      // empty codes.
      c.CardNotFinal[0] = 1;
      c.RunnerJockeyNames[row].clear();
      c.RunnerJockeyCodes[row].clear();
      c.RunnerWeights[row] = CarriedWeightDisplay(field(TKNomineeEntry.weightCarried));
      c.RunnerBlinkers[row] = "0";
      c.RunnerTrainerNames[row] = NameUpToBlank(field(TKNomineeEntry.trainerShortName), 8);
      c.RunnerTrainerCodes[row] = field(TKNomineeEntry.trainerCode);
      sexCode = field(TKNomineeEntry.sex);
      affiliationCode = field(TKNomineeEntry.trainerAffiliation);
      c.ScratchCode[row] = 0;
      c.JockeyChanged[row] = 0;
      c.PreviousJockeyNames[row].clear();
      c.PreviousJockeyCodes[row].clear();
      c.PreviousWeights[row].clear();
      c.BodyWeightText[row].clear();
    } else {
      runnerRecord =
          Cut(c.DayRunnerRecords, static_cast<std::size_t>(c.DayRunnerOffsets[course][race][row]), kRunnerRecordLength);
      RunnerFromRunnerRecord(row, runnerRecord, oddsFromRunners);
      sexCode = Read(runnerRecord, SE.sex);
      affiliationCode = Read(runnerRecord, SE.trainerAffiliation);
    }
    c.RunnerJockeyBases[row] =
        JockeyYearRates(c.RunnerJockeyCodes[row], c.RunnerJockeyWinRates[row], c.RunnerJockeyTop3Rates[row]);
    std::string affiliation(affiliationCode);
    // Affiliation "0" is looked up in the trainer record valid on the race date. A failed lookup
    // leaves it empty, which Affiliation shows as 厩舎.
    if (affiliation == "0") {
      std::string path;
      const std::int64_t at = FindTrainerRecord(c.RaceDate, c.RunnerTrainerCodes[row], path);
      affiliation = at >= 0 ? std::string(Read(ReadFileBytes(path, at, kTrainerRecordLength), CH.area)) : "";
    }
    c.RunnerTrainerBases[row] = Affiliation(affiliation);

    // The horse record: the day's records first, the bucket file once per race.
    c.RunnerHorseRecordOffsets[row] = -1;
    const std::string& id = c.RunnerHorseIds[row];
    for (std::size_t at = 0; at + kHorseRecordLength <= c.RunnerHorseRecords.size(); at += kHorseRecordLength) {
      if (Read(std::string_view(c.RunnerHorseRecords).substr(at, kHorseRecordLength), UM.horseId) == id) {
        c.RunnerHorseRecordOffsets[row] = static_cast<int>(at);
        break;
      }
    }
    // The file lookup runs only until the race is marked loaded. A later reload uses the held
    // records alone, so a horse missed once stays without a record.
    if (c.RunnerHorseRecordOffsets[row] < 0 && !c.RaceHorseRecordsLoaded[course][race]) {
      PumpWait();
      c.RunnerHorseRecordOffsets[row] = HorseRecordPlace(id, c.RunnerNames[row]);
    }
    if (row == c.RunnerCount) c.RaceHorseRecordsLoaded[course][race] = true;

    // Slots are cleared before the horse record, so a row without one keeps no past runs from a
    // previous race.
    for (int slot = 1; slot <= kPastRunSlots; ++slot) c.ClearPastRun(row, slot);
    if (c.RunnerHorseRecordOffsets[row] >= 0) {
      RunnerFromHorseRecord(row, sexCode);
    } else {
      RunnerWithoutHorseRecord(row);
    }
    // The style is rated after the past runs are read, and FinishRow runs last because it needs
    // both the slots and this row's record counts.
    c.RunnerBaseStyles[row] = StyleFromRecentRuns(row);
    FinishRow(row);
  }

  if (!c.WeightsKnown) {
    for (int row = 1; row <= c.RunnerCount; ++row) c.BodyWeightText[row].clear();
  }
  c.RacePaceText.clear();
  // Cleared up to kMaxRunners, so rows beyond the current runner count lose marks left by a larger
  // race.
  for (int row = 1; row <= kMaxRunners; ++row) {
    c.ProgramMarks[row].clear();
    c.TrainingMark[row].clear();
    c.BestRunNumber[row] = 0;
  }
  // User entries are cleared up to the larger of EntryCount and kMaxRunners, at most kMaxEntries.
  for (int e = 1; e <= std::min(std::max(c.EntryCount, kMaxRunners), kMaxEntries); ++e) {
    c.UserComments[e].clear();
    c.UserMarks[e].clear();
    c.DisregardFlags[e].fill(false);
  }
  c.UserPredictionLoaded = false;

  // Going: the racecourse's, or the one the race record announces.
  c.RaceGoing = GoingName(std::clamp<int>(c.CourseGoing[course], 1, 4));
  std::string chosen;
  if (venue > 0 && CardHooks.VenueGoing) {
    chosen = CardHooks.VenueGoing(venue, c.RaceSurface == J("ダ"));
    // 各Ｒ counts as no venue choice.
    if (chosen == J("各Ｒ")) chosen.clear();
  }
  bool announced = false;
  if (!projected) {
    const int code = RaceGoingCode(r);
    if (code != 0) c.RaceGoing = GoingName(code);
    announced = code != 0;
  }
  PumpWait();
  // The race's own going is kept before the venue's choice overrides it, and it is stored as
  // AnnouncedGoing only when a choice was made.
  const std::string racesOwn = c.RaceGoing;
  if (!chosen.empty()) c.RaceGoing = chosen;
  LoadUserPrediction(venue, !chosen.empty() || announced ? 1 : 0);
  if (!chosen.empty()) c.AnnouncedGoing = racesOwn;
  for (int row = 1; row <= c.RunnerCount; ++row) {
    const int best = c.BestRunNumber[row];
    // BestRunNumber is read after LoadUserPrediction. Values outside 1..kPastRunSlots give weight
    // 0.
    c.BestRunBodyWeight[row] = best < 1 || best > kPastRunSlots ? 0 : NumberOrZero(c.PastRunBodyWeights[row][best]);
  }
  LoadRaceOdds(venue);
  // Popularity is ranked here only when a kind-7 runner record supplied odds.
  if (oddsFromRunners) PopularityFromOdds();
  PumpWait();
  LoadCardTraining();
  // Both flags are reset so their data loads again for this race.
  c.HillTrainingLoaded = false;
  c.CommentsLoaded = false;
  ComputeRunnerStyles();
}

}  // namespace zk
