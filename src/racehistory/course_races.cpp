/*
 * Walks back through the stored race days from the end of a query's period, picks each day's races
 * that match the loaded race's racecourse, distance and track, and turns them into CourseRace
 * entries, newest first. CollectCourseRaces drives the loop: FindPreviousRaceDay gives the next
 * earlier day, that day's race file is filtered and sorted by descending race number, and
 * MakeEntry fills each entry. MakeEntry reads the day's runner file lazily through one DayRunners
 * shared by the day's races, and reads each race's payout record. CoursePeriodOf turns a period
 * index into the walk's bounds, and CourseSpanText labels the days that were walked.
 */
#include "racehistory/course_races.h"

#include <algorithm>
#include <string_view>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card/running_styles.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/base_times.h"

namespace zk {
namespace {

// Caps the matching records taken from one day's race file; the scan counts them from the end of
// the file.
constexpr int kMaxRacesPerDay = 15;
// The longest stretch FindPreviousRaceDay looks back over.
constexpr int kRaceDaySearchDays = 26;

// A key that names the day's files of the racecourse.
std::string DayKey(std::string_view day, std::string_view course) {
  // The eight-character day, then the course code, then "000001".
  return std::string(day) + std::string(course) + "000001";
}

// The passing order of the third corner, else the fourth (the later slot wins).
std::string PassingOrderOf(std::string_view race) {
  // A match at the third corner returns at once, so the fourth corner is used only when no slot
  // names the third corner.
  for (const char* corner : {"3", "4"}) {
    std::string found;
    for (std::size_t i = 0; i < layout::RA.cornerNumber.count; ++i) {
      if (Read(race, layout::RA.cornerNumber.At(i)) == corner) found = Read(race, layout::RA.passingOrder.At(i));
    }
    if (!found.empty()) return found;
  }
  return {};
}

// "57.5" for 575, "５７" for 570, empty for 000.
std::string WeightText(std::string_view digits) {
  if (digits.size() < 3) return {};
  // Any half-kilo value keeps ASCII digits, so "575" gives "57.5". Any other third digit is
  // dropped, so "570" gives the full-width "５７".
  if (digits[2] == '5') return std::string(digits.substr(0, 2)) + ".5";
  const std::string whole = ToFullWidth(digits.substr(0, 2));
  // "000" gives "００" here, which becomes the empty text.
  return whole == J("００") ? std::string() : whole;
}

// Time, last 600 m and corners are reset to blanks 4, 3 and 8 characters wide, not to empty text,
// because ComposeCourseRow tests those widths.
void ClearWinner(CourseRace& e) {
  e.place.clear();
  e.winnerName.clear();
  e.winnerWeight.clear();
  e.winnerPopularity.clear();
  e.winnerStyle.clear();
  e.winnerPace.clear();
  e.winnerTime = "    ";
  e.winnerLast3f = "   ";
  e.winnerCorners = "        ";
}

// The winner's own pace: its first 600 m with the gaps in front of it at the third corner, and
// the race's last 600 m averaged with its own.
std::string WinnerPace(const CourseRace& e, std::string_view laps, std::string_view passingOrder, int number) {
  // Without the race's pace class or the winner's own last 600 m there is nothing to average, so
  // the pace stays empty.
  const int last = NumberOrZero(e.winnerLast3f);
  if (e.racePace.empty() || last <= 0) return {};
  const int at = PassingOrderPosition(passingOrder, number);
  // A position of 0 means the winner's number was not found in the passing order.
  if (at == 0) return {};
  const int first = FirstThreeFurlongs(e.distance, laps) + PassingOrderGap(passingOrder, at);
  // Integer division truncates, so a race's last 600 m of 351 and the winner's 340 give 345.
  return PaceClassText(first, (LastThreeFurlongs(e.distance, laps) + last) / 2);
}

// The result of a finished race from the day's runner records.
void ReadResult(CourseRace& e, std::string_view race, const std::vector<std::string_view>& dayRunners) {
  std::vector<std::string_view> runners;
  for (std::string_view r : dayRunners) {
    if (Read(r, layout::SE.raceKey) == e.raceKey) runners.push_back(r);
  }
  // Records after the registered count are ignored, and a blank count reads as 0, which leaves the
  // field empty.
  const std::size_t field = std::min<std::size_t>(
      runners.size(), static_cast<std::size_t>(std::max(0, NumberOrZero(Read(race, layout::RA.registered)))));
  // Returns field to mean "no such runner", which number and style below also treat as none.
  auto placed = [&](std::string_view place, std::size_t from) -> std::size_t {
    for (std::size_t i = from; i < field; ++i) {
      if (Read(runners[i], layout::SE.place) == place) return i;
    }
    return field;
  };
  auto style = [&](std::size_t i) {
    return RunningStyleFromCorners(i < field ? BlankCornerZeros(Read(runners[i], layout::SE.corners)) : std::string(),
                                   e.runners);
  };
  auto number = [&](std::size_t i) { return i < field ? std::string(Read(runners[i], layout::SE.horseNumber)) : "00"; };
  // Finds up to two runners with the same place, for dead heats. The second search starts just
  // after the first match.
  auto pair = [&](std::string_view place, std::array<std::string, 2>& numbers) {
    const std::size_t a = placed(place, 0);
    const std::size_t b = a < field ? placed(place, a + 1) : field;
    numbers = {number(a), number(b)};
    return std::array<std::size_t, 2>{a, b};
  };
  const auto first = pair("01", e.firstNumbers);
  const auto second = pair("02", e.secondNumbers);
  // Only the numbers of third place are kept; their positions are not needed.
  pair("03", e.thirdNumbers);
  // When there is no second winner, the index is field and the style is taken from empty corners.
  e.secondWinnerStyle = style(first[1]);
  e.secondPlaceStyles = {style(second[0]), style(second[1])};
  if (first[0] >= field) {
    ClearWinner(e);  // no runner placed first: nothing to show as the winner
    return;
  }
  const std::string_view w = runners[first[0]];
  e.place = "01";
  e.winnerName = Read(w, layout::SE.horseName);
  e.winnerWeight = WeightText(Read(w, layout::SE.weightCarried));
  e.winnerTime = Read(w, layout::SE.time);
  e.winnerCorners = BlankCornerZeros(Read(w, layout::SE.corners));
  e.winnerStyle = RunningStyleFromCorners(e.winnerCorners, e.runners);
  e.winnerPopularity = Read(w, layout::SE.popularity);
  e.winnerLast3f = Read(w, layout::SE.last3f);
  e.winnerPace = WinnerPace(e, Read(race, layout::RA.lapText), PassingOrderOf(race),
                            NumberOrZero(Read(w, layout::SE.horseNumber)));
}

// When no payout record is found, all three payouts stay 0. Only the first entry of each kind is
// read.
void ReadPayouts(CourseRace& e) {
  std::string path;
  const std::int64_t at = FindPayoutRecord(e.raceKey, path);
  if (at < 0) return;
  const std::string hr = ReadFileBytes(path, at, kPayoutRecordLength);
  auto payout = [&](const Field& f) { return NumberOrZero(Read(hr, f)); };
  e.winPayout = payout(layout::HR.win.At(0, layout::HRSingleEntry.payout));
  e.placePayout = payout(layout::HR.place.At(0, layout::HRSingleEntry.payout));
  e.quinellaPayout = payout(layout::HR.quinella.At(0, layout::HRPairEntry.payout));
  // A quinella payout of 0 falls back to the first bracket quinella payout.
  if (e.quinellaPayout == 0) e.quinellaPayout = payout(layout::HR.bracketQuinella.At(0, layout::HRSingleEntry.payout));
}

// Holds the raw bytes in bytes_, and records_ are views into them. bytes_ must therefore stay
// unchanged once the views are built.
class DayRunners {
 public:
  explicit DayRunners(std::string key) : key_(std::move(key)) {}
  // The day's runner records, read at the first call; nullptr when the file is missing.
  const std::vector<std::string_view>* Get() {
    if (!read_) {
      read_ = true;
      exists_ = ReadWholeFile(RunnerRecordFile(key_), bytes_);
      // A partial record at the end of the file is skipped.
      for (std::size_t at = 0; at + kRunnerRecordLength <= bytes_.size(); at += kRunnerRecordLength) {
        records_.emplace_back(bytes_.data() + at, kRunnerRecordLength);
      }
    }
    // The file is read only once. When it is missing, every later call returns nullptr without
    // reading it again.
    return exists_ ? &records_ : nullptr;
  }

