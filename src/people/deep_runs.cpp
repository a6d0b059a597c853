/*
 * Builds the run lists of the deep-statistics windows. BuildDeepList reads the subject's race
 * index from its end, keeps entries dated inside the period, and calls LoadDeepRun for each.
 * LoadDeepRun reads the race record, finds the subject's runner in the day's runner file through
 * FindRunner, and fills the run. It sets placeholders for races still to come, and for finished
 * races it fills result, payout and pace texts. Index entries with horse number "00" are resolved
 * by the subject's own rule, and for trainers, sires and mares successive occurrences are tried,
 * so one entry can give several runs. The period helpers turn the period box's item index into a
 * date range and a counting direction. RestIntervalClass classes the gap to a horse's previous run
 * from the horse's own index.
 */
#include "people/deep_runs.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "card/odds.h"
#include "card/prediction_services.h"
#include "card/run_fields.h"
#include "card/running_styles.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

using layout::HR;
using layout::HRPairEntry;
using layout::HRSingleEntry;
using layout::RA;
using layout::SE;
using layout::UM;

std::string YearText(int year) { return std::to_string(year); }

// A jockey's runner is always found by jockey code. The other kinds use the index entry's horse
// number when it is not "00".
bool ByNumber(DeepKind kind) { return kind != DeepKind::kJockey; }

// The n-th runner record of the race in the day's runner file that the subject's rule accepts.
std::string_view FindRunner(const DeepSubject& s, std::string_view file, std::string_view key,
                            std::string_view number, int occurrence, char dataKind) {
  // Runner records have a fixed length, and a partial record at the end is never looked at.
  // Deleted records and records of other races are skipped.
  const std::size_t length = SE.kLength;
  int matches = 0;
  for (std::size_t at = 0; at + length <= file.size(); at += length) {
    const std::string_view r(file.data() + at, length);
    if (IsDeletedRecord(r) || Read(r, SE.raceKey) != key) continue;
    switch (s.kind) {
      case DeepKind::kJockey: {
        // A jockey's record with horse number "00" is passed over unless the race's data kind is
        // 'B' or the race lies after today. Scanning then goes on to the next record of the same
        // jockey.
        if (Read(r, SE.jockeyCode) != s.code) continue;
        const bool accepted = Read(r, SE.horseNumber) != "00" || dataKind == 'B' || key.substr(0, 8) > Core.TodayDate;
        if (accepted) return r;
        continue;
      }
      case DeepKind::kTrainer:
        // With a known horse number, the record is matched on the number alone and the subject's
        // code is not compared.
        if (number != "00") {
          if (Read(r, SE.horseNumber) == number) return r;
        } else if (Read(r, SE.trainerCode) == s.code && ++matches == occurrence) {
          return r;
        }
        continue;
      case DeepKind::kSire:
      case DeepKind::kMare: {
        if (number != "00") {
          if (Read(r, SE.horseNumber) == number) return r;
          continue;
        }
        std::string path;
        // The horse record is looked up by the first two bytes of the name and by the horse id. A
        // runner whose horse record is missing is skipped and does not count as an occurrence.
        const std::int64_t horse = FindHorseRecord(Read(r, SE.horseName).substr(0, 2), Read(r, SE.horseId), path);
        if (horse < 0) continue;
        const Field parent = s.kind == DeepKind::kSire ? UM.sireNo : UM.damNo;
        if (ReadFileBytes(path, horse + static_cast<std::int64_t>(parent.offset), parent.width) == s.code &&
            ++matches == occurrence) {
          return r;
        }
        continue;
      }
    }
  }
  return {};
}

// The payout of the first of count entries of field whose combination holds the number.
int Payout(std::string_view hr, const Field& field, std::size_t count, bool pair, std::string_view number) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view entry = Read(hr, field.At(i));
    const Field& combination = pair ? HRPairEntry.combination : HRSingleEntry.combination;
    const Field& payout = pair ? HRPairEntry.payout : HRSingleEntry.payout;
    const std::string_view c = Read(entry, combination);
    // Pair entries match on either two-digit half. For example, number "05" matches "0305" and
    // "0507". A single entry must equal the number exactly.
    const bool match = pair ? (c.substr(0, 2) == number || c.substr(2, 2) == number) : c == number;
    // An empty number never matches, so a runner without a number gets 0.
    if (match && !number.empty()) return NumberOrZero(Read(entry, payout));
  }
  return 0;
}

// The bracket quinella whose combination holds the bracket as either digit.
int BracketPayout(std::string_view hr, std::string_view bracket) {
  for (std::size_t i = 0; i < HR.bracketQuinella.count; ++i) {
    const std::string_view entry = Read(hr, HR.bracketQuinella.At(i));
    const std::string_view c = Read(entry, HRSingleEntry.combination);
    // The bracket is one digit and matches either digit of the combination. For example, "3"
    // matches "13" and "35".
    if (bracket.size() == 1 && c.size() == 2 && (c[0] == bracket[0] || c[1] == bracket[0])) {
      return NumberOrZero(Read(entry, HRSingleEntry.payout));
    }
  }
  return 0;
}

