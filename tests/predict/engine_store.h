#pragma once
// A store made from a generated data service (tools/gen), imported as the program's set-up
// does, and the engine's view of one of its races: the runners with their last five runs read
// from the store's race and runner records. Shared by the engine's end-to-end tests and its
// benchmark.
//
// The card's own reader fills the card when a race is opened; this one reads only what the
// engine uses, with the same rules where they matter (surface and going from the race record,
// the early pace of the run, corner positions with leading zeros blanked, the race's pace).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"
#include "predict/predict_state.h"
#include "predict/run_ratings.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk::test {

// The shared generated store (tests/support), with the engine's folders pointed into root:
// base times beside the records, user files in root/Yosou; the service folder is removed once
// imported. False when the import did not complete.
inline bool MakeGeneratedStore(const std::filesystem::path& root, gen::Date start, gen::Date end, int warmupYears) {
  Core.Reset();
  const bool ok = testing::MakeGeneratedStore(root, start, end, warmupYears);
  Core.RankingFolder = Core.DataFolder;
  Core.UserFolder = (root / "Yosou").string();
  std::filesystem::remove_all(root / "service");
  return ok;
}

inline const std::string& SurfaceOfTrack(std::string_view track) {
  if (track >= "51") return J("障");
  if (track >= "23" && track <= "29") return J("ダ");
  return J("芝");
}

inline std::string BlankZeros(std::string_view corners) {
  std::string out(corners);
  for (std::size_t c = 0; c + 1 < out.size(); c += 2) {
    if (out[c] == '0') out[c] = ' ';
  }
  return out;
}

// Pace class of a race from its laps (tenths per 200 m, the first lap the odd part).
inline std::string RacePace(int distance, std::string_view rec) {
  auto lap = [&](int n) { return ReadNumber(Read(rec, layout::RA.laps.At(static_cast<std::size_t>(n - 1)))); };
  int a = lap(1) + lap(2) + lap(3);
  if (a == 0 || distance < 600) return {};
  if (distance % 200 != 0) a += static_cast<int>(lap(4) / (200.0 / (200 - distance % 200)) + 0.5);
  const int n = distance / 100;
  const int e = 3 * (n % 2) + 3 * (n / 2) - 9;
  const int b = lap(e / 3 + 1) + lap(e / 3 + 2) + lap(e / 3 + 3);
  const int d = a - b;
  std::string label = J("Ｍ");
  if (d > 0) label = J("遅Ｍ");
  if (d > 7) label = J("Ｓ");
  if (d > 23) label = J("超Ｓ");
  if (-d > 7) label = J("速Ｍ");
  if (-d > 15) label = J("Ｈ");
  return label;
}

inline const std::string& StyleOf(std::string_view corners, int fieldSize) {
  const int c3 = ReadNumber(corners.substr(4, 2)), c4 = ReadNumber(corners.substr(6, 2));
  if (c4 <= 0 || fieldSize <= 0) return J("");
  if (ReadNumber(corners.substr(0, 2)) == 1 || c3 == 1) return J("逃");
  if (c4 <= fieldSize / 4 + 1) return J("先");
  if (c4 <= fieldSize / 2) return J("好");
  if (c4 <= fieldSize * 3 / 4) return J("差");
  return J("追");
}

// Distance band of a race distance (the card's table) and the window 200 m wider.
inline void SetBand(EngineCard& card) {
  struct Band {
    int upTo, low, high;
  };
  static constexpr Band kBands[] = {{999, 1, 1400},     {1099, 700, 1400},  {1199, 800, 1500}, {1299, 900, 1600},
                                    {1399, 1000, 1600}, {1499, 1100, 1600}, {1599, 1200, 2100}, {1799, 1300, 2600},
                                    {1999, 1400, 2600}, {2199, 1600, 2600}, {2399, 1700, 5000}, {2599, 1800, 5000},
                                    {2799, 1900, 5000}, {5000, 2000, 5000}};
  for (const Band& b : kBands) {
    if (card.distance <= b.upTo) {
      card.distanceLow = b.low;
      card.distanceHigh = b.high;
      break;
    }
  }
  card.windowLow = card.distanceLow - 200;
  card.windowHigh = card.distanceHigh + 200;
}

struct RaceRecords {
  std::string ra;
  std::vector<std::string> runners;  // in horse-number order
};

