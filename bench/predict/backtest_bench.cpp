// The whole-year back-test of one year (2024) next to opening every race of that year once: each
// day loaded and each of its races loaded as the back-test's whole-day run loads it. The
// back-test recomputes every race, so the ratio is the cost of predicting and writing over
// loading. Beside them, each day of the year opened and predicted whole without the back-test
// (day_s): what the back-test adds to the whole-day prediction. The back-test runs first in
// the process; beside it, its processor time, the bytes it read (MB_read) against the distinct
// bytes of the files it opened (distinct_MB, read_per_distinct; the aim is at most 2), its opens
// and peak memory.
//
// It also reports what 100 yen on every selected race's ◎, and on its favourite (lowest win
// odds), would have returned, win and place (payout / stake, from the races' payout records);
// the same over every race the program rated (at least one marked runner) for comparison.
//
// The store is a generated service (MakeBenchStore: ZERKA_BENCH_YEARS years of results up to
// the end of 2024, one when unset; a month with ZERKA_BENCH_SMOKE set).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_loader.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/data_file.h"
#include "bench_figures.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "settings/settings.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

const std::string kYear = "2024";

struct Store {
  fs::path root = testing::BenchStoreRoot("zk_backtest_bench", testing::BenchStoreEnd());
  bool ok = false;

  Store() {
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, testing::BenchStoreEnd());
    Core.RankingFolder = Core.DataFolder;  // the base-time files live beside the records, as in the program
    Core.UserFolder = (root / "Yosou").string();
  }
  ~Store() {
    testing::RemoveBenchStore(root);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// The year's race days up to today, newest first.
std::vector<std::string> DaysOfYear() {
  std::vector<std::string> days;
  for (const std::string& line : ReadLineFile(RaceDayListFile(kYear)).value_or(std::vector<std::string>{}))
    if (line.size() >= 8 && line.substr(0, 8) <= Core.TodayDate) days.push_back(line.substr(0, 8));
  return days;
}

// The process's processor time in seconds: the ratio holds while other work shares the machine.
bool OpenDay(const std::string& day) {
  Card.ChosenRaceDay = day;
  Card.CardKind = 1;
  Card.SelectedCourse = 1;
  Card.SelectedRace = 0;
  return OpenRaceDay(0);
}

// Each day predicted whole, every race recomputed, as the back-test's days are.
void PredictEveryDay(const std::vector<std::string>& days) {
  for (const std::string& day : days) {
    if (!OpenDay(day)) continue;
    DayRun.Scope = kScopeAll;
    DayRun.RecomputeAll = true;
    DayRun.CourseSelected.fill(false);
    for (int v = 1; v <= std::min(Card.DayCourseCount, kDayCourses); ++v)
      DayRun.CourseSelected[static_cast<std::size_t>(v)] = true;
    PredictDayRaces(false);
  }
}

int OpenEveryRace(const std::vector<std::string>& days) {
  int races = 0;
  for (const std::string& day : days) {
    if (!OpenDay(day)) continue;
    for (int v = 1; v <= Card.DayCourseCount; ++v) {
      for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r) {
        Card.CurrentCourseIndex = v;
        Card.CurrentRaceIndex = r;
        LoadRace(v);
        ++races;
      }
    }
  }
  return races;
}

// 100 yen on one runner of each race, win and place.
struct Returns {
  long long stake = 0, win = 0, place = 0;
  void Bet(const std::string& hr, int horse) {
    if (horse < 1) return;
    stake += 100;
    auto paid = [&](const Field& entries, const Field& combination, const Field& payout, std::size_t count) {
      long long sum = 0;
      for (std::size_t i = 0; i < count; ++i)
        if (NumberOrZero(Read(hr, entries.At(i, combination))) == horse)
          sum += NumberOrZero(Read(hr, entries.At(i, payout)));
      return sum;
    };
    win += paid(layout::HR.win, layout::HRSingleEntry.combination, layout::HRSingleEntry.payout, 3);
    place += paid(layout::HR.place, layout::HRSingleEntry.combination, layout::HRSingleEntry.payout, 5);
  }
  double WinReturn() const { return stake > 0 ? static_cast<double>(win) / static_cast<double>(stake) : 0; }
  double PlaceReturn() const { return stake > 0 ? static_cast<double>(place) / static_cast<double>(stake) : 0; }
};

// The starter with the lowest win odds (the lower horse number on a tie); 0 when none has odds.
int Favourite(const BacktestRace& race) {
  int best = 0, bestOdds = 0;
  for (int h = 1; h <= race.runnerCount; ++h) {
    const BacktestRace::Runner& r = race.runners[static_cast<std::size_t>(h - 1)];
    const int odds = NumberOrZero(r.winOddsRaw);
    if (r.scratched || odds <= 0) continue;
    if (best == 0 || odds < bestOdds) {
      best = h;
      bestOdds = odds;
    }
  }
  return best;
}