std::string SurfaceOf(int track) {
  // Track codes 23 and 24 are dirt and codes above 50 are jumps. Note that code 52 counts as jumps
  // here but takes the dirt going in LoadDeepRun.
  if (track == 23 || track == 24) return J("ダ");
  if (track > 50) return J("障");
  return J("芝");
}

std::string GoingText(std::string_view code) {
  static const char* const kGoings[] = {"良", "稍", "重", "不"};
  // Codes '1' to '4' index the four going names; anything else gives a full-width blank.
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '4') return J(kGoings[code[0] - '1']);
  return J("　");
}

}  // namespace

bool DeepSubject::Retired() const {
  // Sires and mares are never retired. A person is retired only with a retired year and an
  // affiliation whose first four bytes (two CP932 characters) name one of the two JRA training
  // centres.
  if (kind == DeepKind::kSire || kind == DeepKind::kMare || retiredYear.empty()) return false;
  const std::string_view area = std::string_view(affiliation).substr(0, 4);
  return area == J("美浦") || area == J("栗東");
}

std::vector<std::string> DeepPeriodItems(const DeepSubject& s, int todayYear) {
  std::vector<std::string> items = {J("最近４週")};
  // Year items start two years back, because this year and last year are already covered by the
  // year-to-date items. For example, with today in 2024 and oldest year 2020, the items 2022, 2021
  // and 2020 take indices 6 to 8. A retired subject's years start at its retired year, at index 1.
  int start = todayYear - 2;
  if (s.Retired()) {
    start = NumberOrZero(s.retiredYear);
  } else {
    for (const char* item : {"最近１年", "最近２年", "最近３年", "今年度", "昨年度"}) items.push_back(J(item));
  }
  const auto oldest = ParseInt(s.oldestYear);
  // An empty or non-numeric oldest year gives no year items.
  if (s.oldestYear.empty() || !oldest) return items;
  for (int y = start; y >= *oldest; --y) items.push_back(YearText(y) + J("年度"));
  return items;
}

DeepPeriod DeepPeriodOf(int i, const DeepSubject& s, const std::string& today, int todayYear) {
  // "最近４週" is 28 days for every subject.
  if (i <= 0) return {DateBackDays(today, 28), "99999999"};
  int year = 0;
  if (s.Retired()) {
    // Index 1 is the retired year itself and each later index is one year older, matching the
    // items.
    year = NumberOrZero(s.retiredYear) + 1 - i;
  } else if (i <= 3) {
    // Indices 1 to 3 start at today's month and day 1 to 3 years back.
    return {YearText(todayYear - i) + today.substr(4, 4), "99999999"};
  } else if (i == 4) {
    return {YearText(todayYear) + "0000", today};
  } else {
    // Index 5 is last year and index 6 is two years back, matching the year items that follow the
    // five fixed ones.
    year = todayYear - (i - 4);
  }
  // A from-date of "YYYY0000" lies below every date of that year, because a run needs from < date.
  return {YearText(year) + "0000", year == todayYear ? today : YearText(year) + "1231"};
}

bool DeepListCountsBack(int i, const DeepSubject& s) {
  if (s.kind == DeepKind::kSire || s.kind == DeepKind::kMare) return i <= 3;
  // For a retired person only the four-week item counts back.
  return i == 0 || (i <= 3 && !s.Retired());
}

std::string DeepList::PeriodText() const {
  // With no entry taken, the label becomes the not-found message and PeriodText2 stays empty.
  if (oldestDate.empty()) return J("上記期間中の成績データが見つかりませんでした");
  auto date = [](const std::string& d) {
    return d.substr(0, 4) + J("年") + d.substr(4, 2) + J("月") + d.substr(6, 2) + J("日");
  };
  return date(oldestDate) + J("～") + date(newestDate);
}

std::string DeepList::PeriodText2() const { return oldestDate.empty() ? std::string() : J("上記条件"); }

