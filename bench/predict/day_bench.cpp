// The whole-day prediction of a day of 36 races (three venues of twelve) next to opening those
// 36 races one after another, as the run itself loads them. Every race is computed from its past
// runs (no day cache, no index cache file), so the ratio is the cost of predicting over loading.
// The base-time files are warm, as the program keeps them: a child process writes them before
// the timing, so the first timed run is the process's first (first_ratio) and the mean (ratio)
// includes it. day_read_MB: the bytes the last run read.
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1) after two years
// raced unwritten; with ZERKA_BENCH_SMOKE set it holds a month.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;


struct Store {
  fs::path root = testing::BenchStoreRoot("zk_day_bench", gen::Date::FromYmd(2024, 11, 3));
  bool ok = false;
  std::string day;
  int races = 0;

  Store() {
    const gen::Date end = gen::Date::FromYmd(2024, 11, 3);
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end) && ChooseDay(end.Text().substr(0, 4));
    Core.RankingFolder = Core.DataFolder;
    Core.UserFolder = (root / "Yosou").string();
  }
  ~Store() {
    testing::RemoveBenchStore(root);
  }
  // The newest day of three venues.
  bool ChooseDay(const std::string& year) {
    for (const std::string& line : FillRaceDayList(year)) {
      if (line.substr(8, 2) == J("特")) continue;
      day = line.substr(0, 8);
      Open();
      if (Card.DayCourseCount != 3) continue;
      races = 0;
      for (int v = 1; v <= 3; ++v) races += Card.CourseRaceCounts[static_cast<std::size_t>(v)];
      return true;
    }
    return false;
  }
  void Open() const {
    Card.Reset();
    Card.ChosenRaceDay = day;
    Card.CardKind = 1;
    Card.SelectedCourse = 1;
    Card.SelectedRace = 0;
    OpenRaceDay(0);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_WholeDayNextToOpeningItsRaces(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no day of three venues");
    return;
  }
  using Clock = std::chrono::steady_clock;
  auto predictDay = [] {
    ClearDayCaches();
    DayRun.Scope = kScopeAll;
    DayRun.RecomputeAll = true;
    DayRun.CourseSelected = {false, true, true, true, false};
    PredictDayRaces(false);
  };
  s.Open();
  ConnectDayRunToCard();
  // A child process writes the base-time files, so that the first run timed here is this
  // process's first, with nothing built beforehand.
  if (const pid_t child = ::fork(); child == 0) {
    predictDay();
    ::_exit(0);
  } else if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  double openSeconds = 0, runSeconds = 0, firstOpen = 0, firstRun = 0, megabytes = 0, openCpu = 0, runCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Open();
    ConnectDayRunToCard();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const double c0 = testing::ProcessCpuSeconds();
    for (int v = 1; v <= 3; ++v) {
      for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r) {
        Card.CurrentCourseIndex = v;
        Card.CurrentRaceIndex = r;
        LoadRace(v);
        benchmark::DoNotOptimize(Card.RunnerCount);
      }
    }
    const auto t1 = Clock::now();
    const double c1 = testing::ProcessCpuSeconds();
    const double read0 = testing::ProcessMegabytesRead();
    predictDay();
    megabytes = testing::ProcessMegabytesRead() - read0;
    const auto t2 = Clock::now();
    openCpu += c1 - c0;
    runCpu += testing::ProcessCpuSeconds() - c1;
    const double open = std::chrono::duration<double>(t1 - t0).count();
    const double run = std::chrono::duration<double>(t2 - t1).count();
    if (firstOpen == 0) {
      firstOpen = open;
      firstRun = run;
    }
    openSeconds += open;
    runSeconds += run;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["races"] = s.races;
  state.counters["open_ms"] = 1000 * openSeconds / n;
  state.counters["day_ms"] = 1000 * runSeconds / n;
  state.counters["first_day_ms"] = 1000 * firstRun;
  state.counters["ratio"] = openSeconds > 0 ? runSeconds / openSeconds : 0;  // the first run included
  state.counters["first_ratio"] = firstOpen > 0 ? firstRun / firstOpen : 0;
  state.counters["cpu_ratio"] = openCpu > 0 ? runCpu / openCpu : 0;  // the same in processor time
  state.counters["open_cpu_ms"] = 1000 * openCpu / n;
  state.counters["day_cpu_ms"] = 1000 * runCpu / n;
  state.counters["day_read_MB"] = megabytes;
  state.counters["store_MB"] = testing::FolderMegabytes(s.root / "JraData");
}
BENCHMARK(BM_WholeDayNextToOpeningItsRaces)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zk
