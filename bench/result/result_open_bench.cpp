// Opening the race result window on a race of the store: the race's header, laps, payouts,
// course record, base time, runner rows, the marks of the day's index cache and the grid, as
// DisplayRaceResult builds them. In the same run the day files of the race's RA, SE and HR
// records are read once, whole, one after another, and the ratio of the two times reported
// (the aim is under 2; besides those three files the display reads the course's record file
// and builds 18 rows).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1) after two years
// raced unwritten, imported as the program's set-up does; with ZERKA_BENCH_SMOKE set it holds
// a month. Its size is reported (store_MB). The first opening, which works out and writes the
// race's base-time files, is timed apart (first_open_ms); the ratio is that of the openings
// after it, which find the base time already worked out while its files are unchanged.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "result/result_display.h"
#include "result/result_state.h"
#include "settings/settings.h"
#include "bench_figures.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using layout::RA;

// The store and the race of its newest day with the largest field.
struct Store {
  fs::path root;
  bool ok = false;
  std::string key;
  int runners = 0;
  double megabytes = 0;
  double firstOpenSeconds = -1;

  Store() {
    root = testing::BenchStoreRoot("zk_result_open_bench", testing::BenchStoreEnd());
    const gen::Date end = testing::BenchStoreEnd();
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end) && ChooseRace(testing::NewestBenchRaceDay());
    UseOwnFolders(root);
    megabytes = testing::FolderMegabytes(root);
  }
  ~Store() { testing::RemoveBenchStore(root); }

  static void UseOwnFolders(const fs::path& root) {
    Core.UserFolder = (root / "Yosou").string();
    Core.RankingFolder = (root / "own").string();
  }

  bool ChooseRace(const std::string& date) {
    RecordReader reader;
    if (!reader.Open(RaceRecordFile(date + "05010101"), kRaceRecordLength)) return false;
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      const int registered = std::atoi(std::string(Read(r, RA.registered)).c_str());
      if (IsDeletedRecord(r) || registered <= runners) continue;
      runners = registered;
      key = std::string(Read(r, RA.raceKey));
    }
    return runners > 0;
  }

  std::set<std::string> Files() const { return {RaceRecordFile(key), RunnerRecordFile(key), PayoutRecordFile(key)}; }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_OpenResultOfAFullField(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  testing::ResetPeakMemory();
  const std::set<std::string> files = s.Files();
  testing::Span open, reference;
  if (s.firstOpenSeconds < 0) {
    testing::Span first;
    first.Run([&] { DisplayRaceResult(s.key, "", "", 0, ""); });
    s.firstOpenSeconds = first.Wall() / 1000;
  }
  for (auto _ : state) {
    open.Run([&] { DisplayRaceResult(s.key, "", "", 0, ""); });
    benchmark::DoNotOptimize(Result.Grid.size());
    reference.Run([&] { benchmark::DoNotOptimize(testing::PlainReadOnce(files)); });
  }
  state.counters["runners"] = s.runners;
  state.counters["store_MB"] = s.megabytes;
  state.counters["first_open_ms"] = 1000 * s.firstOpenSeconds;
  state.counters["open_ms"] = open.Wall();
  testing::ReportAgainstReference(state, open, reference);
}
BENCHMARK(BM_OpenResultOfAFullField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The result window's race shown once in a freshly started process, next to reading its files once.
void BM_OpenResultFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    testing::StartAfreshOnBenchStore(asked->root);
    Store::UseOwnFolders(asked->root);
    testing::AnswerFirstCall([&] { DisplayRaceResult(asked->args, "", "", 0, ""); });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  const std::set<std::string> files = s.Files();
  testing::FirstCallAgainstReadingOnce(state, "BM_OpenResultFirstCall", {s.root, s.key}, files);
}
BENCHMARK(BM_OpenResultFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zk