DeepList BuildDeepList(const DeepSubject& s, const DeepPeriod& period, const std::function<void()>& pump) {
  DeepList list;
  std::string path;
  switch (s.kind) {
    case DeepKind::kJockey: path = JockeyRaceIndex(s.code); break;
    case DeepKind::kTrainer: path = TrainerRaceIndex(s.code); break;
    case DeepKind::kSire: path = SireRaceIndex(s.code); break;
    case DeepKind::kMare: path = DamRaceIndex(s.code); break;
  }
  // A code that is not what it must be names no file: the path is empty and nothing is read.
  if (path.empty()) return list;
  // The cache lives through every LoadDeepRun of the build, and the runner-file read there relies
  // on it.
  RecordFileCache cache;
  // Whole entries only: a torn entry at the end of the file is never read as one.
  const std::vector<TRaceIndexEntry> entries = ReadRaceIndexFile(path);
  // The newest entries come first. The loop stops when the list reaches kMaxDeepRuns.
  for (auto it = entries.rbegin(); it != entries.rend() && list.runs.size() < kMaxDeepRuns; ++it) {
    if (pump) pump();
    const std::string key(it->RaceKey());
    const std::string date = key.substr(0, 8);
    // Entries are met newest first, so the first one at or before the from-date ends the walk.
    // Entries after the to-date are passed over.
    if (date <= period.from) break;
    if (date > period.to) continue;
    // The dates are set for every entry taken, even when no run loads from it.
    if (list.newestDate.empty()) list.newestDate = date;
    list.oldestDate = date;
    const std::string number(it->HorseNumber());
    for (int occurrence = 1; list.runs.size() < kMaxDeepRuns; ++occurrence) {
      DeepRun run;
      if (!LoadDeepRun(s, key, number, occurrence, run)) break;
      list.runs.push_back(std::move(run));
      // Jockeys and numbered entries give at most one run. An unnumbered trainer, sire or mare
      // entry tries occurrence 1, 2 and so on until a load fails, taking each of the subject's
      // runners in that race.
      if (!ByNumber(s.kind) || number != "00") break;
    }
  }
  return list;
}

