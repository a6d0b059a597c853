// A set-up import of a generated multi-year local data service into an empty store, through
// the import window's state machine as the window drives it (time slices of ticks, a window
// that only pumps). Reports records per second and the whole time.
//
// ZERKA_BENCH_YEARS sets the years (default 10); ZERKA_BENCH_ALL_ODDS=1 adds the O3..O6 records
// (about 3 GB more for ten years); with ZERKA_BENCH_SMOKE set the service is tiny.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/settings.h"
#include "core/state.h"
#include "import/import_controller.h"
#include "import/import_state.h"
#include "platform/jvlink/local_jvlink.h"
#include "service_builder.h"

namespace zk {
namespace {

bool Smoke() { return std::getenv("ZERKA_BENCH_SMOKE") != nullptr; }

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// A window that only pumps: the controller's view is not shown.
class HiddenWindow : public ImportUi {
 public:
  ImportController* controller = nullptr;
  void PumpMessages() override {}
  void Repaint() override {}
  void SetCursor(ImportCursor) override {}
  void CloseWindow() override { controller->CloseQuery(); }
};

struct Service {
  std::filesystem::path root;
  test::ServiceCounts counts;
  test::ServiceShape shape;

  Service() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk_import_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    if (Smoke()) {
      shape.years = 1;
    } else {
      // A JRA year: 96 race days of three racecourses, 12 races of 14 runners; 8000 horses a year.
      shape.years = EnvInt("ZERKA_BENCH_YEARS", 10);
      shape.firstYear = 2015;
      shape.daysPerYear = 96;
      shape.coursesPerDay = 3;
      shape.racesPerCourse = 12;
      shape.runnersPerRace = 14;
      shape.horsesPerYear = 8000;
      shape.allOdds = EnvInt("ZERKA_BENCH_ALL_ODDS", 0) == 1;
      shape.seriesOdds = false;
    }
    counts = test::WriteService(root / "service", shape);
  }
  ~Service() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void BM_SetUpImport(benchmark::State& state) {
  static Service service;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(service.root / "JraData");
    std::filesystem::create_directories(service.root / "JraData");
    Core.Reset();
    Core.DataFolder = (service.root / "JraData").string();
    Core.SetToday("20250601");
    gSettings.Reset();
    Import.Reset();
    Import.ImportMinShowMs = 0;
    Import.ImportSpecList = "YSCHTOKUBLDNDIFNRACESLOP";
    Import.ImportOpenOption = 4;
    LocalJVLink link(service.root / "service");
    link.LinkInitialise("SA0");
    HiddenWindow window;
    ImportController controller(link, window);
    window.controller = &controller;
    state.ResumeTiming();

    controller.OnShow();
    controller.OnActivate();
    while (controller.TimerEnabled()) controller.RunFor(20);
    if (controller.ModalResult() != ImportModalResult::kOk) state.SkipWithError("the import did not finish");
  }
  state.counters["records"] = static_cast<double>(service.counts.records);
  state.counters["MB"] = static_cast<double>(service.counts.bytes) / 1e6;
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(service.counts.records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["years"] = service.shape.years;
}
BENCHMARK(BM_SetUpImport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace zk
