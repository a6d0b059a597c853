/*
 * Looks up one run of a horse in the store and keeps the horse's record by condition for the
 * export's horse record. LookUpRun reads the race (RA) and runner (SE) records into RunFacts and
 * decides whether the run has a result. AddRunToStats and RemoveRunFromStats then change the JRA
 * total and up to four condition count texts chosen by ConditionTexts. They also change the start
 * count and the money totals. The Found* functions check their keys before asking the store, and
 * the remaining functions shape fixed-width text fields.
 */
#include "export/run_stats.h"

#include <algorithm>
#include <cstdio>

#include "card/card_numbers.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

using layout::RA;
using layout::SE;

// Courses "01" to "10"; a string comparison is enough for two-digit text.
bool JraCourse(std::string_view course) { return course.size() == 2 && course >= "01" && course <= "10"; }

std::string RecordAt(const std::string& path, std::int64_t at, std::size_t length) {
  return ReadFileBytes(path, at, length);
}

// The count text that the run's racecourse, surface, going, distance and track name, besides
// the JRA total; -1 entries are skipped.
std::array<int, 4> ConditionTexts(const RunFacts& run) {
  std::array<int, 4> texts{-1, -1, -1, -1};
  // A run at any other course changes only the JRA total.
  if (!JraCourse(run.course)) return texts;
  static const std::string kSurfaces[3] = {J("芝"), J("ダ"), J("障")};
  static const std::string kGoings[4] = {J("良"), J("稍"), J("重"), J("不")};
  for (int s = 0; s < 3; ++s) {
    for (int g = 0; g < 4; ++g) {
      // Example: dirt (s = 1) with the third going (g = 2) gives 6 + 4 + 2 = 12.
      if (run.surface == kSurfaces[s] && run.going == kGoings[g]) texts[0] = kCountSurfaceGoing + 4 * s + g;
    }
  }
  const int distance = NumberOrZero(run.distance);
  // Bands: up to 1600 is 0, 1601 to 2200 is 1, longer is 2. A turf 2000 run gives 18 + 1 = 19.
  // Jump runs get no distance band.
  const int band = distance <= 1600 ? 0 : distance <= 2200 ? 1 : 2;
  if (run.surface == kSurfaces[0]) texts[1] = kCountTurfDistance + band;
  if (run.surface == kSurfaces[1]) texts[1] = kCountDirtDistance + band;
  const int track = NumberOrZero(run.track);
  // Only track codes 11 to 24 give a direction; other codes, such as jump tracks above 50, add
  // none.
  if (track >= 11 && track <= 16) texts[2] = kCountTurfLeft;
  if (track >= 17 && track <= 22) texts[2] = kCountTurfRight;
  if (track == 23) texts[2] = kCountDirtLeft;
  if (track == 24) texts[2] = kCountDirtRight;
  if (run.surface == kSurfaces[2]) texts[3] = kCountJump;
  return texts;
}

// Empty, "消" and "除" runs are never counted; "止" and "失" are counted among the others.
bool Counted(std::string_view finish) { return !finish.empty() && finish != J("消") && finish != J("除"); }

std::string ChangeFinishCount(std::string_view counts, std::string_view finish, int step) {
  std::string text(counts);
  // Short or empty text is padded with '0' to 12 characters, even when the finish is not counted.
  text.resize(12, '0');
  if (!Counted(finish)) return text;
  const int value = NumberOrZero(finish);
  int group = -1;
  if (value >= 1 && value <= 3) group = value - 1;
  // Placing 0 (a "止" or "失" run) and 4 to 99 go to the fourth count. Higher values change nothing.
  if (value == 0 || (value >= 4 && value <= 99)) group = 3;
  if (group < 0) return text;
  // Example: "001002000005" with finish "02" and step +1 becomes "001003000005". The clamp keeps
  // each count between 0 and 999.
  const int n = std::clamp(NumberOrZero(text.substr(3 * group, 3)) + step, 0, 999);
  text.replace(3 * group, 3, ZeroPad(n, 3));
  return text;
}

