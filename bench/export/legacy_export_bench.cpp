// The legacy export of a race week (the store's newest Saturday and Sunday, every archive kind:
// cards with their horses, local results, results, jockeys, trainers, retired horses) next to
// packing the same member files with LhaPack alone. Reported: the two times, their ratio (it
// must stay within 1.5) and the megabytes of records written per second of the export, and the
// CPU time (all threads, user and system) of each, since the export runs on several threads.
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1 by default; the
// acceptance figure is taken with 10) after two years raced unwritten; with ZERKA_BENCH_SMOKE
// set it holds a month. Its size is reported (store_MB). With ZERKA_BENCH_STORE set the store is
// kept there for later runs (BenchStoreRoot).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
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
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root;
  bool ok = false;
  std::string saturday, sunday;
  double megabytes = 0;

  Store() {
    const gen::Date end = testing::BenchStoreEnd();
    root = testing::BenchStoreRoot("zk_legacy_export_bench", end);
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end);
    megabytes = testing::FolderMegabytes(root);
    sunday = end.Text();
    saturday = (end - 1).Text();
    Core.TempFolder = (root / "Temp").string();
    fs::create_directories(root / "out");
    fs::create_directories(root / "members");
    gSettings.ExportFolder = (root / "out").string();
    gSettings.ExportCardAndHorses = gSettings.ExportResults = gSettings.ExportLocalResults = 1;
    gSettings.ExportJockeys = gSettings.ExportTrainers = gSettings.ExportRetired = 1;
  }
  ~Store() {
    std::error_code ec;
    for (const char* made : {"out", "members", "Temp"}) fs::remove_all(root / made, ec);
    testing::RemoveBenchStore(root);
  }

  void ExportWeek() const {
    BeginExportRun();
    Export.OverwriteAllYes = true;
    // Both days in one run, as the window's runs pass them.
    std::vector<LegacyDay> days;
    for (const std::string* day : {&saturday, &sunday}) {
      const int courses = ExportLineCourses(BuildRaceDayLine(*day).value_or(std::string()));
      days.push_back({*day, courses, "0", day == &saturday, day == &sunday});
    }
    ExportLegacyDays(days, {});
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_ExportRaceWeek(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store could not be made");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double exportSeconds = 0, packSeconds = 0, exportCpu = 0, packCpu = 0;
  std::uintmax_t bytes = 0;
  int archives = 0;
  for (auto _ : state) {
    const double c0 = testing::ProcessCpuSeconds();
    const auto t0 = Clock::now();
    s.ExportWeek();
    const auto t1 = Clock::now();
    const double c1 = testing::ProcessCpuSeconds();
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
}
BENCHMARK(BM_ExportRaceWeek)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
