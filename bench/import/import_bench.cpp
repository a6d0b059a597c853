// A set-up import of a generated local data service (tools/gen) into an empty store, through
// the import window's state machine as the window drives it (time slices of ticks, a window
// that only pumps). Reports the records routed, records per second, the whole time and its ratio
// to the physical floor measured in the same run (ratio, reference_s): reading every file of the
// service once and writing every file of the store once from memory (what the store holds,
// read beforehand and not timed); the same ratio of the process's processor time (cpu_ratio:
// steadier on a loaded machine), the bytes the import read (MB_read), the process's peak memory
// during the import (peak_MB, from the peak reset before it to what the process held then,
// base_MB), and the processor time of the calling thread (calling_cpu_s), which routes every
// record.
//
// ZERKA_BENCH_YEARS sets the years of results (default 10; the generator races two more years
// before them without writing them), up to the benchmarks' store end. The service holds the odds
// of every race, as the generator writes by default (ZERKA_BENCH_FULL_ODDS=0: only of the last
// three weeks). With ZERKA_BENCH_SMOKE set the service holds a week. With ZERKA_BENCH_STORE set
// the service is kept in a folder under it for later runs, and the store imported last beside it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/state.h"
#include "import/import_controller.h"
#include "import/import_state.h"
#include "platform/jvlink/local_jvlink.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "tools/gen/service.h"

namespace zk {
namespace {

bool Smoke() { return std::getenv("ZERKA_BENCH_SMOKE") != nullptr; }

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool FullOdds() { return EnvInt("ZERKA_BENCH_FULL_ODDS", 1) == 1; }

// A window that only pumps: the controller's view is not shown.
class HiddenWindow : public ImportUi {
 public:
  ImportController* controller = nullptr;
  void PumpMessages() override {}
  void Repaint() override {}
  void SetCursor(ImportCursor) override {}
  void CloseWindow() override { controller->CloseQuery(); }
};

// The control, counting the records it delivers.
class CountingLink : public JVLink {
 public:
  explicit CountingLink(JVLink& inner) : inner_(inner) {}
  long long records = 0;

  int LinkInitialise(std::string_view id) override { return inner_.LinkInitialise(id); }
  std::string LinkVersion() override { return inner_.LinkVersion(); }
  int LinkSettingsDialog() override { return inner_.LinkSettingsDialog(); }
  std::string LinkSavePath() override { return inner_.LinkSavePath(); }
  int LinkOpenStored(std::string_view spec, std::string_view from, int option, int& readCount, int& downloadCount,
                     std::string& lastFileStamp) override {
    return inner_.LinkOpenStored(spec, from, option, readCount, downloadCount, lastFileStamp);
  }
  int LinkDownloadStatus() override { return inner_.LinkDownloadStatus(); }
  int LinkOpenRealtime(std::string_view spec, std::string_view key) override {
    return inner_.LinkOpenRealtime(spec, key);
  }
  int LinkReadRecord(std::string& record, std::string& fileName) override {
    const int r = inner_.LinkReadRecord(record, fileName);
    records += r > 0;
    return r;
  }
  int LinkReadRecordView(std::string_view& record, std::string& fileName) override {
    const int r = inner_.LinkReadRecordView(record, fileName);
    records += r > 0;
    return r;
  }
  int LinkDeleteFile(std::string_view fileName) override { return inner_.LinkDeleteFile(fileName); }
  int LinkSkipFile() override { return inner_.LinkSkipFile(); }
  int LinkClose() override { return inner_.LinkClose(); }

 private:
  JVLink& inner_;
};

struct Service {
  std::filesystem::path root;
  gen::ServiceSummary summary;
  int years = 0;

  // With ZERKA_BENCH_STORE set, the service is made once in a folder under it per size and kept
  // for later runs (the store imported last stays beside it, in JraData, until the next run).
  bool kept = false;

