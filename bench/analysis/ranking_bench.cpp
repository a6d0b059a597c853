// The horse rankings on a generated store with warm base-time files, each next to reading once,
// whole, the files the work needs (every ratio must stay within 2):
// - a three-year-old cohort computed, next to the cohort's horse record files, each horse's race
//   index and the race and runner files of the runs it counts;
// - the "全馬齢" group loaded from its stored files, next to those files: loaded again (what it
//   took of each cohort kept while the files are unchanged) and loaded first (nothing kept);
// - one week's incremental update, next to the week's race and runner files and the touched
//   ranking files: the week applied again to rankings that hold it (BM_WeekUpdate), and a user's
//   week, from rankings computed a week back (BM_UserWeekUpdate). The user's week is held to the
//   wider reference, every file the update must read (ratio, read_once_ms): those files and, for
//   each horse new to its cohort's file, its horse record file and its race index, which the
//   update reads to build its line; the narrower one is reported apart (narrow_ms, narrow_ratio).
//
// ZERKA_BENCH_YEARS sets the years of results (10 for the figures of a ten-year store); with
// ZERKA_BENCH_SMOKE set the service holds a month; with ZERKA_BENCH_STORE set the store is kept
// there for later runs (BenchStoreRoot). Each case also reports its processor time (cpu_ms, every
// thread of the process) beside its wall time, and its first run in the process apart (first_ms,
// first_ratio): a user runs the week's update once, and only that first update does the whole
// work (its repeats find the horses it appended already in the files).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_files.h"
#include "analysis/ranking_update.h"
#include "analysis/ranking_view.h"
#include "card/card_numbers.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "predict/base_times.h"
#include "bench_figures.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Questions answered "yes" (1) or "no" (2).
struct Answering : DialogBackend {
  int answer = 1;
  int RunBox(BoxKind) override { return answer; }
};

struct Store {
  fs::path root;
  bool ok = false;
  CohortChoices cohorts;
  Answering dialogs;

  Store() {
    Core.Reset();
    const gen::Date end = testing::BenchStoreEnd();
    root = testing::BenchStoreRoot("zk_ranking_bench", end);
    ok = testing::MakeBenchStore(root, end);
    Core.SetToday((end + 1).Text());  // the day after the store's last race day
    Core.RankingFolder = (root / "own").string();
    fs::create_directories(root / "own");
    SetDialogBackend(&dialogs);
    cohorts = StartCohortChoices(Core.TodayYear, Core.TodayMonth);
    // Every cohort computed once: the base-time files are warm and the group's files stored.
    for (int year : RankedBirthYears(Core.TodayYear)) ComputeCohortRanking(year);
  }
  ~Store() {
    SetDialogBackend(nullptr);
    testing::RemoveBenchStore(root);
  }
};

Store& TheStore() {
  static Store s;
  return s;
}

// The files a cohort's computation reads: its horse record files, each horse's race index and
// the race and runner files of the (at most five) JRA runs it counts.
std::set<std::string> CohortFiles(int year) {
  std::set<std::string> files;
  const std::string y = std::to_string(year);
  for (const std::string& bucket : NameBucketKeys()) {
    const std::string path = HorseRecordFile(y, bucket);
    RecordReader reader;
    if (!reader.Open(path, kHorseRecordLength)) continue;
    files.insert(path);
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      const std::string index = HorseRaceIndex(Read(r, layout::UM.horseId));
      files.insert(index);
      const std::vector<TRaceIndexEntry> runs = ReadRaceIndexFile(index);
      int n = 0;
      for (auto it = runs.rbegin(); it != runs.rend() && n < kRankingRuns; ++it) {
        const std::string key(it->RaceKey());
        const std::string_view course = Read(key, layout::RaceKey.course);
        if (course < "01" || course > "10") continue;
        files.insert(RaceRecordFile(key));
        files.insert(RunnerRecordFile(key));
        ++n;
      }
    }
  }
  return files;
}

// The stored ranking and period files of every cohort.
std::set<std::string> RankingFiles() {
  std::set<std::string> files;
  for (int year : RankedBirthYears(Core.TodayYear)) {
    for (const std::string& p : {RankingFile(std::to_string(year)), RankingPeriodFile(std::to_string(year))}) {
      if (FileExists(p)) files.insert(p);
    }
  }
  return files;
}

