// The analysis run on a generated store: every racecourse back to the start of ten years before
// with race and runner conditions, next to reading once, whole, the race, runner and payout file
// of every JRA race day of the store (the ratio must stay within 2); and the same run with a
// previous-run condition, whose reference also reads the race index of every runner of the races
// that pass the race conditions.
//
// ZERKA_BENCH_YEARS sets the years of results (10 for the figures of a ten-year store); with
// ZERKA_BENCH_SMOKE set the service holds a month. ZERKA_ANALYSIS_BENCH_STORE names a folder that
// keeps the generated store between runs (made when it holds none yet).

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
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root;
  bool ok = false;
  std::set<std::string> dayFiles;  // RA, SE and HR of every JRA race day

  bool keep = false;

  Store() {
    const char* kept = std::getenv("ZERKA_ANALYSIS_BENCH_STORE");
    keep = kept && *kept;
    root = keep ? fs::path(kept) : fs::temp_directory_path() / ("zk_analysis_bench_" + std::to_string(::getpid()));
    Core.Reset();
    if (keep && fs::exists(root / "made")) {
      Core.DataFolder = (root / "JraData").string();
      ok = true;
    } else {
      ok = testing::MakeBenchStore(root, testing::BenchStoreEnd());
      if (ok && keep) std::ofstream(root / "made") << "1";
    }
    Core.SetToday("20241104");  // the import reads the clock
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Core.DataFolder, ec)) {
      const std::string name = e.path().filename().string();
      if (name.size() == 14 && (name.starts_with("RA") || name.starts_with("SE") || name.starts_with("HR")))
        dayFiles.insert(e.path().string());
    }
  }
  ~Store() {
    std::error_code ec;
    if (!keep) fs::remove_all(root, ec);
  }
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
  using Clock = std::chrono::steady_clock;
  AnalysisResult result = RunAnalysis(request);  // warm the page cache
  testing::ReadFilesOnce(reference);
  double run = 0, once = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    result = RunAnalysis(request);
    const auto t1 = Clock::now();
    testing::ReadFilesOnce(reference);
    const auto t2 = Clock::now();
    run += std::chrono::duration<double>(t1 - t0).count();
    once += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["races"] = static_cast<double>(result.Races.size());
  state.counters["files"] = static_cast<double>(reference.size());
  state.counters["read_once_ms"] = once / n * 1e3;
  state.counters["ratio"] = once > 0 ? run / once : 0;
}

void BM_AnalysisTenYears(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  RunAgainstReference(state, TenYears(), s.dayFiles);
}
BENCHMARK(BM_AnalysisTenYears)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnalysisPreviousRun(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  AnalysisRequest r = TenYears();
  r.ZChakuTo = 2;  // third or better last time
  std::set<std::string> reference = s.dayFiles;
  reference.merge(HorseIndexes(s, r));
  RunAgainstReference(state, r, reference);
}
BENCHMARK(BM_AnalysisPreviousRun)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
