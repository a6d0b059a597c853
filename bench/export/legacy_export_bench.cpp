// The legacy export of a race week (the store's newest Saturday and Sunday, every archive kind:
// cards with their horses, local results, results, jockeys, trainers, retired horses) next to
// packing the same member files with LhaPack alone. Reported: the two times, their ratio (it
// must stay within 1.5) and the megabytes of records written per second of the export, and the
// CPU time (all threads, user and system) of each, since the export runs on several threads,
// the bytes the export read, the race-day files dated after the week it opened (later_day_files)
// and peak memory. The same for the first race week of the store's first whole year
// (BM_ExportEarlierRaceWeek), and the newest week's export in a freshly started process
// (BM_ExportFirstCall, next to packing its members).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1 by default; the
// acceptance figure is taken with 10) after two years raced unwritten; with ZERKA_BENCH_SMOKE
// set it holds a month. Its size is reported (store_MB). With ZERKA_BENCH_STORE set the store is
// kept there for later runs (BenchStoreRoot).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "card/race_day_list.h"
#include "core/state.h"
#include "export/export_state.h"
#include "export/export_window.h"
#include "export/legacy_export.h"
#include "export/run_stats.h"
#include "platform/archive/lha.h"
#include "settings/settings.h"
#include "bench_figures.h"
#include "platform/system/read_log.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The export's folders and choices under the store's root: every archive kind.
void UseExportFolders(const fs::path& root) {
  Core.TempFolder = (root / "Temp").string();
  fs::create_directories(root / "out");
  fs::create_directories(root / "members");
  gSettings.ExportFolder = (root / "out").string();
  gSettings.ExportCardAndHorses = gSettings.ExportResults = gSettings.ExportLocalResults = 1;
  gSettings.ExportJockeys = gSettings.ExportTrainers = gSettings.ExportRetired = 1;
}

// A race week's two days exported in one run, as the window's runs pass them.
void ExportWeek(const std::string& saturday, const std::string& sunday) {
  BeginExportRun();
  Export.OverwriteAllYes = true;
  std::vector<LegacyDay> days;
  for (const std::string* day : {&saturday, &sunday}) {
    const int courses = ExportLineCourses(BuildRaceDayLine(*day).value_or(std::string()));
    days.push_back({*day, courses, "0", day == &saturday, day == &sunday});
  }
  ExportLegacyDays(days, {});
}

// The race week (Saturday, Sunday) whose Sunday is the newest race day, or with earliest the
// first race day of the year whose day before is one too; empty when there is none.
std::pair<std::string, std::string> RaceWeek(const std::string& year, bool earliest) {
  std::vector<std::string> days;
  for (const std::string& line : FillRaceDayList(year)) days.push_back(line.substr(0, 8));
  const std::set<std::string> listed(days.begin(), days.end());
  if (earliest) std::reverse(days.begin(), days.end());
  for (const std::string& day : days) {
    gen::Date d;
    if (!gen::Date::Parse(day, d)) continue;
    if (listed.contains((d - 1).Text())) return {(d - 1).Text(), day};
  }
  return {};
}

struct Store {
  fs::path root;
  bool ok = false;
  std::pair<std::string, std::string> newest, earlier;
  double megabytes = 0;