struct Tally {
  int races = 0;
  Returns top, favourite;
  void Add(const BacktestRace& race) {
    std::string path;
    const std::int64_t at = FindPayoutRecord(race.raceKey, path);
    if (at < 0) return;
    const std::string hr = ReadFileBytes(path, at, layout::HR.kLength);
    ++races;
    top.Bet(hr, race.topPick);
    favourite.Bet(hr, Favourite(race));
  }
};

void BM_BacktestOfAYearNextToOpeningItsRaces(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  using Clock = std::chrono::steady_clock;
  const std::vector<std::string> days = DaysOfYear();
  const std::string path = (s.root / "backtest.csv").string();
  double openSeconds = 0, runSeconds = 0, daySeconds = 0, openCpu = 0, runCpu = 0, readMB = 0, peakMB = 0;
  std::set<std::string> opened;
  std::size_t opens = 0;
  int races = 0, predicted = 0;
  BacktestOutcome outcome;
  Tally selected, rated;
  for (auto _ : state) {
    Card.Reset();
    Predict.Reset();
    DayRun.Reset();
    InstallPredictionWiring();
    BacktestSource source = CardBacktestSource();
    source.YearLines = [] { return std::vector<std::string>{" " + kYear + J("年 ")}; };
    const auto predictDay = source.PredictDay;
    predicted = 0;
    rated = Tally{};
    selected = Tally{};
    source.PredictDay = [&](const std::string& date, bool prevMark) {
      BacktestDay day = predictDay(date, prevMark);
      for (const BacktestRace& race : day.races) {
        ++predicted;
        if (race.markedCount > 0) rated.Add(race);
        if (BacktestSelects(race)) selected.Add(race);
      }
      return day;
    };
    testing::ResetPeakMemory();
    const double r2 = testing::ProcessMegabytesRead();
    const auto t2 = Clock::now();
    const double c2 = testing::ProcessCpuSeconds();
    {
      const FileReadLog log;
      WaitScope wait(J("全年ぶん予想しています"));
      BacktestFile file(path);
      outcome = RunBacktest(file, source, Core.TodayDate);
      file.Close();
      opened = log.Paths();
      opens = log.Opens();
    }
    const auto t3 = Clock::now();
    runCpu += testing::ProcessCpuSeconds() - c2;
    readMB += testing::ProcessMegabytesRead() - r2;
    peakMB = testing::PeakMemoryMegabytes();

    Card.Reset();
    Predict.Reset();
    DayRun.Reset();
    InstallPredictionWiring();
    const auto t0 = Clock::now();
    const double c0 = testing::ProcessCpuSeconds();
    races = OpenEveryRace(days);
    const auto t1 = Clock::now();
    openCpu += testing::ProcessCpuSeconds() - c0;
    const auto t4 = Clock::now();
    PredictEveryDay(days);
    daySeconds += std::chrono::duration<double>(Clock::now() - t4).count();
    openSeconds += std::chrono::duration<double>(t1 - t0).count();
    runSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["days"] = static_cast<double>(days.size());
  state.counters["races"] = races;
  state.counters["predicted"] = predicted;
  state.counters["rows"] = outcome.rows;
  state.counters["open_s"] = openSeconds / n;
  state.counters["backtest_s"] = runSeconds / n;
  state.counters["day_s"] = daySeconds / n;
  state.counters["ratio"] = openSeconds > 0 ? runSeconds / openSeconds : 0;
  state.counters["cpu_ratio"] = openCpu > 0 ? runCpu / openCpu : 0;
  const double distinct = testing::FilesMegabytes(opened);
  state.counters["cpu_ms"] = 1000 * runCpu / n;
  state.counters["MB_read"] = readMB / n;
  state.counters["distinct_MB"] = distinct;
  state.counters["read_per_distinct"] = distinct > 0 ? readMB / n / distinct : 0;
  state.counters["opened_files"] = static_cast<double>(opened.size());
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["peak_MB"] = peakMB;
  state.counters["sel_races"] = selected.races;
  state.counters["sel_top_win"] = selected.top.WinReturn();
  state.counters["sel_top_place"] = selected.top.PlaceReturn();
  state.counters["sel_fav_win"] = selected.favourite.WinReturn();
  state.counters["sel_fav_place"] = selected.favourite.PlaceReturn();
  state.counters["all_races"] = rated.races;
  state.counters["all_top_win"] = rated.top.WinReturn();
  state.counters["all_top_place"] = rated.top.PlaceReturn();
  state.counters["all_fav_win"] = rated.favourite.WinReturn();
  state.counters["all_fav_place"] = rated.favourite.PlaceReturn();
}
BENCHMARK(BM_BacktestOfAYearNextToOpeningItsRaces)->Unit(benchmark::kSecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