inline bool ReadRaceRecords(const std::string& raceKey, RaceRecords& out) {
  std::string path;
  const std::int64_t at = FindRaceRecord(raceKey, path);
  if (at < 0) return false;
  out.ra = ReadFileBytes(path, at, kRaceRecordLength);
  out.runners.clear();
  RecordReader reader;
  if (!reader.Open(RunnerRecordFile(raceKey), kRunnerRecordLength)) return false;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    if (Read(r, layout::SE.raceKey) == raceKey && !IsDeletedRecord(r)) out.runners.emplace_back(r);
  }
  std::sort(out.runners.begin(), out.runners.end(), [](const std::string& a, const std::string& b) {
    return Read(a, layout::SE.horseNumber) < Read(b, layout::SE.horseNumber);
  });
  return !out.runners.empty();
}

inline void FillPastRun(EnginePastRun& run, const RaceRecords& race, const std::string& se) {
  const std::string_view ra = race.ra;
  run.raceKey = Read(se, layout::SE.raceKey);
  run.courseCode = Read(se, layout::SE.course);
  run.courseName = TrimName(CourseCodeName(run.courseCode));
  if (run.courseName.empty()) run.courseName = J("海外");
  run.date = Read(se, layout::SE.date);
  run.raceNumber = Read(se, layout::SE.raceNumber);
  run.horseNumber = Read(se, layout::SE.horseNumber);
  run.registered = Read(ra, layout::RA.registered);
  run.fieldSize = Read(ra, layout::RA.starters);
  run.kindCode = Read(ra, layout::RA.raceKind);
  run.symbolCode = Read(ra, layout::RA.raceSymbol);
  run.classText = GradeClassText(Read(ra, layout::RA.youngestCondition), Read(ra, layout::RA.grade), run.courseCode);
  run.trackCode = Read(ra, layout::RA.track);
  run.surface = SurfaceOfTrack(run.trackCode);
  const int going = ReadNumber(run.surface == J("ダ") ? Read(ra, layout::RA.dirtGoing) : Read(ra, layout::RA.turfGoing));
  static const char* const kGoings[] = {"良", "稍", "重", "不"};
  run.going = going >= 1 && going <= 4 ? J(kGoings[going - 1]) : std::string();
  run.distance = ReadNumber(Read(ra, layout::RA.distance));
  int arrival = ReadNumber(Read(se, layout::SE.arrival));
  if (arrival == 0) arrival = ReadNumber(Read(se, layout::SE.place));
  char text[16];
  std::snprintf(text, sizeof text, "%02d", std::clamp(arrival, 0, 99));
  run.arrival = text;
  const int margin = std::clamp(ReadNumber(Read(se, layout::SE.timeDifferenceDigits)), 0, 99);
  std::snprintf(text, sizeof text, "%d.%d", margin / 10, margin % 10);
  run.margin = text;
  run.time = Read(se, layout::SE.time);
  run.last600 = Read(se, layout::SE.last3f);
  const int t = ReadNumber(run.time);
  const int early = EarlyPaceValue(t / 1000 * 600 + t % 1000, ReadNumber(run.last600), run.distance,
                                   run.surface == J("障"));
  std::snprintf(text, sizeof text, "%04d", std::clamp(early, 0, 9999));
  run.earlyPace = text;
  run.corners = BlankZeros(Read(se, layout::SE.corners));
  run.style = StyleOf(run.corners, ReadNumber(run.fieldSize));
  run.racePace = RacePace(run.distance, ra);
  run.bodyWeight = Read(se, layout::SE.bodyWeight);
  int fastest = 999, count = 0;
  for (const std::string& other : race.runners) {
    const int l = ReadNumber(Read(other, layout::SE.last3f));
    if (l <= 0) continue;
    if (l < fastest) {
      fastest = l;
      count = 1;
    } else if (l == fastest) {
      ++count;
    }
  }
  run.fastestLast600 = ReadNumber(run.last600) == fastest && count == 1;
}

