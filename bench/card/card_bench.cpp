// The race card's reads for one race on a generated store: the five past runs of each runner
// (race and runner records), the record lines from the horse records, the jockeys' rates, the
// course record and the running styles, for the race of the store's last day with the largest
// field. In the same run it reads once, whole, every file the race touches (the same files,
// opened and read one after another) and reports the ratio of the two times: the card's reads
// open each file once per race, so the ratio stays near 1 (it must stay under 3).
//
// The store is a generated service of one year of results (after two years raced unwritten, so
// careers are under way) imported as the program's set-up does. The files a race touches are
// day files of the race days (their size does not depend on how many years the store holds),
// the runners' race indexes and name-bucket horse files (careers of up to a few years, as on a
// ten-year store), a year's jockey file and the course record file (which holds fewer
// records). ZERKA_BENCH_YEARS sets the years of results; with ZERKA_BENCH_SMOKE set the
// service holds a month.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "card/card_lookups.h"
#include "card/card_state.h"
#include "card/past_runs.h"
#include "card/record_lines.h"
#include "card/running_styles.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "bench_figures.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The generated store and the race read from it.
struct Store {
  fs::path root;
  bool ok = false;
  std::string raceKey;
  struct Runner {
    std::string horseId, name, jockeyCode;
  };
  std::vector<Runner> runners;
  std::string distance, track, raceKind;

  Store() {
    root = testing::BenchStoreRoot("zk_card_bench", testing::BenchStoreEnd());
    Core.Reset();
    const gen::Date end = testing::BenchStoreEnd();
    ok = testing::MakeBenchStore(root, end) && ChooseRace(testing::NewestBenchRaceDay());
  }
  ~Store() { testing::RemoveBenchStore(root); }

  // The race of the day with the most runners, and its runners.
  bool ChooseRace(const std::string& date) {
    const std::string probe = date + "05000001";
    DataFile se;
    if (!se.Open(RunnerRecordFile(probe), FileAccess::Read)) return false;
    const std::int64_t n = se.RecordCount(kRunnerRecordLength);
    std::map<std::string, std::vector<Runner>> races;
    for (std::int64_t i = 0; i < n; ++i) {
      const std::string r = se.ReadRecord(i, kRunnerRecordLength);
      if (IsDeletedRecord(r)) continue;
      races[std::string(Read(r, layout::SE.raceKey))].push_back(
          {std::string(Read(r, layout::SE.horseId)), std::string(Read(r, layout::SE.horseName)),
           std::string(Read(r, layout::SE.jockeyCode))});
    }
    for (auto& [key, field] : races) {
      if (field.size() > runners.size()) {
        raceKey = key;
        runners = field;
      }
    }
    std::string path;
    const std::int64_t at = FindRaceRecord(raceKey, path);
    if (at < 0) return false;
    const std::string ra = ReadFileBytes(path, at, kRaceRecordLength);
    distance = Read(ra, layout::RA.distance);
    track = Read(ra, layout::RA.track);
    raceKind = Read(ra, layout::RA.raceKind);
    return !runners.empty();
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// The card's reads for the race; returns every file it read.
std::set<std::string> ReadRace(const Store& s) {
  std::set<std::string> files;
  RecordFileCache cache;
  Card.Reset();
  Card.RaceDate = s.raceKey.substr(0, 8);
  Card.RaceDistance = std::atoi(s.distance.c_str());
  Card.RunnerCount = static_cast<int>(std::min<std::size_t>(s.runners.size(), kMaxRunners));
  for (int row = 1; row <= Card.RunnerCount; ++row) {
    const Store::Runner& r = s.runners[static_cast<std::size_t>(row - 1)];
    Card.RunnerEntryIndex[row] = row;
    // Five past runs before the race, newest first.
    files.insert(HorseRaceIndex(r.horseId));
    const std::vector<TRaceIndexEntry> runs = HorseRuns(r.horseId);
    int slot = 0;
    for (auto e = runs.rbegin(); e != runs.rend() && slot < kPastRunSlots; ++e) {
      if (e->RaceKey() >= std::string_view(s.raceKey).substr(0, 8)) continue;
      ++slot;
      Card.ClearPastRun(row, slot);
      ReadPastRun(row, slot, e->RaceKey(), r.horseId);
    }
    // Record lines from the horse record.
    std::string path;
    const std::int64_t at = FindHorseRecord(r.name, r.horseId, path);
    if (at >= 0) {
      Card.RunnerHorseRecordOffsets[row] = static_cast<int>(Card.RunnerHorseRecords.size());
      Card.RunnerHorseRecords += ReadFileBytes(path, at, kHorseRecordLength);
    }
    RecordLinesFromHorseRecord(row);
    Card.RunnerRecordAll[row] = RecordLineFromCounts(row, static_cast<int>(layout::UM.jraCounts.offset) + 1, 0);
    Card.RunnerJockeyBases[row] =
        JockeyYearRates(r.jockeyCode, Card.RunnerJockeyWinRates[row], Card.RunnerJockeyTop3Rates[row]);
    Card.RunnerBaseStyles[row] = StyleFromRecentRuns(row);
  }
  CourseRecordTexts texts;
  CourseRecord(Card.RaceDate, s.raceKey.substr(8, 2), s.track, Card.RaceDistance, s.raceKind,
               CourseRecordMode::kCard, texts);
  ComputeRunnerStyles();
  for (const std::string& p : cache.FilePaths()) files.insert(p);
  return files;
}

void BM_RaceCardReads(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  using Clock = std::chrono::steady_clock;
  std::set<std::string> files = ReadRace(s);  // warm the page cache
  double card = 0, once = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    files = ReadRace(s);
    const auto t1 = Clock::now();
    bytes = testing::PlainReadOnce(files);
    const auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    card += a;
    once += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(a);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["runners"] = Card.RunnerCount;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["ratio"] = once > 0 ? card / once : 0;
}
BENCHMARK(BM_RaceCardReads)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace zk
