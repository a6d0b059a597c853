#pragma once
// The facts of one run of a horse, looked up in the store, and the horse's record by condition
// as the export's horse record carries it: 24 count texts of four 3-digit counts (1st, 2nd, 3rd,
// other) and the money totals, into which runs are put back or from which they are taken out.

#include <array>
#include <string>
#include <string_view>

namespace zk {

// One run as the store gives it: its race record (RA) and the horse's runner record (SE) of
// that race, and the facts read from them.
struct RunFacts {
  std::string race;    // the whole race record
  std::string runner;  // the whole runner record
  std::string date, course, raceKind, grade, youngest, distance, track;
  std::string surface;  // "芝", "ダ" or "障"
  std::string going;    // "良" "稍" "重" "不" or empty
  std::string dataKind;
  std::string finish;  // the placing "01".."28", "消", "除", "止", "失" or empty
  std::string prize, added, classMoney;  // 8-digit texts
};

// The race record of the key (FindRaceRecord), the horse's runner record of the race
// (FindRaceRunner), the runner of the race with that horse number (FindRunnerByNumber); empty
// when there is none. Under the export's RecordFileCache a runner is read from the part of its
// day file where the race lies, not with the whole file.
std::string FoundRace(std::string_view raceKey);
std::string FoundRunnerByHorse(std::string_view raceKey, std::string_view horseId, std::string_view horseNumber = {});
std::string FoundRunnerByNumber(std::string_view raceKey, std::string_view horseNumber);

// Index of the count texts (the order of the export's horse record).
enum LegacyCount {
  kCountJra = 0,
  kCountTurfRight = 1,
  kCountTurfLeft = 2,
  kCountDirtRight = 3,
  kCountDirtLeft = 4,
  kCountJump = 5,
  kCountSurfaceGoing = 6,  // 6..17: 芝, ダ, 障 by going 良 稍 重 不
  kCountTurfDistance = 18,
  kCountDirtDistance = 21,
  kCountTexts = 24,
};

struct LegacyStats {
  long long prize = 0, added = 0, flatClass = 0, jumpClass = 0;  // 100-yen units
  double starts = 0;
  std::array<std::string, kCountTexts> counts;  // 12 characters each
};

// Looks up the run of horseId in the race raceKey; true when it has a result (runner data
// kind "6", "7", "A" or "B"). Facts are filled as far as the lookup got. horseNumber, when the
// caller knows it (a race index entry's), only tells where to read first.
bool LookUpRun(std::string_view raceKey, std::string_view horseId, RunFacts& run, std::string_view horseNumber = {});

// The run taken out of / put into the counts and money totals (class money only by Add).
void RemoveRunFromStats(LegacyStats& stats, const RunFacts& run);
void AddRunToStats(LegacyStats& stats, const RunFacts& run);

// A 12-character count text with one finish more or less (never above 999 nor below 0).
std::string AddFinishCount(std::string_view counts, std::string_view finish);
std::string RemoveFinishCount(std::string_view counts, std::string_view finish);

// The sum of three 3-digit counts, at most 999 ("999" when the sum is larger).
std::string SumCounts3(std::string_view counts9);
// The sum of three 6-digit counts, at most 99999.
std::string SumCounts5(std::string_view counts18);
// Every full-width digit made a full-width blank; the length is unchanged.
std::string BlankFullWidthDigits(std::string_view text);

// A number as n digits with leading zeros: negative gives zeros, too large gives the last n.
std::string ZeroPad(long long value, int n);

}  // namespace zk