// The engine's race for a stored race: every runner of it with its last five runs before the
// race day. winners (optional) gets the horse numbers that won.
inline bool EngineRaceFromStore(const std::string& raceKey, EngineRace& out) {
  RaceRecords race;
  if (!ReadRaceRecords(raceKey, race)) return false;
  EngineCard& card = out.card;
  card = EngineCard{};
  card.raceKey = raceKey;
  card.date = raceKey.substr(0, 8);
  card.courseCode = raceKey.substr(8, 2);
  card.courseName = TrimName(CourseCodeName(card.courseCode));
  card.raceNumber = ReadNumber(raceKey.substr(14, 2));
  card.distance = ReadNumber(Read(race.ra, layout::RA.distance));
  card.surface = SurfaceOfTrack(Read(race.ra, layout::RA.track));
  SetBand(card);
  const int going = ReadNumber(card.surface == J("ダ") ? Read(race.ra, layout::RA.dirtGoing)
                                                       : Read(race.ra, layout::RA.turfGoing));
  static const char* const kGoings[] = {"良", "稍重", "重", "不良"};
  card.going = going >= 1 && going <= 4 ? J(kGoings[going - 1]) : J("良");
  card.kindCode = Read(race.ra, layout::RA.raceKind);
  card.symbolCode = Read(race.ra, layout::RA.raceSymbol);
  card.classText = GradeClassText(Read(race.ra, layout::RA.youngestCondition), Read(race.ra, layout::RA.grade),
                                  card.courseCode);
  card.oddsLoaded = true;
  card.runnerCount = std::min<int>(static_cast<int>(race.runners.size()), kEngineRunners);
  std::map<std::string, RaceRecords> races;  // past races read once
  for (int i = 0; i < card.runnerCount; ++i) {
    const std::string& se = race.runners[static_cast<std::size_t>(i)];
    EngineRunner& r = card.runners[i];
    r.horseId = Read(se, layout::SE.horseId);
    r.name = Read(se, layout::SE.horseName);
    const int popularity = ReadNumber(Read(se, layout::SE.popularity));
    r.popularity = popularity == 1 ? J("１") : std::to_string(popularity);
    r.bodyWeightText = std::string(Read(se, layout::SE.bodyWeight)) + "(" + J("＋") + "0)";
    const std::vector<TRaceIndexEntry> index =
        IsDigitField(r.horseId, 10) ? ReadRaceIndexFile(HorseRaceIndex(r.horseId)) : std::vector<TRaceIndexEntry>{};
    int slot = 0;
    std::map<std::string, int> styles;
    for (auto e = index.rbegin(); e != index.rend(); ++e) {
      const std::string key(e->RaceKey());
      if (key.substr(0, 8) >= card.date) continue;
      ++r.pastRunCount;
      if (slot >= kPastRuns) continue;
      auto [it, fresh] = races.try_emplace(key);
      if (fresh) ReadRaceRecords(key, it->second);
      const RaceRecords& past = it->second;
      const auto mine = std::find_if(past.runners.begin(), past.runners.end(), [&](const std::string& s) {
        return Read(s, layout::SE.horseId) == r.horseId;
      });
      if (past.ra.empty() || mine == past.runners.end()) continue;
      EnginePastRun& run = r.runs[slot++];
      FillPastRun(run, past, *mine);
      if (!run.style.empty()) ++styles[run.style];
      const int place = ReadNumber(run.arrival), weight = ReadNumber(run.bodyWeight);
      if ((place == 1 || place == 2) && weight > 0 && (r.placedBodyWeightMin == 0 || weight < r.placedBodyWeightMin))
        r.placedBodyWeightMin = weight;
    }
    r.style = J("先");
    int most = 0;
    for (const auto& [style, n] : styles) {
      if (n > most) {
        most = n;
        r.style = style;
      }
    }
    r.frontExperience = J("　");
    r.styleFit = r.style == J("逃") || r.style == J("先") ? 2 : 1;
  }
  return true;
}

// The winner (horse number, 1-based) and the first three of a stored race.
inline std::vector<int> FirstThree(const std::string& raceKey) {
  RaceRecords race;
  std::vector<int> placed(3, 0);
  if (!ReadRaceRecords(raceKey, race)) return placed;
  for (const std::string& se : race.runners) {
    const int p = ReadNumber(Read(se, layout::SE.arrival));
    if (p >= 1 && p <= 3 && placed[static_cast<std::size_t>(p - 1)] == 0)
      placed[static_cast<std::size_t>(p - 1)] = ReadNumber(Read(se, layout::SE.horseNumber));
  }
  return placed;
}

// The flat races of the JRA racecourses held from the date on, in key order.
inline std::vector<std::string> StoredRaces(const std::string& fromDate, const std::string& toDate) {
  std::vector<std::string> keys;
  for (const auto& year : std::filesystem::directory_iterator(std::filesystem::path(Core.DataFolder))) {
    const std::filesystem::path ra = year.path() / "RA";
    if (!std::filesystem::is_directory(ra)) continue;
    for (const auto& file : std::filesystem::directory_iterator(ra)) {
      const std::string name = file.path().filename().string();
      if (name.size() != 14 || name.substr(0, 2) != "RA" || name.substr(10) != ".dat") continue;
      const std::string date = name.substr(2, 8);
      if (date < fromDate || date > toDate) continue;
      RecordReader reader;
      if (!reader.Open(file.path().string(), kRaceRecordLength)) continue;
      for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
        if (Read(r, layout::RA.dataKind) != "7") continue;
        if (Read(r, layout::RA.track) >= "51") continue;
        keys.emplace_back(Read(r, layout::RA.raceKey));
      }
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace zk::test
