#include "card/past_runs.h"

#include <array>
#include <cstdlib>

#include "card/run_fields.h"
#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "card/run_fields.h"
#include "card/running_styles.h"
#include "core/course_codes.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

using layout::RA;
using layout::SE;

const std::string kZeroAmount = "00000000";

// Races whose first and second places earn the race record's prize values for class
// earnings: from 2007, and in 2006 for some race kinds.
bool UsesRecordedPrizes(std::string_view date, std::string_view raceKind) {
  const int year = NumberOrZero(Cut(date, 0, 4));
  if (year >= 2007) return true;
  return year == 2006 && (raceKind == "11" || raceKind == "13" || raceKind == "18" || raceKind == "21" ||
                          raceKind == "23");
}

// The last 600 m (as a number) of the first record of each horse number in the race that is not
// deleted, 0 where there is none: one pass over the day's runner file, which the active record
// cache holds when there is one.
std::array<int, 100> RaceLastSixHundreds(std::string_view key) {
  std::array<int, 100> last{};
  std::array<bool, 100> seen{};
  if (key.size() != layout::RaceKey.kLength) return last;
  const std::string path = RunnerRecordFile(key);
  std::string own;
  std::string_view file;
  if (RecordFileCache* cache = RecordFileCache::Active()) {
    if (const std::string_view* bytes = cache->Bytes(path)) file = *bytes;
  } else if (ReadWholeFile(path, own)) {
    file = own;
  }
  const std::string_view dateAndCourse = Read(key, layout::RaceKey.dateAndCourse);
  const std::string_view raceNumber = Read(key, layout::RaceKey.raceNumber);
  for (std::size_t at = 0; at + kRunnerRecordLength <= file.size(); at += kRunnerRecordLength) {
    const std::string_view r = file.substr(at, kRunnerRecordLength);
    if (r.substr(SE.raceKey.offset, dateAndCourse.size()) != dateAndCourse || Read(r, SE.raceNumber) != raceNumber ||
        IsDeletedRecord(r))
      continue;
    const std::string_view number = Read(r, SE.horseNumber);
    if (!IsDigitField(number, 2)) continue;
    const int n = (number[0] - '0') * 10 + (number[1] - '0');
    if (seen[n]) continue;
    seen[n] = true;
    last[n] = NumberOrZero(Read(r, SE.last3f));
  }
  return last;
}

}  // namespace

std::vector<TRaceIndexEntry> HorseRuns(std::string_view horseId) {
  if (!IsDigitField(horseId, layout::SE.horseId.width)) return {};
  return ReadRaceIndexFile(HorseRaceIndex(horseId));
}

