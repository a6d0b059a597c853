// All odds of an 18-runner race: win, place and bracket, quinella, wide, exacta, trio and the
// trifecta's 4,896 combinations, with popularity and synthetic odds, from a race day's O1..O6
// files (36 races of 18 runners each, about 3.7 MB). Next to it, reading the race's six odds
// records once (finding each in its file and reading it whole), the floor of any load.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "card/card_state.h"
#include "card/odds.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

std::string Key(int course, int race) { return "202411030" + std::to_string(course) + "0302" + Digits(race, 2); }

// One odds record of kind n for the race key: every entry a value in tenths.
std::string Record(int n, const std::string& key) {
  std::string r(kOddsRecordLengths[n], '0');
  r[0] = 'O';
  r[1] = static_cast<char>('0' + n);
  r[2] = '4';
  Write(r, layout::O1.raceKey, key);
  Write(r, layout::O1.announced, "11031530");
  auto fill = [&](const Field& f, int count, int width) {
    for (int k = 0; k < count; ++k) Write(r, f.At(static_cast<std::size_t>(k)), Digits(10 + k * 7 % 9000, width));
  };
  switch (n) {
    case 1:
      fill(layout::O1.winOdds, 18, 4);
      fill(layout::O1.placeOddsLow, 18, 4);
      fill(layout::O1.placeOddsHigh, 18, 4);
      fill(layout::O1.bracketQuinellaOdds, 36, 5);
      break;
    case 2: fill(layout::O2.odds, 153, 6); break;
    case 3:
      fill(layout::O3.oddsLow, 153, 5);
      fill(layout::O3.oddsHigh, 153, 5);
      break;
    case 4: fill(layout::O4.odds, 306, 6); break;
    case 5: fill(layout::O5.odds, 816, 6); break;
    case 6: fill(layout::O6.odds, 4896, 7); break;
  }
  r[r.size() - 2] = '\r';
  r[r.size() - 1] = '\n';
  return r;
}

struct Store {
  fs::path root;
  std::string key = Key(5, 11);  // among the last races of the day's files

  Store() {
    root = fs::temp_directory_path() / ("zk_odds_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Core.Reset();
    Core.DataFolder = root.string();
    for (int n = 1; n <= 6; ++n) {
      const fs::path path = OddsRecordFile(n, key);
      fs::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary);
      for (int course : {5, 6, 9})
        for (int race = 1; race <= 12; ++race) out << Record(n, Key(course, race));
    }
    Card.Reset();
    Card.CardKind = 1;
    Card.RunnerCount = 18;
    Card.RaceKey = key;
    Card.RaceDate = key.substr(0, 8);
    Card.RaceCourseCode = key.substr(8, 2);
    Card.RaceNumberText = key.substr(14, 2);
    for (int m = 1; m <= 18; ++m) Card.RunnerBrackets[m] = static_cast<std::uint8_t>(m <= 12 ? (m + 1) / 2 : 6 + (m - 12 + 2) / 3);
  }
  ~Store() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_LoadAllOddsOfAnEighteenRunnerRace(benchmark::State& state) {
  Store& s = TheStore();
  for (auto _ : state) {
    LoadRaceOdds(1);
    benchmark::DoNotOptimize(Card.TrifectaOdds[4896]);
  }
  if (!Card.OddsLoaded || Card.TrifectaOdds[4896].empty() || Card.ExactaSyntheticOdds[18].empty()) {
    state.SkipWithError("the odds were not loaded");
  }
  (void)s;
}
BENCHMARK(BM_LoadAllOddsOfAnEighteenRunnerRace)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadTheRaceOddsRecordsOnce(benchmark::State& state) {
  Store& s = TheStore();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int n = 1; n <= 6; ++n) {
      const std::string path = OddsRecordFile(n, s.key);
      const std::int64_t at = FindRecord(path, kOddsRecordLengths[n], {{layout::O1.raceKey.offset, s.key}}, true);
      const std::string rec = ReadFileBytes(path, at, kOddsRecordLengths[n]);
      bytes += rec.size();
      benchmark::DoNotOptimize(rec.data());
    }
  }
  if (bytes != 962 + 2042 + 2654 + 4031 + 12293 + 83285) state.SkipWithError("a record was not found");
}
BENCHMARK(BM_ReadTheRaceOddsRecordsOnce)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
