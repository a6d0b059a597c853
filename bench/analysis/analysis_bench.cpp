// The analysis run on a generated store: every racecourse back to the start of ten years before
// with race and runner conditions, next to reading once, whole, the race, runner and payout file
// of every JRA race day of the store (the ratio must stay within 2); and the same run with a
// previous-run condition, whose reference also reads the race index of every runner of the races
// that pass the race conditions.
//
// Beside each: the run's processor time, the bytes it read (MB_read) against the distinct bytes of
// the files it opened (distinct_MB, read_per_distinct), its opens and files, and peak memory; and
// the previous-run analysis's first call in a freshly started process (BM_AnalysisFirstCall).
//
// ZERKA_BENCH_YEARS sets the years of results (10 for the figures of a ten-year store); with
// ZERKA_BENCH_SMOKE set the service holds a month; with ZERKA_BENCH_STORE set the store is kept
// there for later runs (BenchStoreRoot).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "analysis/analysis_conditions.h"
#include "analysis/analysis_run.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "bench_figures.h"
#include "platform/system/read_log.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root;
  bool ok = false;
  std::set<std::string> dayFiles;  // RA, SE and HR of every JRA race day

  Store() {
    root = testing::BenchStoreRoot("zk_analysis_bench", testing::BenchStoreEnd());
    Core.Reset();
    ok = testing::MakeBenchStore(root, testing::BenchStoreEnd());
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Core.DataFolder, ec)) {
      const std::string name = e.path().filename().string();
      if (name.size() == 14 && (name.starts_with("RA") || name.starts_with("SE") || name.starts_with("HR")))
        dayFiles.insert(e.path().string());
    }
  }
  ~Store() { testing::RemoveBenchStore(root); }
};

Store& TheStore() {
  static Store s;
  return s;
}

// Turf races of 1600 m and more, runners of the first five in popularity.
AnalysisRequest TenYears() {
  AnalysisRequest r;
  r.DaysStart = 8;  // 10年前の始め
  r.Course = 0;
  r.DistanceFrom = 1600;
  r.NinkiTo = 4;
  return r;
}

// The same with a previous-run condition: third or better last time.
AnalysisRequest PreviousRun() {
  AnalysisRequest r = TenYears();
  r.ZChakuTo = 2;
  return r;
}

// The race index of every runner of the races that pass the request's race conditions.
std::set<std::string> HorseIndexes(const Store& s, const AnalysisRequest& request) {
  const RaceConditions c = DecodeRaceConditions(request);
  std::set<std::string> passing, files;
  for (const std::string& path : s.dayFiles) {
    if (fs::path(path).filename().string().starts_with("RA")) {
      RecordReader reader;
      if (!reader.Open(path, kRaceRecordLength)) continue;
      for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next())
        if (RacePasses(c, ReadRaceFacts(rec))) passing.insert(std::string(Read(rec, layout::RA.raceKey)));
    }
  }
  for (const std::string& path : s.dayFiles) {
    if (!fs::path(path).filename().string().starts_with("SE")) continue;
    RecordReader reader;
    if (!reader.Open(path, kRunnerRecordLength)) continue;
    for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next())
      if (passing.count(std::string(Read(rec, layout::SE.raceKey))))
        files.insert(HorseRaceIndex(Read(rec, layout::SE.horseId)));
  }
  return files;
}

void RunAgainstReference(benchmark::State& state, const AnalysisRequest& request,
                         const std::set<std::string>& reference) {
  AnalysisResult result = RunAnalysis(request);  // warm the page cache
  testing::PlainReadOnce(reference);
  testing::ResetPeakMemory();
  testing::Span run, once;
  std::set<std::string> opened;
  std::size_t opens = 0;
  for (auto _ : state) {
    const FileReadLog log;
    run.Run([&] { result = RunAnalysis(request); });
    opened = log.Paths();
    opens = log.Opens();
    once.Run([&] { testing::PlainReadOnce(reference); });
    state.SetIterationTime(run.wallMs.back() / 1000);
  }
  const double distinct = testing::FilesMegabytes(opened);
  state.counters["races"] = static_cast<double>(result.Races.size());
  state.counters["files"] = static_cast<double>(reference.size());
  state.counters["opened_files"] = static_cast<double>(opened.size());
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["distinct_MB"] = distinct;
  state.counters["read_per_distinct"] = distinct > 0 ? run.Read() / distinct : 0;
  testing::ReportAgainstReference(state, run, once);
}

void BM_AnalysisTenYears(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  RunAgainstReference(state, TenYears(), s.dayFiles);
}
BENCHMARK(BM_AnalysisTenYears)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_AnalysisPreviousRun(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  const AnalysisRequest r = PreviousRun();
  std::set<std::string> reference = s.dayFiles;
  reference.merge(HorseIndexes(s, r));
  RunAgainstReference(state, r, reference);
}
BENCHMARK(BM_AnalysisPreviousRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The previous-run analysis run once in a freshly started process, next to reading once the
// files of its reference.
void BM_AnalysisFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    Core.Reset();
    testing::UseBenchStore(asked->root);
    testing::AnswerFirstCall([&] { benchmark::DoNotOptimize(RunAnalysis(PreviousRun()).Races.size()); });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  std::set<std::string> reference = s.dayFiles;
  reference.merge(HorseIndexes(s, PreviousRun()));
  testing::FirstCallAgainstReadingOnce(state, "BM_AnalysisFirstCall", {s.root, ""}, reference);
}
BENCHMARK(BM_AnalysisFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zk