  Service() {
    const char* keptRoot = std::getenv("ZERKA_BENCH_STORE");
    kept = keptRoot && *keptRoot;
    const std::string size = Smoke() ? std::string("smoke") : std::to_string(EnvInt("ZERKA_BENCH_YEARS", 10)) + "y";
    root = kept ? std::filesystem::path(keptRoot) / ("import_" + size + "_" + testing::BenchStoreEnd().Text() +
                                                     (FullOdds() ? "" : "_three_weeks_of_odds"))
                : std::filesystem::temp_directory_path() / ("zk_import_bench_" + std::to_string(::getpid()));
    if (kept && ReadMade()) return;
    std::filesystem::remove_all(root);
    gen::ServiceOptions o;
    o.out = (root / "service").string();
    o.end = testing::BenchStoreEnd();
    o.realtime = false;  // a set-up reads the stored specs only
    if (Smoke()) {
      o.start = o.end - 6;
      o.warmupYears = 0;
    } else {
      years = EnvInt("ZERKA_BENCH_YEARS", 10);
      o.start = o.end - (365 * years + years / 4) + 1;
      o.fullOdds = FullOdds();
    }
    summary = gen::GenerateService(o);
    if (kept) WriteMade();
  }
  ~Service() {
    std::error_code ec;
    if (!kept) std::filesystem::remove_all(root, ec);
  }

  // The kept service's size, written once it is complete.
  bool ReadMade() {
    FILE* f = std::fopen((root / "made").c_str(), "r");
    if (!f) return false;
    const bool ok = std::fscanf(f, "%d %lld %lld %lld %lld", &years, &summary.files, &summary.bytes, &summary.races,
                                &summary.runners) == 5;
    std::fclose(f);
    return ok;
  }
  void WriteMade() const {
    if (FILE* f = std::fopen((root / "made").c_str(), "w")) {
      std::fprintf(f, "%d %lld %lld %lld %lld\n", years, summary.files, summary.bytes, summary.races, summary.runners);
      std::fclose(f);
    }
  }
};

// User and system processor time of the process, in seconds.
void UserAndSystemSeconds(double& user, double& system) {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) * 1e-6;
  system = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) * 1e-6;
}

// User and system processor time of the calling thread, in seconds: the import's wall time is
// mostly the calling thread's (it routes every record), the workers write beside it.
double CallingThreadSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Resets the process's peak resident memory to what it holds now (Linux).
void ResetPeakMemory() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The process's peak (VmHWM) or present (VmRSS) resident memory in MB; 0 when it cannot be read.
double MemoryMB(const char* field) {
  double mb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, field, std::strlen(field)) == 0 && std::sscanf(line + std::strlen(field), ": %ld kB", &kb) == 1) {
        mb = static_cast<double>(kb) / 1024;
      }
    }
    std::fclose(f);
  }
  return mb;
}

// Bytes of a whole file into buffer (reused), as a copying tool reads it.
void ReadWhole(const std::filesystem::path& path, std::string& buffer) {
  buffer.clear();
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  char block[1 << 16];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) buffer.append(block, static_cast<std::size_t>(n));
  ::close(fd);
}

