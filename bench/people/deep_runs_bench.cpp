// The jockey deep-statistics window's list on a generated store: the busiest jockey's
// "最近３年" (at most 3000 runs) loaded and aggregated, next to reading once, whole, the
// jockey's index file and every day's race, runner and payout file those runs touch (the
// ratio must stay within 2); and a filter change, which only recomputes the statistics from
// the runs in memory (it must stay under 50 ms for 3000 runs).
//
// ZERKA_BENCH_YEARS sets the years of results (10 for the figures of a ten-year store); with
// ZERKA_BENCH_SMOKE set the service holds a month.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/state.h"
#include "people/deep_runs.h"
#include "people/deep_stats.h"
#include "bench_figures.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root;
  bool ok = false;
  DeepSubject jockey;

  Store() {
    root = testing::BenchStoreRoot("zk_people_bench", testing::BenchStoreEnd());
    Core.Reset();
    ok = testing::MakeBenchStore(root, testing::BenchStoreEnd()) && ChooseJockey();
  }
  ~Store() { testing::RemoveBenchStore(root); }
  // The jockey with the largest race index.
  bool ChooseJockey() {
    const fs::path folder = fs::path(Core.DataFolder) / "KSSE";
    std::uintmax_t largest = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
      const std::string name = e.path().filename().string();
      if (e.file_size() > largest && name.size() == 13) {
        largest = e.file_size();
        jockey.code = name.substr(4, 5);
      }
    }
    jockey.kind = DeepKind::kJockey;
    return largest > 0;
  }
};

Store& TheStore() {
  static Store s;
  return s;
}

std::set<std::string> Touched(const Store& s, const DeepList& list) {
  std::set<std::string> files = {JockeyRaceIndex(s.jockey.code)};
  for (const DeepRun& r : list.runs) {
    files.insert(RaceRecordFile(r.raceKey));
    files.insert(RunnerRecordFile(r.raceKey));
    files.insert(PayoutRecordFile(r.raceKey));
  }
  return files;
}

void BM_DeepListThreeYears(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no jockey index");
    return;
  }
  using Clock = std::chrono::steady_clock;
  const DeepPeriod period = DeepPeriodOf(3, s.jockey, Core.TodayDate, Core.TodayYear);
  DeepList list = BuildDeepList(s.jockey, period, {});  // warm the page cache
  double build = 0, once = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    list = BuildDeepList(s.jockey, period, {});
    benchmark::DoNotOptimize(AggregateDeepStats(DeepKind::kJockey, list.runs, DeepFilter{}));
    const auto t1 = Clock::now();
    testing::PlainReadOnce(Touched(s, list));
    const auto t2 = Clock::now();
    build += std::chrono::duration<double>(t1 - t0).count();
    once += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["runs"] = static_cast<double>(list.runs.size());
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["ratio"] = once > 0 ? build / once : 0;
}
BENCHMARK(BM_DeepListThreeYears)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DeepFilterChange(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no jockey index");
    return;
  }
  const DeepList list = BuildDeepList(s.jockey, DeepPeriodOf(3, s.jockey, Core.TodayDate, Core.TodayYear), {});
  DeepFilter f;
  int step = 0;
  for (auto _ : state) {
    f.course = step % 11;
    f.breakdown = 1 + step % 3;
    ++step;
    benchmark::DoNotOptimize(AggregateDeepStats(DeepKind::kJockey, list.runs, f));
  }
  state.counters["runs"] = static_cast<double>(list.runs.size());
}
BENCHMARK(BM_DeepFilterChange)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
