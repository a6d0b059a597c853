#pragma once
// A store filled from a generated data service, imported as the program's set-up imports it:
// for tests and benchmarks that open race days of realistic size.

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/state.h"
#include "import/import_controller.h"
#include "import/import_state.h"
#include "platform/jvlink/local_jvlink.h"
#include "platform/system/file_system.h"
#include "settings/settings.h"
#include "tools/gen/service.h"

namespace zk::testing {

// Imports the service at serviceFolder into Core.DataFolder (which must exist) with no window.
// True when every spec was imported to its end.
inline bool ImportGeneratedService(const std::filesystem::path& serviceFolder) {
  struct HiddenWindow : ImportUi {
    ImportController* controller = nullptr;
    void PumpMessages() override {}
    void Repaint() override {}
    void SetCursor(ImportCursor) override {}
    void CloseWindow() override { controller->CloseQuery(); }
  };
  Import.Reset();
  Import.ImportMinShowMs = 0;
  Import.ImportSpecList = "YSCHTOKUBLDNDIFNRACESLOP";
  Import.ImportOpenOption = kLinkOptionSetup;
  LocalJVLink local(DiskPath::FromNative(serviceFolder));
  local.LinkInitialise("SA0");
  HiddenWindow window;
  ImportController controller(local, window);
  window.controller = &controller;
  controller.OnShow();
  controller.OnActivate();
  while (controller.TimerEnabled()) controller.RunFor(20);
  return controller.ModalResult() == ImportModalResult::kOk;
}

// A generated service of the race days from start to end (after warmupYears raced unwritten),
// imported into root/JraData, which becomes Core.DataFolder; today is the day after end.
inline bool MakeGeneratedStore(const std::filesystem::path& root, gen::Date start, gen::Date end, int warmupYears = 0) {
  std::filesystem::remove_all(root);
  gen::ServiceOptions o;
  o.out = (root / "service").string();
  o.seed = 7;
  o.start = start;
  o.end = end;
  o.realtime = false;
  o.warmupYears = warmupYears;
  gen::GenerateService(o);
  std::filesystem::create_directories(root / "JraData");
  Core.DataFolder = (root / "JraData").string();
  Core.SetToday((end + 1).Text());
  return ImportGeneratedService(root / "service");
}

// Loads the first race day listed for `year` (the store's newest of that year) as the race-day
// list's 決定 does: its first racecourse and key race. False when the list or the day cannot be read.
inline bool OpenFirstListedRaceDay(std::string_view year) {
  TextFile days;
  std::string line;
  if (!days.OpenRead(RaceDayListFile(year)) || !days.ReadLine(line)) return false;
  Card.ChosenRaceDay = line.substr(0, 8);
  Card.CardKind = 1;
  Card.SelectedCourse = 1;
  Card.SelectedRace = 0;
  return OpenRaceDay(0);
}

// A generated store made once for a test suite, in a temporary folder of its own that goes with
// it: the data folder and today's date the import left in Core are kept for each test to set again.
struct SuiteStore {
  SuiteStore(const std::string& name, gen::Date start, gen::Date end)
      : root(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    Core.Reset();
    ok = MakeGeneratedStore(root, start, end);
    dataFolder = Core.DataFolder;
    today = Core.TodayDate;
  }
  ~SuiteStore() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  SuiteStore(const SuiteStore&) = delete;
  SuiteStore& operator=(const SuiteStore&) = delete;

  std::filesystem::path root;
  bool ok = false;
  std::string dataFolder, today;
};

// A benchmark's store folder: a temporary folder named after the benchmark, or with
// ZERKA_BENCH_STORE set a folder under it per years and end date that stays for later runs
// (profiling a ten-year store without making it again each time).
inline bool BenchStoreKept() {
  const char* kept = std::getenv("ZERKA_BENCH_STORE");
  return kept && *kept;
}
inline std::filesystem::path BenchStoreRoot(const std::string& name, gen::Date end) {
  if (!BenchStoreKept())
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  const char* y = std::getenv("ZERKA_BENCH_YEARS");
  const std::string years = std::getenv("ZERKA_BENCH_SMOKE") ? "smoke" : (y && *y ? y : "1");
  return std::filesystem::path(std::getenv("ZERKA_BENCH_STORE")) / (years + "y_" + end.Text());
}
// Removes a store folder of BenchStoreRoot unless it is kept.
inline void RemoveBenchStore(const std::filesystem::path& root) {
  std::error_code ec;
  if (!BenchStoreKept()) std::filesystem::remove_all(root, ec);
}

// The last day of the benchmarks' store. Every benchmark runs on this one store (kept once per
// size under ZERKA_BENCH_STORE), whose last year is whole for the back-test.
inline gen::Date BenchStoreEnd() { return gen::Date::FromYmd(2024, 12, 28); }

// Makes the made store at root the data folder, today the day after end.
inline void UseBenchStore(const std::filesystem::path& root, gen::Date end = BenchStoreEnd()) {
  Core.DataFolder = (root / "JraData").string();
  Core.SetToday((end + 1).Text());
}

// A process started afresh on the made store at root (a benchmark's first call in a new process):
// Core as at start, the set-up counted as done (data-source mode 14), the store the data folder.
inline void StartAfreshOnBenchStore(const std::filesystem::path& root) {
  Core.Reset();
  gSettings.DataSourceMode = 14;
  UseBenchStore(root);
}

// The newest race day of the benchmarks' store (the first of its last year's race-day list),
// else empty.
inline std::string NewestBenchRaceDay() {
  TextFile days;
  std::string line;
  if (!days.OpenRead(RaceDayListFile(BenchStoreEnd().Text().substr(0, 4))) || !days.ReadLine(line)) return {};
  return line.substr(0, 8);
}

// The store of the benchmarks: ZERKA_BENCH_YEARS years of results (1 when unset) up to end,
// after two years raced unwritten; with ZERKA_BENCH_SMOKE set, the last month alone. A kept
// store (BenchStoreRoot) that is complete is used as it is.
inline bool MakeBenchStore(const std::filesystem::path& root, gen::Date end) {
  const bool smoke = std::getenv("ZERKA_BENCH_SMOKE") != nullptr;
  if (BenchStoreKept() && std::filesystem::exists(root / "made")) {
    UseBenchStore(root, end);
    return true;
  }
  const char* y = std::getenv("ZERKA_BENCH_YEARS");
  const int years = smoke ? 0 : (y && *y ? std::atoi(y) : 1);
  const gen::Date start = years == 0 ? end - 30 : end - (365 * years + years / 4) + 1;
  const bool made = MakeGeneratedStore(root, start, end, smoke ? 0 : 2);
  if (made && BenchStoreKept()) {
    std::error_code ec;
    std::filesystem::remove_all(root / "service", ec);  // the store alone is kept
    TextFile mark;
    mark.Create((root / "made").string());
    mark.WriteLine("1");
    mark.Close();
  }
  return made;
}

// The bytes this process has read through read calls so far, in megabytes (page cache or disk
// alike): what an operation reads, as the difference around it.
inline double ProcessMegabytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  double value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value / 1e6;
  }
  return 0;
}

// This process's processor time in seconds: steadier than the clock on a loaded machine.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The size of the files under root in megabytes (the generated store a benchmark ran on).
inline double FolderMegabytes(const std::filesystem::path& root) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    if (e.is_regular_file(ec)) bytes += e.file_size(ec);
  }
  return static_cast<double>(bytes) / 1e6;
}

}  // namespace zk::testing