  Store() {
    const gen::Date end = testing::BenchStoreEnd();
    root = testing::BenchStoreRoot("zk_legacy_export_bench", end);
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end);
    megabytes = testing::FolderMegabytes(root);
    newest = RaceWeek(end.Text().substr(0, 4), false);
    const char* y = std::getenv("ZERKA_BENCH_YEARS");
    const int years = std::getenv("ZERKA_BENCH_SMOKE") ? 0 : (y && *y ? std::atoi(y) : 1);
    if (years > 0) earlier = RaceWeek(std::to_string(end.Year() - years + 1), true);
    ok = ok && !newest.second.empty();
    UseExportFolders(root);
  }
  ~Store() {
    std::error_code ec;
    for (const char* made : {"out", "members", "Temp"}) fs::remove_all(root / made, ec);
    testing::RemoveBenchStore(root);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// The week exported next to packing its members alone.
void ExportAgainstPacking(benchmark::State& state, Store& s, const std::pair<std::string, std::string>& week) {
  testing::ResetPeakMemory();
  using Clock = std::chrono::steady_clock;
  double readMB = 0;
  std::size_t laterFiles = 0;
  double exportSeconds = 0, packSeconds = 0, exportCpu = 0, packCpu = 0;
  std::uintmax_t bytes = 0;
  int archives = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(s.root / "out", ec);
    fs::create_directories(s.root / "out");
    state.ResumeTiming();
    const double r0 = testing::ProcessMegabytesRead();
    const double c0 = testing::ProcessCpuSeconds();
    const auto t0 = Clock::now();
    {
      const FileReadLog log;
      ExportWeek(week.first, week.second);
      laterFiles = testing::DayFilesAfter(log.Paths(), week.second);
    }
    const auto t1 = Clock::now();
    const double c1 = testing::ProcessCpuSeconds();
    readMB += testing::ProcessMegabytesRead() - r0;
    state.PauseTiming();
    // The member files of every archive made, kept for the baseline.
    std::vector<std::pair<std::string, std::vector<std::string>>> packs;
    bytes = 0;
    archives = 0;
    for (const auto& e : fs::directory_iterator(s.root / "out")) {
      const fs::path folder = s.root / "members" / e.path().stem();
      fs::create_directories(folder);
      LhaExtract(e.path().string(), folder.string());
      std::vector<LhaEntry> entries;
      LhaList(e.path().string(), entries);
      std::vector<std::string> files;
      for (const LhaEntry& m : entries) {
        files.push_back((folder / m.name).string());
        bytes += m.size;
      }
      packs.emplace_back((s.root / "members" / e.path().filename()).string(), files);
      ++archives;
    }
    state.ResumeTiming();
    const double c2 = testing::ProcessCpuSeconds();
    const auto t2 = Clock::now();
    for (const auto& [archive, files] : packs) LhaPack(archive, files);
    const auto t3 = Clock::now();
    packCpu += testing::ProcessCpuSeconds() - c2;
    exportCpu += c1 - c0;
    exportSeconds += std::chrono::duration<double>(t1 - t0).count();
    packSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["archives"] = archives;
  state.counters["store_MB"] = s.megabytes;
  state.counters["record_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["export_ms"] = 1000 * exportSeconds / n;
  state.counters["pack_ms"] = 1000 * packSeconds / n;
  state.counters["export_cpu_ms"] = 1000 * exportCpu / n;  // every thread's, user and system
  state.counters["pack_cpu_ms"] = 1000 * packCpu / n;
  state.counters["ratio"] = packSeconds > 0 ? exportSeconds / packSeconds : 0;
  state.counters["MB_per_s"] = exportSeconds > 0 ? static_cast<double>(bytes) / 1e6 * n / exportSeconds : 0;
  state.counters["cpu_ms"] = 1000 * exportCpu / n;
  state.counters["MB_read"] = readMB / n;
  state.counters["later_day_files"] = static_cast<double>(laterFiles);
  state.counters["peak_MB"] = testing::PeakMemoryMegabytes();
  state.SetLabel(week.first + "-" + week.second);
}

void BM_ExportRaceWeek(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  ExportAgainstPacking(state, s, s.newest);
}
BENCHMARK(BM_ExportRaceWeek)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ExportEarlierRaceWeek(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok || s.earlier.second.empty()) {
    state.SkipWithError("the generated store has no earlier race week");
    return;
  }
  ExportAgainstPacking(state, s, s.earlier);
}
BENCHMARK(BM_ExportEarlierRaceWeek)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The newest week exported once in a freshly started process (into a folder of its own), next
// to packing the members of that week's archives.
void BM_ExportFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    testing::StartAfreshOnBenchStore(asked->root);
    UseExportFolders(asked->root / "first");
    testing::AnswerFirstCall([&] { ExportWeek(asked->args.substr(0, 8), asked->args.substr(9, 8)); });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  testing::FirstCalls first;
  testing::Span pack;
  for (auto _ : state) {
    std::error_code ec;
    fs::remove_all(s.root / "first", ec);
    if (!first.Run("BM_ExportFirstCall", {s.root, s.newest.first + " " + s.newest.second})) {
      state.SkipWithError("the first call in a new process gave no figures");
      return;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> packs;
    for (const auto& e : fs::directory_iterator(s.root / "first" / "out")) {
      const fs::path folder = s.root / "first" / "members" / e.path().stem();
      fs::create_directories(folder);
      LhaExtract(e.path().string(), folder.string());
      std::vector<LhaEntry> entries;
      LhaList(e.path().string(), entries);
      std::vector<std::string> files;
      for (const LhaEntry& m : entries) files.push_back((folder / m.name).string());
      packs.emplace_back((s.root / "first" / "members" / e.path().filename()).string(), files);
    }
    pack.Run([&] {
      for (const auto& [archive, files] : packs) LhaPack(archive, files);
    });
  }
  std::error_code ec;
  fs::remove_all(s.root / "first", ec);
  first.Report(state);
  state.counters["pack_ms"] = pack.Wall();
  state.counters["ratio"] = pack.Wall() > 0 ? first.span.Wall() / pack.Wall() : 0;
}
BENCHMARK(BM_ExportFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zk