bool LoadDeepRun(const DeepSubject& s, std::string_view key, std::string_view number, int occurrence, DeepRun& run) {
  // The run is cleared first, so a false return leaves no fields from an earlier run.
  run = DeepRun{};
  if (key.size() != 16) return false;
  std::string path;
  const std::int64_t at = FindRaceRecord(key, path);
  if (at < 0) return false;
  const std::string ra = ReadFileBytes(path, at, RA.kLength);
  if (ra.size() != RA.kLength) return false;
  const char dataKind = ra[RA.dataKind.offset];
  // Data kinds '9' and '0' are rejected; the header calls these cancelled or deleted races.
  if (dataKind == '9' || dataKind == '0') return false;
  const std::string date(key.substr(0, 8));
  // An unnumbered trainer, sire or mare entry is taken only for a race after today or one of data
  // kind 'B'. Jockeys get the same rule inside FindRunner.
  if (ByNumber(s.kind) && number == "00" && dataKind != 'B' && date <= Core.TodayDate) return false;

  // The race.
  run.dataKind = std::string(1, dataKind);
  // Key layout: the date is characters 0 to 7, the racecourse 8 to 9, and the race number 14 to
  // 15.
  run.courseCode = std::string(key.substr(8, 2));
  run.courseName = CourseCodeName(run.courseCode);
  if (run.courseName.empty()) run.courseName = run.courseCode;  // a slot in use never has an empty name
  run.date = date;
  run.raceKey = std::string(key);
  run.raceNumber = std::string(key.substr(14, 2));
  run.raceName = std::string(Read(ra, RA.shortName3));
  run.grade = std::string(Read(ra, RA.grade));
  run.classText = GradeClassText(Read(ra, RA.youngestCondition), run.grade, run.courseCode);
  run.distance = NumberOrZero(Read(ra, RA.distance));
  run.track = std::string(Read(ra, RA.track));
  const int track = NumberOrZero(run.track);
  run.surface = SurfaceOf(track);
  run.fieldSize = std::string(Read(ra, RA.starters));
  // Starters "00" fall back to the registered count.
  if (run.fieldSize == "00") run.fieldSize = std::string(Read(ra, RA.registered));
  run.going = GoingText(track == 23 || track == 24 || track == 52 ? Read(ra, RA.dirtGoing) : Read(ra, RA.turfGoing));
  const std::string_view laps = Read(ra, RA.lapText);
  run.racePace = RacePaceClassText(run.distance, laps);
  if (run.racePace == J("不明")) run.racePace.clear();
  run.passingOrder = PassingOrder(ra);

  // The runner.
  // The day's runner file: the list build's cache holds it (no copy per run), else read here.
  const std::string runnerPath = RunnerRecordFile(key);
  std::string own;
  // r may view into own, so own must outlive every read of r below.
  const std::optional<std::string_view> file = WholeFileBytes(runnerPath, own);
  if (!file) return false;
  const std::string_view r = FindRunner(s, *file, key, number, occurrence, dataKind);
  if (r.empty()) return false;
  if (s.kind == DeepKind::kJockey) run.trainerName = std::string(LeftBytes(Read(r, SE.trainerShortName), 6));
  if (s.kind == DeepKind::kTrainer) run.jockeyName = std::string(LeftBytes(Read(r, SE.jockeyShortName), 6));
  run.horseName = std::string(Read(r, SE.horseName));
  run.sex = std::string(Read(r, SE.sex));
  run.weight = WeightText(Read(r, SE.weightCarried));
  run.blinker = std::string(Read(r, SE.blinker));
  // Jockeys take the record's horse number. Other kinds keep the index entry's number, which stays
  // "00" for an unnumbered entry.
  run.horseNumber = s.kind == DeepKind::kJockey ? std::string(Read(r, SE.horseNumber)) : std::string(number);
  run.popularity = std::string(Read(r, SE.popularity));
  if (s.kind == DeepKind::kTrainer) {
    run.interval = RestIntervalClass(Read(r, SE.horseId), key);
    const std::string_view change = Read(r, SE.weightChangeAmount);
    // Three blanks mean the change is unknown and give 999.
    run.weightChange = change == "   " ? 999 : NumberOrZero(change);
  }

  if (dataKind >= '1' && dataKind <= '5') {
    // A race still to come: no result, even when the record carries quick results.
    run.time = "0000";
    run.corners = "        ";
    run.last3f = "000";
    run.rival = J("　　　　　　　　　");
    const int n = NumberOrZero(run.horseNumber);
    // A runner with no popularity but a horse number gets its popularity from the win odds.
    if (run.popularity == "00" && n != 0) {
      std::string odds;
      run.popularity = RunnerWinOdds(key, n, odds);
    }
    return true;
  }

  run.finish = std::string(Read(r, SE.place));
  // A zero place is replaced by the abnormality mark, and a zero arrival is replaced by the
  // finish.
  if (NumberOrZero(run.finish) == 0) run.finish = AbnormalMark(Read(r, SE.abnormality));
  run.arrival = std::string(Read(r, SE.arrival));
  const bool noArrival = NumberOrZero(run.arrival) == 0;
  if (noArrival) run.arrival = run.finish;
  run.time = std::string(Read(r, SE.time));
  run.corners = BlankCornerZeros(Read(r, SE.corners));
  run.style = RunningStyleFromCorners(run.corners, run.fieldSize);
  // Payouts are read only for the first three places, and the quinella only for the first two.
  if (run.finish == "01" || run.finish == "02" || run.finish == "03") {
    std::string hrPath;
    const std::int64_t hrAt = FindPayoutRecord(key, hrPath);
    const std::string hr = hrAt < 0 ? std::string() : ReadFileBytes(hrPath, hrAt, HR.kLength);
    if (hr.size() == HR.kLength) {
      run.winPayout = Payout(hr, HR.win, HR.win.count, false, run.horseNumber);
      run.placePayout = Payout(hr, HR.place, HR.place.count, false, run.horseNumber);
      if (run.finish != "03") {
        run.quinellaPayout = Payout(hr, HR.quinella, HR.quinella.count, true, run.horseNumber);
        // A runner without an order of arrival takes the bracket quinella of its bracket.
        if (noArrival) {
          if (const int bracket = BracketPayout(hr, Read(r, SE.bracket)); bracket != 0) run.quinellaPayout = bracket;
        }
      }
    }
  }
  run.last3f = std::string(Read(r, SE.last3f));
  // A last-3F value of "999" is shown as "000".
  if (run.last3f == "999") run.last3f = "000";
  run.rival = std::string(LeftBytes(Read(r, SE.opponentName), 18));
  run.margin = MarginText(Read(r, SE.timeDifference));
  run.myPace = OwnPaceText(run.passingOrder, run.horseNumber, run.racePace, run.distance, laps, NumberOrZero(run.last3f));
  return true;
}

int RestIntervalClass(std::string_view horseId, std::string_view raceKey) {
  const std::string path = HorseRaceIndex(horseId);
  // With no index path, or a race not found in the index, the class is -1.
  if (path.empty()) return -1;
  const std::vector<TRaceIndexEntry> entries = ReadRaceIndexFile(path);
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].RaceKey() != raceKey) continue;
    if (i == 0) return 901;
    const std::string p(entries[i - 1].RaceKey().substr(0, 8));
    const std::string d(raceKey.substr(0, 8));
    int months = (NumberOrZero(d.substr(0, 4)) - NumberOrZero(p.substr(0, 4))) * 12 + NumberOrZero(d.substr(4, 2)) -
                 NumberOrZero(p.substr(4, 2));
    // A negative month difference is raised by 12. Three months or more counts as a rest.
    if (months < 0) months += 12;
    if (months >= 3) return 900;
    // The race weeks between on the real calendar (29 February in leap years): the next weekend
    // is 0 weeks between, two weekends later 1.
    const int weeks = std::max(0, static_cast<int>((CalendarDaysBetween(p, d) + 3) / 7) - 1);
    return weeks >= 8 ? 900 : weeks;
  }
  return -1;
}

}  // namespace zk