void ChangeStats(LegacyStats& stats, const RunFacts& run, int step) {
  if (!Counted(run.finish)) return;
  auto change = [&](int i) {
    stats.counts[i] = step > 0 ? AddFinishCount(stats.counts[i], run.finish)
                               : RemoveFinishCount(stats.counts[i], run.finish);
  };
  change(kCountJra);
  stats.starts += step;
  for (int i : ConditionTexts(run)) {
    if (i >= 0) change(i);
  }
  // Money totals never go below zero when runs are taken out.
  stats.prize = std::max(0LL, stats.prize + step * NumberOrZero(run.prize));
  stats.added = std::max(0LL, stats.added + step * NumberOrZero(run.added));
}

// Only the first 16 characters must be digits; a longer key is cut to 16 by the callers.
bool RaceKeyText(std::string_view key) { return key.size() >= 16 && IsDigitField(key.substr(0, 16), 16); }

}  // namespace

std::string FoundRace(std::string_view raceKey) {
  if (!RaceKeyText(raceKey)) return {};
  std::string path, record;
  FindRaceRecord(raceKey.substr(0, 16), path, &record);
  return record;
}

std::string FoundRunnerByHorse(std::string_view raceKey, std::string_view horseId, std::string_view horseNumber) {
  if (horseId.size() != SE.horseId.width || !RaceKeyText(raceKey)) return {};
  std::string path, record;
  FindRaceRunner(raceKey.substr(0, 16), horseId, path, horseNumber, &record);
  return record;
}

std::string FoundRunnerByNumber(std::string_view raceKey, std::string_view horseNumber) {
  if (horseNumber.size() != SE.horseNumber.width || !RaceKeyText(raceKey)) return {};
  std::string path;
  const std::int64_t at = FindRunnerByNumber(raceKey.substr(0, 16), horseNumber, path);
  // A negative offset means no such runner; otherwise one runner record's length is read at that
  // offset.
  return at < 0 ? std::string() : RecordAt(path, at, kRunnerRecordLength);
}

// Examples: (7, 3) gives "007", (1234, 3) gives "234", (-5, 3) gives "000".
std::string ZeroPad(long long value, int n) {
  if (value < 0) value = 0;
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > n) return digits.substr(digits.size() - n);
  return std::string(n - digits.size(), '0') + digits;
}