// Times `work` in each iteration next to reading `files` once (before: what runs first, untimed);
// reports the ratio and the CPU time of the work (every thread's).
// With wider given, the files the work reads beyond those are read once as well, after them: the
// reference (ratio, read_once_ms) is then both, and files alone is reported apart (narrow_ms,
// narrow_ratio). The references are read with plain reads.
template <class Before, class Work>
void Measure(benchmark::State& state, const std::set<std::string>& files, Before before, Work work,
             const std::set<std::string>& wider = {}) {
  testing::ResetPeakMemory();
  double worked = 0, once = 0, cpu = 0, widerOnce = 0, readMB = 0;
  // The library runs a case more than once (a first estimate, then the measured run): the first
  // iteration of the process is kept across them (each case is its own instantiation).
  static double first = -1, firstOnce = 0;
  for (auto _ : state) {
    before();
    const double c0 = testing::ProcessCpuSeconds(), r0 = testing::ProcessMegabytesRead();
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    cpu += testing::ProcessCpuSeconds() - c0;
    readMB += testing::ProcessMegabytesRead() - r0;
    testing::PlainReadOnce(files);
    const auto t2 = Clock::now();
    testing::PlainReadOnce(wider);
    const auto t3 = Clock::now();
    worked += std::chrono::duration<double>(t1 - t0).count();
    once += std::chrono::duration<double>(t2 - t1).count();
    widerOnce += std::chrono::duration<double>(t3 - t2).count();
    if (first < 0) {
      first = std::chrono::duration<double>(t1 - t0).count();
      firstOnce = std::chrono::duration<double>(t3 - t1).count();
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(files.size() + wider.size());
  state.counters["read_once_ms"] = (once + widerOnce) / n * 1e3;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["MB_read"] = readMB / n;
  state.counters["ratio"] = once + widerOnce > 0 ? worked / (once + widerOnce) : 0;
  if (!wider.empty()) {
    state.counters["narrow_files"] = static_cast<double>(files.size());
    state.counters["narrow_ms"] = once / n * 1e3;
    state.counters["narrow_ratio"] = once > 0 ? worked / once : 0;
  }
  state.counters["peak_MB"] = testing::PeakMemoryMegabytes();
  // The case's first run in the benchmark's process, which no earlier run of it has warmed.
  state.counters["first_ms"] = first * 1e3;
  state.counters["first_ratio"] = firstOnce > 0 ? first / firstOnce : 0;
}

void BM_CohortCompute(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  const int year = Core.TodayYear - 3;
  Measure(state, CohortFiles(year), [] {}, [year] { ComputeCohortRanking(year); });
  state.counters["horses"] = static_cast<double>(Ranking.Entries.size());
}
BENCHMARK(BM_CohortCompute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

// The 全馬齢 group loaded from its stored files; before runs, untimed, ahead of each load.
template <class Before>
void MeasureAllAgesGroupLoad(benchmark::State& state, Before before) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  // A cohort without a file (none of its horses has an index) is not computed again: the user
  // declines.
  s.dialogs.answer = 2;
  Measure(state, RankingFiles(), before, [&s] { LoadRanking(s.cohorts.Items, 2); });  // " 全馬齢 "
  s.dialogs.answer = 1;
  state.counters["horses"] = static_cast<double>(Ranking.Entries.size());
}

void BM_AllAgesGroupLoad(benchmark::State& state) { MeasureAllAgesGroupLoad(state, [] {}); }
BENCHMARK(BM_AllAgesGroupLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same load with nothing kept from an earlier one: every cohort's files read and scored.
void BM_AllAgesGroupFirstLoad(benchmark::State& state) {
  MeasureAllAgesGroupLoad(state, [] { Ranking.GroupTakes.Reset(); });
}
BENCHMARK(BM_AllAgesGroupFirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WeekUpdate(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  // A week back from today: the update walks that week's race days.
  const std::string from = DateBackDays(Core.TodayDate, 8);
  std::set<std::string> files;
  for (std::string d = DateForwardDays(from, 1); d <= Core.TodayDate; d = DateForwardDays(d, 1)) {
    for (const std::string& p : {RaceRecordFile(d + "01"), RunnerRecordFile(d + "01")}) {
      if (FileExists(p)) files.insert(p);
    }
  }
  files.merge(RankingFiles());
  Measure(
      state, files,
      [&from] {
        std::string error;
        WriteRankingStamp({from, from}, &error);
      },
      [&s] { UpdateRankingsIncrementally(s.cohorts.Items); });
}
BENCHMARK(BM_WeekUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The race files of the days after `from` up to today, hidden (renamed) while it lives: the
// store looks as it did on `from`, its runs of those days not yet final. A hiding left by a
// process cut short is undone first.
class HiddenRaceDays {
 public:
  explicit HiddenRaceDays(const std::string& from) {
    for (std::string d = DateForwardDays(from, 1); d <= Core.TodayDate; d = DateForwardDays(d, 1)) {
      const fs::path file = ToFsPath(RaceRecordFile(d + "01")).path();
      fs::path hidden = file;
      hidden += ".hidden";
      if (fs::exists(hidden)) fs::rename(hidden, file);
      if (fs::exists(file)) {
        fs::rename(file, hidden);
        hidden_.emplace_back(file, hidden);
      }
    }
  }
  ~HiddenRaceDays() {
    for (const auto& [file, hidden] : hidden_) fs::rename(hidden, file);
  }
  HiddenRaceDays(const HiddenRaceDays&) = delete;
  HiddenRaceDays& operator=(const HiddenRaceDays&) = delete;

 private:
  std::vector<std::pair<fs::path, fs::path>> hidden_;
};

// A user's week: every cohort computed a week back (the week's races not yet in the store, the
// stamp at the day before), those files restored before each run, then updated to today. Every
// horse that ran in the week has its new run entered; those new to their cohort's file are built
// from their records. The base-time files are warm (as the other cases have them). Next to the
// week's race and runner files and the ranking and period files of the cohorts whose horses ran.
void BM_UserWeekUpdate(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  const std::string today = Core.TodayDate;
  const std::string from = DateBackDays(today, 8);
  const std::string folder = Core.RankingFolder;
  const fs::path weekBack = s.root / "week_back", user = s.root / "user_week";
  const auto rankingFiles = [] {
    std::vector<std::string> paths{RankingStampFile()};
    for (int year : RankedBirthYears(Core.TodayYear)) {
      paths.push_back(RankingFile(std::to_string(year)));
      paths.push_back(RankingPeriodFile(std::to_string(year)));
    }
    return paths;
  };
  // The user's folder: the base-time files of the others' folder, the rankings computed there once
  // in the process, with the week's race files hidden and today a week back, and kept aside.
  static const bool computed = [&] {
    fs::remove_all(user);
    fs::remove_all(weekBack);
    fs::copy(folder, user, fs::copy_options::recursive);
    Core.RankingFolder = user.string();
    for (const std::string& p : rankingFiles()) fs::remove(ToFsPath(p).path());
    {
      const HiddenRaceDays hidden(from);
      Core.SetToday(DateForwardDays(from, 1));
      for (int year : RankedBirthYears(Core.TodayYear)) ComputeCohortRanking(year);
      Core.SetToday(today);
    }
    std::string error;
    const bool stamped = WriteRankingStamp({from, from}, &error);
    for (const std::string& p : rankingFiles()) {
      const fs::path file = ToFsPath(p).path();
      if (!fs::exists(file)) continue;
      const fs::path kept = weekBack / fs::relative(file, user);
      fs::create_directories(kept.parent_path());
      fs::copy_file(file, kept);
    }
    Core.RankingFolder = folder;
    return stamped;
  }();
  if (!computed) {
    state.SkipWithError("the week-back rankings could not be made");
    return;
  }
  Core.RankingFolder = user.string();
  const auto restore = [&] {
    for (const auto& kept : fs::recursive_directory_iterator(weekBack)) {
      if (kept.is_regular_file())
        fs::copy_file(kept.path(), user / fs::relative(kept.path(), weekBack), fs::copy_options::overwrite_existing);
    }
  };
  restore();
  std::set<std::string> files;
  std::vector<std::pair<std::string, std::string>> runners;  // the week's final runners: horse id, name
  std::set<int> ran;                                         // their birth years
  for (std::string d = DateForwardDays(from, 1); d <= today; d = DateForwardDays(d, 1)) {
    for (const std::string& p : {RaceRecordFile(d + "01"), RunnerRecordFile(d + "01")}) {
      if (FileExists(p)) files.insert(p);
    }
    RecordReader reader;
    if (!reader.Open(RunnerRecordFile(d + "01"), kRunnerRecordLength)) continue;
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      if (Read(r, layout::SE.dataKind) != "7") continue;
      runners.emplace_back(Read(r, layout::SE.horseId), Read(r, layout::SE.horseName));
      ran.insert(NumberOrZero(runners.back().first.substr(0, 4)));
    }
  }
  for (int year : RankedBirthYears(Core.TodayYear)) {
    if (!ran.contains(year)) continue;
    for (const std::string& p : {RankingFile(std::to_string(year)), RankingPeriodFile(std::to_string(year))}) {
      if (FileExists(p)) files.insert(p);
    }
  }
  // Beyond those, the update reads the horse record file and the race index of each runner new to
  // its cohort's file (built from its records): a reference with them as well.
  std::set<std::string> wider;
  std::map<int, std::set<std::string>> lined;  // the horse ids of each cohort's file a week back
  for (int year : ran) {
    const auto entries = ReadRankingFile(std::to_string(year), {});
    if (!entries) continue;
    std::set<std::string>& ids = lined[year];
    for (const RankingEntry& e : *entries) ids.emplace(std::string_view(e.horseId));
  }
  for (const auto& [id, name] : runners) {
    const auto cohort = lined.find(NumberOrZero(id.substr(0, 4)));
    if (cohort == lined.end() || cohort->second.contains(id)) continue;
    wider.insert(HorseRecordFile(id.substr(0, 4), NameInitialKey(name)));
    wider.insert(HorseRaceIndex(id));
  }
  Measure(state, files, restore, [&s] { UpdateRankingsIncrementally(s.cohorts.Items); }, wider);
  Core.RankingFolder = folder;
}
BENCHMARK(BM_UserWeekUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace zk