// Writes bytes as a new file at target with plain writes.
void WriteWhole(const std::filesystem::path& target, const std::string& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The physical floor of an import: reading every file of the service once, and writing every
// file of the store once from memory into a new folder (each store file is read beforehand,
// outside the time), warm, in seconds. cpuSeconds gets its processor time.
double CopyReferenceSeconds(const std::filesystem::path& service, const std::filesystem::path& store,
                            const std::filesystem::path& copy, double& cpuSeconds) {
  namespace fs = std::filesystem;
  fs::remove_all(copy);
  using Clock = std::chrono::steady_clock;
  double seconds = 0;
  cpuSeconds = 0;
  auto timed = [&](auto&& work) {
    const double cpuStart = testing::ProcessCpuSeconds();
    const auto start = Clock::now();
    work();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    cpuSeconds += testing::ProcessCpuSeconds() - cpuStart;
  };
  std::string buffer;
  long long bytes = 0;
  timed([&] {
    for (const auto& f : fs::recursive_directory_iterator(service)) {
      if (!f.is_regular_file()) continue;
      ReadWhole(f.path(), buffer);
      bytes += static_cast<long long>(buffer.size());
    }
  });
  for (const auto& f : fs::recursive_directory_iterator(store)) {
    const fs::path target = copy / f.path().lexically_relative(store);  // no look-ups of the path's folders
    if (f.is_directory()) {
      timed([&] { fs::create_directories(target); });
      continue;
    }
    ReadWhole(f.path(), buffer);
    timed([&] { WriteWhole(target, buffer); });
  }
  benchmark::DoNotOptimize(bytes);
  fs::remove_all(copy);
  return seconds;
}

void BM_SetUpImport(benchmark::State& state) {
  static Service service;
  long long records = 0;
  double importSeconds = 0, referenceSeconds = 0, importCpu = 0, referenceCpu = 0, peakMB = 0, baseMB = 0;
  double userSeconds = 0, systemSeconds = 0, callingSeconds = 0, readMB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(service.root / "JraData");
    std::filesystem::create_directories(service.root / "JraData");
    Core.Reset();
    Core.DataFolder = (service.root / "JraData").string();
    Core.SetToday((testing::BenchStoreEnd() + 1).Text());
    gSettings.Reset();
    Import.Reset();
    Import.ImportMinShowMs = 0;
    Import.ImportSpecList = "YSCHTOKUBLDNDIFNRACESLOP";
    Import.ImportOpenOption = kLinkOptionSetup;
    LocalJVLink local(DiskPath::FromNative(service.root / "service"));
    local.LinkInitialise("SA0");
    CountingLink link(local);
    HiddenWindow window;
    ImportController controller(link, window);
    window.controller = &controller;
    state.ResumeTiming();

    ResetPeakMemory();
    baseMB = MemoryMB("VmRSS");
    double userStart = 0, systemStart = 0;
    UserAndSystemSeconds(userStart, systemStart);
    const double cpuStart = testing::ProcessCpuSeconds();
    const double callingStart = CallingThreadSeconds();
    const double readStart = testing::ProcessMegabytesRead();
    const auto start = std::chrono::steady_clock::now();
    controller.OnShow();
    controller.OnActivate();
    while (controller.TimerEnabled()) controller.RunFor(20);
    importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    importCpu = testing::ProcessCpuSeconds() - cpuStart;
    callingSeconds = CallingThreadSeconds() - callingStart;
    readMB = testing::ProcessMegabytesRead() - readStart;
    UserAndSystemSeconds(userSeconds, systemSeconds);
    userSeconds -= userStart;
    systemSeconds -= systemStart;
    peakMB = MemoryMB("VmHWM");
    if (controller.ModalResult() != ImportModalResult::kOk) state.SkipWithError("the import did not finish");
    records = link.records;
    state.PauseTiming();
    referenceSeconds =
        CopyReferenceSeconds(service.root / "service", service.root / "JraData", service.root / "copy", referenceCpu);
    if (!service.kept) std::filesystem::remove_all(service.root / "JraData");
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["MB"] = static_cast<double>(service.summary.bytes) / 1e6;
  state.counters["races"] = static_cast<double>(service.summary.races);
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["years"] = service.years;
  state.counters["peak_MB"] = peakMB;
  state.counters["MB_read"] = readMB;
  state.counters["cpu_ms"] = 1000 * importCpu;
  state.counters["base_MB"] = baseMB;
  state.counters["reference_s"] = referenceSeconds;
  state.counters["import_s"] = importSeconds;
  state.counters["user_s"] = userSeconds;
  state.counters["sys_s"] = systemSeconds;
  state.counters["calling_cpu_s"] = callingSeconds;
  state.counters["reference_cpu_s"] = referenceCpu;
  state.counters["ratio"] = referenceSeconds > 0 ? importSeconds / referenceSeconds : 0;
  state.counters["cpu_ratio"] = referenceCpu > 0 ? importCpu / referenceCpu : 0;
}
BENCHMARK(BM_SetUpImport)->Iterations(1)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
