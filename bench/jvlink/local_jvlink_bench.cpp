// Reading a stored spec through the local data service: records per second over a folder of
// race-day files (RA, SE, HR, O1–O6 in the proportions of a year of races).

#include "platform/jvlink/local_jvlink.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Record(std::string_view kind) {
  std::string record(kind);
  record += '7';
  record.append(static_cast<std::size_t>(zk::PublishedRecordLength(kind)) - 5, '0');
  record += "\r\n";
  return record;
}

// A RACE folder of `days` files, each with 24 races of 14 runners and their payouts and odds.
fs::path MakeService(int days) {
  std::string pattern = (fs::temp_directory_path() / "jvlink-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  fs::path service = pattern;
  fs::create_directories(service / "RACE");
  std::string day;
  for (int race = 0; race < 24; ++race) {
    day += Record("RA");
    for (int runner = 0; runner < 14; ++runner) day += Record("SE");
    day += Record("HR");
    for (const char* odds : {"O1", "O2", "O3", "O4", "O5", "O6"}) day += Record(odds);
  }
  for (int d = 0; d < days; ++d) {
    std::ofstream(service / "RACE" / ("2024" + std::to_string(1000000000 + d) + "_RA.jvd"), std::ios::binary)
        << day;
  }
  return service;
}

void BM_ReadStoredSpec(benchmark::State& state) {
  const int days = std::getenv("ZERKA_BENCH_SMOKE") ? 2 : static_cast<int>(state.range(0));
  fs::path service = MakeService(days);
  zk::LocalJVLink link(zk::DiskPath::FromNative(service));
  link.LinkInitialise("bench");
  std::int64_t records = 0, bytes = 0;
  for (auto _ : state) {
    int readCount, downloadCount;
    std::string stamp, record, file;
    link.LinkOpenStored("RACE", "00000000000000", 4, readCount, downloadCount, stamp);
    for (int n; (n = link.LinkReadRecord(record, file)) != 0;) {
      if (n > 0) {
        ++records;
        bytes += n;
      }
    }
    link.LinkClose();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(bytes);
  fs::remove_all(service);
}
BENCHMARK(BM_ReadStoredSpec)->Arg(104)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
