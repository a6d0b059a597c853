// The whole-day prediction of a day of 36 races (three venues of twelve) next to reading once,
// with plain reads, the files the run needs (every file it opened; ratio of the medians), and
// next to opening those 36 races one after another as the run itself loads them (open_ratio).
// Every race is computed from its past runs (no day cache, no index cache file). The base-time
// files are warm, as the program keeps them: a child process writes them before the timing, so
// the first timed run is the process's first (first_day_ms). Beside them: the run's processor
// time (every thread), the bytes it read (MB_read) against the distinct bytes of the files it
// opened (distinct_MB, read_per_distinct), its opens, its asks for files that are not there,
// the race-day files dated after the day (later_day_files) and peak memory. The same for the
// oldest day of three venues of the store's first whole year (BM_WholeDayOfAnEarlierYear), and
// the run's first call in a freshly started process (BM_WholeDayFirstCall).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1) after two years
// raced unwritten; with ZERKA_BENCH_SMOKE set it holds a month.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_day_list.h"
#include "card/race_loader.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/predict_engine.h"
#include "settings/settings.h"
#include "bench_figures.h"
#include "platform/system/read_log.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;


// Loads a day as the race-day list does.
void OpenDay(const std::string& day) {
  Card.Reset();
  Card.ChosenRaceDay = day;
  Card.CardKind = 1;
  Card.SelectedCourse = 1;
  Card.SelectedRace = 0;
  OpenRaceDay(0);
}

// The day's races predicted whole, every race computed again.
void PredictDay() {
  ClearDayCaches();
  DayRun.Scope = kScopeAll;
  DayRun.RecomputeAll = true;
  DayRun.CourseSelected = {false, true, true, true, false};
  PredictDayRaces(false);
}

void UseStoreFolders(const fs::path& root) {
  Core.RankingFolder = Core.DataFolder;
  Core.UserFolder = (root / "Yosou").string();
}

struct Store {
  fs::path root = testing::BenchStoreRoot("zk_day_bench", testing::BenchStoreEnd());
  bool ok = false;
  std::string newest, earlier;  // the newest day of three venues, and an earlier one

  Store() {
    const gen::Date end = testing::BenchStoreEnd();
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end);
    newest = ok ? ChooseDay(end.Text().substr(0, 4), false) : std::string();
    // The store's first whole year: its first day is the end less the years (and a month when smoke).
    const char* y = std::getenv("ZERKA_BENCH_YEARS");
    const int years = std::getenv("ZERKA_BENCH_SMOKE") ? 0 : (y && *y ? std::atoi(y) : 1);
    earlier = ok && years > 0 ? ChooseDay(std::to_string(end.Year() - years + 1), true) : std::string();
    ok = ok && !newest.empty();
    UseStoreFolders(root);
  }
  ~Store() {
    testing::RemoveBenchStore(root);
  }
  // The newest (or the oldest) day of three venues of a year, else empty.
  static std::string ChooseDay(const std::string& year, bool oldest) {
    std::vector<std::string> lines = FillRaceDayList(year);
    if (oldest) std::reverse(lines.begin(), lines.end());
    for (const std::string& line : lines) {
      if (line.substr(8, 2) == J("特")) continue;
      OpenDay(line.substr(0, 8));
      if (Card.DayCourseCount == 3) return line.substr(0, 8);
    }
    return {};
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// The day's whole prediction timed as described above.
void PredictWholeDay(benchmark::State& state, const std::string& day) {
  Store& s = TheStore();
  testing::ResetPeakMemory();
  OpenDay(day);
  ConnectDayRunToCard();
  // A child process writes the base-time files, so that the first run timed here is this
  // process's first, with nothing built beforehand.
  if (const pid_t child = ::fork(); child == 0) {
    PredictDay();
    ::_exit(0);
  } else if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  testing::Span run, open, reference;
  std::set<std::string> files;
  std::size_t opens = 0, missingAsks = 0, missingFiles = 0;
  int races = 0;
  for (auto _ : state) {
    state.PauseTiming();
    OpenDay(day);
    ConnectDayRunToCard();
    state.ResumeTiming();
    races = 0;
    open.Run([&] {
      for (int v = 1; v <= 3; ++v) {
        for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r) {
          Card.CurrentCourseIndex = v;
          Card.CurrentRaceIndex = r;
          LoadRace(v);
          benchmark::DoNotOptimize(Card.RunnerCount);
          ++races;
        }
      }
    });
    const FileReadLog log;
    run.Run(PredictDay);
    files = log.Paths();
    opens = log.Opens();
    missingAsks = log.MissingAsks();
    missingFiles = log.MissingPaths().size();
    reference.Run([&] { benchmark::DoNotOptimize(testing::PlainReadOnce(files)); });
  }
  const double distinct = testing::FilesMegabytes(files);
  testing::ReportAgainstReference(state, run, reference);
  state.counters["races"] = races;
  state.counters["first_day_ms"] = run.wallMs.empty() ? 0 : run.wallMs.front();
  state.counters["open_ms"] = open.Wall();
  state.counters["open_ratio"] = open.Wall() > 0 ? run.Wall() / open.Wall() : 0;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["missing_asks"] = static_cast<double>(missingAsks);
  state.counters["missing_files"] = static_cast<double>(missingFiles);
  state.counters["later_day_files"] = static_cast<double>(testing::DayFilesAfter(files, day));
  state.counters["distinct_MB"] = distinct;
  state.counters["read_per_distinct"] = distinct > 0 ? run.Read() / distinct : 0;
  state.counters["store_MB"] = testing::FolderMegabytes(s.root / "JraData");
  state.SetLabel(day);
}

void BM_WholeDayNextToReadingItsFiles(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no day of three venues");
    return;
  }
  PredictWholeDay(state, s.newest);
}
BENCHMARK(BM_WholeDayNextToReadingItsFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

void BM_WholeDayOfAnEarlierYear(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok || s.earlier.empty()) {
    state.SkipWithError("the generated store has no earlier day of three venues");
    return;
  }
  PredictWholeDay(state, s.earlier);
}
BENCHMARK(BM_WholeDayOfAnEarlierYear)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

// The newest day predicted whole once in a freshly started process (its base-time files written
// by the runs before), next to reading once the files the run needs.
void BM_WholeDayFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    testing::StartAfreshOnBenchStore(asked->root);
    UseStoreFolders(asked->root);
    testing::AnswerFirstCall([&] {
      OpenDay(asked->args);
      ConnectDayRunToCard();
      PredictDay();
    });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no day of three venues");
    return;
  }
  std::set<std::string> files;
  {
    OpenDay(s.newest);
    ConnectDayRunToCard();
    const FileReadLog log;
    PredictDay();
    files = log.Paths();
  }
  testing::FirstCallAgainstReadingOnce(state, "BM_WholeDayFirstCall", {s.root, s.newest}, files);
}
BENCHMARK(BM_WholeDayFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zk