bool ReadPastRun(int row, int slot, std::string_view entry, std::string_view horse, bool fastestClosing) {
  CardState& c = Card;
  const std::string key(Cut(entry, 0, layout::RaceKey.kLength));
  const std::string_view indexedNumber = Cut(entry, layout::RaceKey.kLength, 2);

  // 1. The run's key and racecourse.
  c.PastRunFinishes[row][slot].clear();
  c.PastRunKeys[row][slot] = key;
  c.PastRunDates[row][slot] = std::string(Read(key, layout::RaceKey.date));
  const std::string course(Read(key, layout::RaceKey.course));
  c.PastRunCourseCodes[row][slot] = course;
  c.PastRunCourseNames[row][slot] = CourseCodeName(course);
  c.PastRunRaceNumbers[row][slot] = std::string(Read(key, layout::RaceKey.raceNumber));
  c.PastRunClassEarnings = kZeroAmount;
  c.PastRunPrizeTotal = kZeroAmount;

  // 2-6. The race.
  StoredRun run = FindRunRace(key);
  if (run.race.empty()) return false;
  const std::string& race = run.race;
  const std::string_view grade = Read(race, RA.grade);
  const std::string_view raceKind = Read(race, RA.raceKind);
  const std::string_view condition = Read(race, RA.youngestCondition);
  c.PastRunShortNames[row][slot] = std::string(Read(race, RA.shortName3));
  c.PastRunGradeCodes[row][slot] = std::string(grade);
  c.PastRunRaceTypes[row][slot] = std::string(raceKind);
  c.PastRunSymbolCodes[row][slot] = std::string(Read(race, RA.raceSymbol));
  c.PastRunClassTexts[row][slot] = GradeClassText(condition, grade, course);
  const int distance = NumberOrZero(Read(race, RA.distance));
  c.PastRunDistances[row][slot] = distance;
  const std::string_view trackCode = Read(race, RA.track);
  c.PastRunTrackCodes[row][slot] = std::string(trackCode);
  const std::string_view firstPrize = Read(race, RA.prizesBefore.At(0));
  const std::string_view secondPrize = Read(race, RA.prizesBefore.At(1));
  const std::string_view registered = Read(race, RA.registered);
  c.PastRunRegisteredCounts[row][slot] = std::string(registered);
  c.PastRunFieldSizes[row][slot] = std::string(Read(race, RA.starters));

  const int track = NumberOrZero(trackCode);
  const std::string& surface = SurfaceOfTrack(track);
  const bool jump = surface == J("障");
  c.PastRunSurfaces[row][slot] = surface;
  c.PastRunGoings[row][slot] = GoingLetter(RaceGoingCode(race));

  const std::string_view laps = Read(race, RA.lapText);
  std::string racePace = RacePaceClassText(distance, laps);
  if (racePace == J("不明")) racePace.clear();
  c.PastRunRacePaces[row][slot] = racePace;
  const std::string passing = PassingOrder(race);
  c.PastRunPassingOrders[row][slot] = passing;

  // 7-9. The horse's record in the race.
  if (!IsDigitField(horse, layout::SE.horseId.width)) return false;
  // A shown run reads its day's runners whole for the fastest closing below: the cache takes the
  // horse's record out of them rather than reading it apart first.
  if (RecordFileCache* cache = RecordFileCache::Active(); cache && fastestClosing) cache->Bytes(RunnerRecordFile(key));
  if (!FindRunRunner(run, horse, indexedNumber)) return false;
  const std::string& runner = run.runner;
  const std::string_view dataKind = Read(runner, SE.dataKind);
  c.PastRunDataKinds[row][slot] = std::string(dataKind);
  if (dataKind == "9" || dataKind == "0") return false;
  const bool complete = dataKind == "6" || dataKind == "7" || dataKind == "A" || dataKind == "B";
  const std::string_view horseNumber = Read(runner, SE.horseNumber);
  c.PastRunHorseNumbers[row][slot] = std::string(horseNumber);
  if (horseNumber == "00" && dataKind != "B") return false;

  // 10-12. Weight, jockey, body weight, arrival.
  c.PastRunBlinkers[row][slot] = std::string(Read(runner, SE.blinker));
  c.PastRunJockeyCodes[row][slot] = std::string(Read(runner, SE.jockeyCode));
  c.PastRunWeightJockeys[row][slot] =
      WeightText(Read(runner, SE.weightCarried)) + JockeyShortName(Read(runner, SE.jockeyShortName));
  const std::string_view bodyWeight = Read(runner, SE.bodyWeight);
  c.PastRunBodyWeights[row][slot] = bodyWeight == "000" ? std::string() : std::string(bodyWeight);
  const std::string_view arrival = Read(runner, SE.arrival);
  c.PastRunArrivals[row][slot] = std::string(arrival);

  // 13. Finish and colour.
  const std::string_view place = Read(runner, SE.place);
  const int finish = NumberOrZero(place);
  const std::string mark = AbnormalMark(Read(runner, SE.abnormality));
  c.PastRunFinishes[row][slot] = finish == 0 ? mark : std::string(place);
  c.PastRunColours[row][slot] = finish == 1   ? kPastRunWinnerColour
                                : finish == 2 ? kPastRunSecondColour
                                              : kPastRunPlainColour;
  if (NumberOrZero(arrival) == 0) c.PastRunArrivals[row][slot] = mark;

  // 14. Time, corners, style.
  const std::string_view time = Read(runner, SE.time);
  c.PastRunTimes[row][slot] = std::string(time);
  c.PastRunCorners[row][slot] = BlankCornerZeros(Read(runner, SE.corners));
  c.PastRunStyles[row][slot] = RunningStyleFromCorners(c.PastRunCorners[row][slot], c.PastRunFieldSizes[row][slot]);

  // 15-16. Popularity, class earnings, prize money.
  c.PastRunPopularities[row][slot] = std::string(Read(runner, SE.popularity));
  std::string prize(Read(runner, SE.prize));
  if (UsesRecordedPrizes(c.PastRunDates[row][slot], raceKind)) {
    // The race record's prize values are zeros unless the prizes were changed; only a value
    // there replaces the runner's own.
    if (place == "01" && firstPrize != kZeroAmount) prize = firstPrize;
    if (place == "02" && secondPrize != kZeroAmount) prize = secondPrize;
  }
  c.PastRunClassEarnings =
      EarningsClassAmount(key, surface, raceKind, grade, condition, c.PastRunFinishes[row][slot], "0", prize);
  c.PastRunPrizeTotal =
      std::to_string(static_cast<long long>(NumberOrZero(Read(runner, SE.prize))) +
                     NumberOrZero(Read(runner, SE.addedPrize)));

  // 17. Last 600 m and early pace.
  std::string last3f(Read(runner, SE.last3f));
  if (last3f == "999") last3f = "000";
  c.PastRunLast3F[row][slot] = last3f;
  const int last = NumberOrZero(last3f);
  c.PastRunEarlyPace[row][slot] = last > 0 ? EarlyPace(time, last, distance, jump) : std::string();

  // 18. Opponent and margin.
  c.PastRunOpponents[row][slot] = std::string(Read(runner, SE.opponentName));
  c.PastRunMargins[row][slot] = MarginText(Read(runner, SE.timeDifference));

  // 19. Fastest closing: no other runner of the race ran the last 600 m as fast or faster. A
  // runner whose record is missing is not counted as faster.
  bool fastest = fastestClosing && last > 0;
  const int field = NumberOrZero(registered);
  if (fastest && field >= 1) {
    const std::array<int, 100> others = RaceLastSixHundreds(key);
    for (int n = 1; fastest && n <= field && n <= 99; ++n) {
      const std::string number{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
      if (number == horseNumber) continue;
      if (others[static_cast<std::size_t>(n)] >= 1 && others[static_cast<std::size_t>(n)] <= last) fastest = false;
    }
  }
  c.PastRunFastestFinish[row][slot] = fastest;

  // 20. The horse's own pace class.
  c.PastRunOwnPaces[row][slot] = OwnPaceText(passing, horseNumber, racePace, distance, laps, last);
  return complete;
}

}  // namespace zk
