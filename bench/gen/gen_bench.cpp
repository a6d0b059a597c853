// Generating a service: ten years of races without the old odds (a week in the smoke run).
// Reports the time and the size of what was written.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tools/gen/service.h"

namespace {

void BM_GenerateService(benchmark::State& state) {
  const bool smoke = std::getenv("ZERKA_BENCH_SMOKE") != nullptr;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zerka-bench-gen-" + std::to_string(::getpid()));
  zk::gen::ServiceSummary s;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
    zk::gen::ServiceOptions o;
    o.out = dir.string();
    o.seed = 1;
    o.end = zk::gen::Date::FromYmd(2024, 11, 3);
    o.start = smoke ? o.end - 6 : zk::gen::Date::FromYmd(2014, 11, 4);
    if (smoke) o.warmupYears = 0;
    s = zk::gen::GenerateService(o);
  }
  fs::remove_all(dir);
  state.counters["races"] = static_cast<double>(s.races);
  state.counters["files"] = static_cast<double>(s.files);
  state.counters["MB"] = static_cast<double>(s.bytes) / 1e6;
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(s.bytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateService)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