bool LookUpRun(std::string_view raceKey, std::string_view horseId, RunFacts& run, std::string_view horseNumber) {
  // Cleared first so a failed lookup leaves no placing from an earlier run in this reused struct.
  run.finish.clear();
  run.date = std::string(Read(raceKey, layout::RaceKey.date));
  run.course = std::string(Read(raceKey, layout::RaceKey.course));
  StoredRun stored = RaceKeyText(raceKey) ? FindRunRace(raceKey.substr(0, 16)) : StoredRun{};
  run.race = stored.race;
  // No race record means false, with only date and course filled.
  if (run.race.empty()) return false;
  run.grade = Read(run.race, RA.grade);
  run.raceKind = Read(run.race, RA.raceKind);
  run.youngest = Read(run.race, RA.youngestCondition);
  run.distance = Read(run.race, RA.distance);
  run.track = Read(run.race, RA.track);
  const int track = NumberOrZero(run.track);
  run.surface = track > 50 ? J("障") : (track == 23 || track == 24) ? J("ダ") : J("芝");
  // Track 52 is the one jump code read from the dirt going.
  const bool dirtGoing = track == 23 || track == 24 || track == 52;
  const std::string_view goingCode = Read(run.race, dirtGoing ? RA.dirtGoing : RA.turfGoing);
  run.going = goingCode == "1" ? J("良") : goingCode == "2" ? J("稍") : goingCode == "3" ? J("重")
            : goingCode == "4" ? J("不") : std::string();
  // With a horse id of the wrong width no runner is searched, and the lookup fails below.
  if (horseId.size() == SE.horseId.width) FindRunRunner(stored, horseId, horseNumber);
  run.runner = std::move(stored.runner);
  if (run.runner.empty()) return false;
  run.dataKind = Read(run.runner, SE.dataKind);
  // Kinds "9" and "0" are rejected outright. Other kinds outside "6", "7", "A" and "B" fill the
  // facts but return false.
  if (run.dataKind == "9" || run.dataKind == "0") return false;
  const bool result = run.dataKind == "6" || run.dataKind == "7" || run.dataKind == "A" || run.dataKind == "B";
  // Horse number "00" is accepted only for kind "B".
  if (Read(run.runner, SE.horseNumber) == "00" && run.dataKind != "B") return false;
  const std::string_view place = Read(run.runner, SE.place);
  if (NumberOrZero(place) != 0) {
    run.finish = place;
  } else {
    const std::string_view a = Read(run.runner, SE.abnormality);
    run.finish = a == "1" ? J("消") : (a == "2" || a == "3") ? J("除") : a == "4" ? J("止") : a == "5" ? J("失")
                                                                                                : std::string();
  }
  run.prize = Read(run.runner, SE.prize);
  run.added = Read(run.runner, SE.addedPrize);
  run.classMoney = EarningsClassAmount(raceKey, run.surface, run.raceKind, run.grade, run.youngest, run.finish,
                                       Read(run.runner, SE.deadHeat), run.prize);
  return result;
}

void RemoveRunFromStats(LegacyStats& stats, const RunFacts& run) { ChangeStats(stats, run, -1); }

void AddRunToStats(LegacyStats& stats, const RunFacts& run) {
  // Class money is added only for counted runs, to the jump or flat total by surface, and Remove
  // never takes it away.
  if (!Counted(run.finish)) return;
  ChangeStats(stats, run, +1);
  (run.surface == J("障") ? stats.jumpClass : stats.flatClass) += NumberOrZero(run.classMoney);
}

std::string AddFinishCount(std::string_view counts, std::string_view finish) {
  return ChangeFinishCount(counts, finish, +1);
}
std::string RemoveFinishCount(std::string_view counts, std::string_view finish) {
  return ChangeFinishCount(counts, finish, -1);
}

std::string SumCounts3(std::string_view c) {
  // Example: "500400200" sums to 1100, which gives "999".
  const long long sum = NumberOrZero(Cut(c, 0, 3)) + NumberOrZero(Cut(c, 3, 3)) + NumberOrZero(Cut(c, 6, 3));
  return ZeroPad(std::min(sum, 999LL), 3);
}

std::string SumCounts5(std::string_view c) {
  // Three 6-digit fields, capped at 99999 and written as 5 digits.
  const long long sum = NumberOrZero(Cut(c, 0, 6)) + NumberOrZero(Cut(c, 6, 6)) + NumberOrZero(Cut(c, 12, 6));
  return ZeroPad(std::min(sum, 99999LL), 5);
}

std::string BlankFullWidthDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::string& blank = J("　");
  for (std::size_t i = 0; i < text.size();) {
    // Walks CP932 characters; a lead byte at the very end is taken as one byte. A two-byte digit
    // becomes a two-byte blank, so the length is kept.
    const std::size_t n = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    const std::string_view ch = text.substr(i, n);
    // Full-width digits are 0x82 0x4F .. 0x82 0x58.
    const bool digit = n == 2 && static_cast<unsigned char>(ch[0]) == 0x82 &&
                       static_cast<unsigned char>(ch[1]) >= 0x4F && static_cast<unsigned char>(ch[1]) <= 0x58;
    out += digit ? std::string_view(blank) : ch;
    i += n;
  }
  return out;
}

}  // namespace zk
