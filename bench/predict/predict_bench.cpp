// The prediction engine on one race of a generated store: the largest field of the store's
// last day (18 runners on a full store), computed from the store with the base-time files of
// its meetings already written (warm) and with none (every meeting evaluated from its race and
// runner records). Next to the warm computation, the time to read once, whole, every file the
// computation rests on (read_once_ms: the files a computation reads while the program knows
// nothing of the store yet, the store's and the engine's own, base times and index cache), and
// the ratio of the two (ratio); the same computation made knowing nothing of the store, as the
// first of a process is, against the same reference (knowing_nothing_ms, knowing_nothing_ratio). A warm computation reads fewer of them, taking again what it
// still knows of a file while the file is unchanged (opened_files, opened_read_once_ms, and
// opened_ratio against reading once just those). BM_ReadRaceFilesOnce reads the race's own files
// alone.
//
// The store is a generated service imported as the program's set-up does it (MakeBenchStore:
// ZERKA_BENCH_YEARS years of results after two raced unwritten; a month under ZERKA_BENCH_SMOKE).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "core/state.h"
#include "platform/system/state_resets.h"
#include "predict/base_times.h"
#include "predict/engine_store.h"
#include "predict/predict_engine.h"
#include "bench_figures.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root;
  bool ok = false;
  EngineRace race;

  Store() {
    const gen::Date end = testing::BenchStoreEnd();
    root = testing::BenchStoreRoot("zk_predict_bench", end);
    Core.Reset();
    ok = testing::MakeBenchStore(root, end);
    Core.RankingFolder = Core.DataFolder;  // base times beside the records, as in the program
    Core.UserFolder = (root / "Yosou").string();
    if (!ok) return;
    std::string best;
    int most = 0;
    const std::string newest = testing::NewestBenchRaceDay();
    for (const std::string& key : test::StoredRaces(newest, newest)) {
      EngineRace r;
      if (test::EngineRaceFromStore(key, r) && r.card.runnerCount > most) {
        most = r.card.runnerCount;
        race = r;
      }
    }
    ok = most > 0;
  }
  ~Store() {
    testing::RemoveBenchStore(root);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void ComputeOnce(EngineRace race) {
  Predict.Reset();
  ComputeRaceIndices(race);
  benchmark::DoNotOptimize(Predict.Best);
}

void BM_ComputeRaceWarm(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  ComputeOnce(s.race);  // writes the base-time files
  // The files a computation rests on: those it reads while the program knows nothing of the
  // store (every memo empty, the store's folders kept).
  const std::string data = Core.DataFolder, ranking = Core.RankingFolder, user = Core.UserFolder,
                    today = Core.TodayDate;
  auto forgetAll = [&] {
    ResetRegisteredStates();
    Core.DataFolder = data;
    Core.RankingFolder = ranking;
    Core.UserFolder = user;
    Core.SetToday(today);
  };
  std::set<std::string> files;
  {
    forgetAll();
    const FileReadLog log;
    ComputeOnce(s.race);
    files = log.Paths();
  }
  std::set<std::string> opened;  // what a warm computation still opens
  {
    const double read0 = testing::ProcessMegabytesRead();
    const FileReadLog log;
    ComputeOnce(s.race);
    opened = log.Paths();
    state.counters["opens"] = static_cast<double>(log.Opens());
    state.counters["compute_read_MB"] = testing::ProcessMegabytesRead() - read0;
  }
  using Clock = std::chrono::steady_clock;
  const auto c0 = Clock::now();
  for (auto _ : state) ComputeOnce(s.race);
  const double computeMs = 1000 * std::chrono::duration<double>(Clock::now() - c0).count() /
                           static_cast<double>(state.iterations());
  // The same computation with the program knowing nothing of the store (as the first one of a
  // process), as many times.
  double firstSeconds = 0;
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    forgetAll();
    const auto f0 = Clock::now();
    ComputeOnce(s.race);
    firstSeconds += std::chrono::duration<double>(Clock::now() - f0).count();
  }
  const double firstMs = 1000 * firstSeconds / static_cast<double>(state.iterations());
  // The references: those files read once, whole, one after another (warm), as many times.
  auto readOnceMs = [&](const std::set<std::string>& set, std::size_t& bytes) {
    const auto t0 = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) bytes = testing::PlainReadOnce(set);
    return 1000 * std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  };
  std::size_t bytes = 0, openedBytes = 0;
  const double readMs = readOnceMs(files, bytes);
  const double openedMs = readOnceMs(opened, openedBytes);
  state.counters["runners"] = s.race.card.runnerCount;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["read_once_ms"] = readMs;
  state.counters["ratio"] = readMs > 0 ? computeMs / readMs : 0;
  state.counters["knowing_nothing_ms"] = firstMs;
  state.counters["knowing_nothing_ratio"] = readMs > 0 ? firstMs / readMs : 0;
  state.counters["opened_files"] = static_cast<double>(opened.size());
  state.counters["opened_read_once_ms"] = openedMs;
  state.counters["opened_ratio"] = openedMs > 0 ? computeMs / openedMs : 0;
}
BENCHMARK(BM_ComputeRaceWarm)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ComputeRaceCold(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  int meetings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    for (const auto& year : fs::directory_iterator(fs::path(Core.RankingFolder))) {
      fs::remove_all(year.path() / "KT", ec);
    }
    fs::remove(fs::path(Core.RankingFolder) / "KTHiduke.dat", ec);
    state.ResumeTiming();
    ComputeOnce(s.race);
    state.PauseTiming();
    meetings = 0;
    for (const auto& year : fs::directory_iterator(fs::path(Core.RankingFolder))) {
      if (fs::is_directory(year.path() / "KT")) {
        for ([[maybe_unused]] const auto& f : fs::directory_iterator(year.path() / "KT")) ++meetings;
      }
    }
    state.ResumeTiming();
  }
  state.counters["meetings"] = meetings;
}
BENCHMARK(BM_ComputeRaceCold)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The race's files read once, whole: what opening the race reads for its runners' past runs
// (their race indexes and the race and runner files of the days they ran).
void BM_ReadRaceFilesOnce(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  ComputeOnce(s.race);
  std::set<std::string> files;
  for (int i = 0; i < s.race.card.runnerCount; ++i) {
    const EngineRunner& r = s.race.card.runners[i];
    files.insert(HorseRaceIndex(r.horseId));
    for (const EnginePastRun& run : r.runs) {
      if (!run.Exists()) continue;
      files.insert(RunnerRecordFile(run.raceKey));
      files.insert(RaceRecordFile(run.raceKey));
    }
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& p : files) {
      DataFile f;
      if (f.Open(p, FileAccess::Read)) bytes += f.Read(0, static_cast<std::size_t>(f.Size())).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadRaceFilesOnce)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