 private:
  std::string key_, bytes_;
  std::vector<std::string_view> records_;
  bool read_ = false, exists_ = false;
};

CourseRace MakeEntry(const CourseQuery& q, std::string_view race, DayRunners& dayRunners) {
  CourseRace e;
  e.courseName = q.courseName;
  e.courseCode = q.courseCode;
  e.surface = q.surface;
  e.distance = q.distance;
  e.raceKey = Read(race, layout::RA.raceKey);
  e.date = Read(race, layout::RA.date);
  e.raceNumber = Read(race, layout::RA.raceNumber);
  e.shortName = Read(race, layout::RA.shortName3);
  e.classText = GradeClassText(Read(race, layout::RA.youngestCondition), Read(race, layout::RA.grade),
                               Read(race, layout::RA.course));
  const std::string_view kind = Read(race, layout::RA.dataKind);
  // The loaded race itself, and any race whose data kind is not 6 or 7, get registered runners and
  // no result, payouts or going.
  if (e.raceKey == q.raceKey || (kind != "6" && kind != "7")) {
    e.runners = Read(race, layout::RA.registered);
    ClearWinner(e);
    return e;
  }
  e.runners = Read(race, layout::RA.starters);
  e.going = GoingLetter(RaceGoingCode(race));
  const std::string& pace = RacePaceClassText(e.distance, Read(race, layout::RA.lapText));
  // The "不明" class leaves racePace empty, and WinnerPace then returns empty too.
  if (pace != J("不明")) e.racePace = pace;
  if (const auto* runners = dayRunners.Get()) {
    ReadResult(e, race, *runners);
  } else {
    e.runners = Read(race, layout::RA.registered);
    ClearWinner(e);
  }
  ReadPayouts(e);
  return e;
}

// Turns "YYYYMMDD" into "YYYY年MM月DD日".
std::string DateText(std::string_view d) {
  return std::string(d.substr(0, 4)) + J("年") + std::string(d.substr(4, 2)) + J("月") + std::string(d.substr(6, 2)) +
         J("日");
}

}  // namespace

// Copies the loaded race from the global Card and today's date from Core.
CourseQuery CourseQueryOfCard(int periodIndex) {
  const CardState& c = Card;
  CourseQuery q;
  q.raceKey = c.RaceKey;
  q.raceDate = c.RaceDate;
  q.courseCode = c.RaceCourseCode;
  q.courseName = c.RaceCourseName;
  q.trackCode = c.RaceTrackCode;
  q.surface = c.RaceSurface;
  q.raceNumberText = c.RaceNumberText;
  q.distance = c.RaceDistance;
  q.periodIndex = periodIndex;
  q.todayDate = Core.TodayDate;
  q.todayYear = Core.TodayYear;
  return q;
}

// Index 0 goes back 140 days from today, and 1 to 3 go back to the same month and day p years ago.
// Index 4 and up covers one whole year, todayYear minus (p − 4), and ends at the race date when it
// falls in that year, else at YYYY1231. Index 100 and up goes back 8 days. A short todayDate gives
// "0000" as its month and day.
CoursePeriod CoursePeriodOf(const CourseQuery& q) {
  const int p = q.periodIndex;
  const std::string monthDay = q.todayDate.size() >= 8 ? q.todayDate.substr(4, 4) : "0000";
  if (p == 0) return {q.raceDate, DateBackDays(q.todayDate, 140)};
  if (p >= 1 && p <= 3) return {q.raceDate, std::to_string(q.todayYear - p) + monthDay};
  if (p >= 4 && p < 100) {
    const std::string year = std::to_string(q.todayYear - (p - 4));
    // The YYYY0000 bound sorts below every date of that year, so the whole year is inside.
    return {q.raceDate.substr(0, 4) == year ? q.raceDate : year + "1231", year + "0000"};
  }
  return {q.raceDate, DateBackDays(q.todayDate, 8)};
}

CourseRaceCollection CollectCourseRaces(const CourseQuery& q) {
  WaitScope wait(J("コース成績を集計しています"));
  BaseTimeScope raceDays;
  CourseRaceCollection out;
  const CoursePeriod period = CoursePeriodOf(q);
  // For course "05", a race date from 2003 on and periods 1 to 3, the walk stops at the first day
  // it finds in 2002.
  const bool tokyoRebuilt =
      q.courseCode == "05" && q.raceDate.substr(0, 4) >= "2003" && q.periodIndex >= 1 && q.periodIndex <= 3;
  // The walk starts one day past the period's end, so that the end day itself can be found.
  std::string to = DateForwardDays(period.to, 1);
  while (!Wait.WaitCancelRequested) {
    PumpWait();
    std::string day = FindPreviousRaceDay(to);
    if (day.empty()) {
      // A break of more than the search's reach (a long pause of racing, or days missing from
      // the store): go on from the far end of the stretch searched.
      to = DateBackDays(to, kRaceDaySearchDays);
      // When the step back has passed the excluded bound, the period is exhausted.
      if (to <= period.from) break;
      continue;
    }
    if (day <= period.from) break;
    if (tokyoRebuilt && day.substr(0, 4) == "2002") break;
    // The walk goes backwards, so the first day found is the latest.
    if (out.latestDay.empty()) out.latestDay = day;
    out.earliestDay = day;
    to = day;

    RecordFileCache files;  // one day's files, read once
    std::string raceBytes;
    // A day without a race file still counts toward the span's bounds.
    if (!ReadWholeFile(RaceRecordFile(DayKey(day, q.courseCode)), raceBytes)) continue;
    std::vector<std::string_view> kept;
    const std::size_t count = raceBytes.size() / kRaceRecordLength;
    for (std::size_t r = count; r-- > 0 && kept.size() < kMaxRacesPerDay;) {
      PumpWait();
      const std::string_view race(raceBytes.data() + r * kRaceRecordLength, kRaceRecordLength);
      if (Read(race, layout::RA.course) != q.courseCode) continue;
      if (NumberOrZero(Read(race, layout::RA.distance)) != q.distance) continue;
      if (Read(race, layout::RA.track) != q.trackCode) continue;
      // On the loaded race's day, later race numbers are skipped. Comparing the two-digit texts
      // gives the same order as comparing the numbers.
      if (day == q.raceDate && Read(race, layout::RA.raceNumber) > std::string_view(q.raceNumberText)) continue;
      kept.push_back(race);
    }
    // The sort is stable and descending by race number, so the day's races come newest first.
    std::stable_sort(kept.begin(), kept.end(), [](std::string_view a, std::string_view b) {
      return Read(a, layout::RA.raceNumber) > Read(b, layout::RA.raceNumber);
    });
    DayRunners dayRunners(DayKey(day, q.courseCode));
    bool full = false;
    for (std::string_view race : kept) {
      const std::string_view kind = Read(race, layout::RA.dataKind);
      if (kind == "9" || kind == "0") continue;
      // The check comes before the push, so the list stops at exactly kMaxCourseRaces, and full
      // also ends the walk over days.
      if (out.races.size() >= static_cast<std::size_t>(kMaxCourseRaces)) {
        full = true;
        break;
      }
      PumpWait();
      out.races.push_back(MakeEntry(q, race, dayRunners));
    }
    if (full) break;
  }
  return out;
}

std::string CourseSpanText(const CourseRaceCollection& c) {
  if (c.latestDay.empty()) return J("上記期間中の成績データが見つかりませんでした");
  return DateText(c.earliestDay) + J("～") + DateText(c.latestDay);
}

}  // namespace zk
