// The leading pages and the results page on a generated store: a leading-jockey (trainer) year
// loaded, sorted and turned into grid rows, next to reading that year's and the next year's
// record files once, whole (the ratio must stay within 2); and a results day's races and every
// race's panel, which read only that day's race, runner and payout files, next to reading those
// three files once.
//
// ZERKA_BENCH_YEARS sets the years of results; with ZERKA_BENCH_SMOKE set the service holds a
// month.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "analysis/leading_tables.h"
#include "analysis/results_tab.h"
#include "core/data_store.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"
#include "bench_figures.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Store {
  fs::path root;
  bool ok = false;

  Store() {
    root = testing::BenchStoreRoot("zk_leading_bench", testing::BenchStoreEnd());
    Core.Reset();
    ok = testing::MakeBenchStore(root, testing::BenchStoreEnd());
  }
  ~Store() { testing::RemoveBenchStore(root); }
};

Store& TheStore() {
  static Store s;
  return s;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void Leading(benchmark::State& state, LeadingKind kind) {
  Store& s = TheStore();
  // Last year when its file is there (the next year's file is then read too), else this year.
  const std::string lastYear = std::to_string(Core.TodayYear - 1);
  const bool twoFiles = FileExists(LeadingKindOf(kind).file(lastYear));
  const std::string year = twoFiles ? lastYear : std::to_string(Core.TodayYear);
  if (!s.ok || !FileExists(LeadingKindOf(kind).file(year))) {
    state.SkipWithError("the generated store has no record file");
    return;
  }
  const std::string item = " " + year + J("年度 ");
  const std::set<std::string> files = {LeadingKindOf(kind).file(year),
                                       LeadingKindOf(kind).file(std::to_string(std::stoi(year) + 1))};
  double shown = 0, once = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const LeadingTable table = ComputeLeadingTable(kind, item, Core.TodayDate);
    const LeadingGridRows grid = LeadingGrid(table, 1, false);
    const auto t1 = Clock::now();
    testing::PlainReadOnce(files);
    const auto t2 = Clock::now();
    rows = grid.cells.size();
    shown += Seconds(t0, t1);
    once += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["ratio"] = once > 0 ? shown / once : 0;
}

void BM_LeadingJockeyYear(benchmark::State& state) { Leading(state, LeadingKind::kJockey); }
void BM_LeadingTrainerYear(benchmark::State& state) { Leading(state, LeadingKind::kTrainer); }
BENCHMARK(BM_LeadingJockeyYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LeadingTrainerYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The newest stored day with races: its races and the panel of each race.
void BM_ResultsDay(benchmark::State& state) {
  Store& s = TheStore();
  std::string date;
  for (int back = 0; back < 30 && date.empty() && s.ok; ++back) {
    const std::string d = DateBackDays(Core.TodayDate, back);
    if (FileExists(PayoutRecordFile(d + "05")) && FileExists(RaceRecordFile(d + "05"))) date = d;
  }
  if (date.empty()) {
    state.SkipWithError("the generated store has no race day");
    return;
  }
  const std::set<std::string> files = {RaceRecordFile(date + "05"), RunnerRecordFile(date + "05"),
                                       PayoutRecordFile(date + "05")};
  double shown = 0, once = 0;
  int panels = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const ResultsDay day = LoadResultsDay(date);
    panels = 0;
    for (std::size_t c = 0; c < day.courses.size(); ++c) {
      for (int r = 1; r <= 12; ++r) {
        if (day.cells[c][static_cast<std::size_t>(r)] == " ") continue;
        benchmark::DoNotOptimize(BuildResultPanel(ResultsRaceKey(day.courses[c], r), day.cells[c][0]));
        ++panels;
      }
    }
    const auto t1 = Clock::now();
    testing::PlainReadOnce(files);
    const auto t2 = Clock::now();
    shown += Seconds(t0, t1);
    once += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["panels"] = panels;
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["per_panel_ratio"] = once > 0 && panels > 0 ? shown / once / panels : 0;
}
BENCHMARK(BM_ResultsDay)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace zk

