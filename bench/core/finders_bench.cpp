// Record finders on generated store files: the runner and race files of a full JRA day
// (3 racecourses × 12 races × 16 runners) and large year and bucket files. Each finder looks
// for the last record (or a missing one), so it reads its whole file.
// With ZERKA_BENCH_SMOKE set the files are tiny.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_store.h"
#include "core/state.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Only whether the variable exists matters, so even an empty value turns on the smoke run.
bool Smoke() { return std::getenv("ZERKA_BENCH_SMOKE") != nullptr; }

// Builds a record of the given length filled with '0', with the kind in bytes 0-1, '7' in byte 2,
// the key at keyOffset and CRLF as the last two bytes; the key has to end before length - 2 or the
// CRLF overwrites it.
std::string Record(std::string_view kind, std::size_t length, std::size_t keyOffset, std::string_view key) {
  std::string r(length, '0');
  r.replace(0, 2, kind);
  r[2] = '7';
  r.replace(keyOffset, key.size(), key);
  r[length - 2] = '\r';
  r[length - 1] = '\n';
  return r;
}

// All three ints are always passed, and snprintf ignores the ones the format does not use; the
// output is cut to 63 characters.
std::string Format(const char* format, int a, int b = 0, int c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// The generated store, made once and removed at exit.
struct Store {
  std::filesystem::path root;
  int jockeys = Smoke() ? 20 : 3000;      // a year of jockey records, ~12.5 MB
  int horses = Smoke() ? 20 : 2000;       // one name bucket of a birth year, ~3.2 MB
  std::string lastRaceKey, lastRunnerId;
  std::int64_t dayRunnerBytes = 0, dayRaceBytes = 0, jockeyBytes = 0, horseBytes = 0;

  Store() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk_bench_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the directory; if it fails, no benchmark
    // can run, so the process aborts.
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    Core.Reset();
    // The finders resolve their paths under DataFolder, so setting it points them at the generated
    // files.
    Core.DataFolder = root.string();
    Core.SetToday("20240601");

    const char* courses[] = {"05", "06", "08"};
    std::string races, runners;
    for (const char* course : courses) {
      for (int race = 1; race <= 12; ++race) {
        // The key is date, course, "0304" and race, so course "08" and race 12 give "2020602"
        // followed by "08030412", the 16 characters "2024060208030412".
        const std::string key = std::string("20240602") + course + "0304" + Format("%02d", race);
        races += Record("RA", kRaceRecordLength, 11, key);
        for (int n = 1; n <= 16; ++n) {
          std::string runner = Record("SE", kRunnerRecordLength, 11, key);
          // course[1] - '0' turns "05", "06" and "08" into 5, 6 and 8, so course "08", race 12 and
          // runner 16 give the ten-character id "2020081216".
          lastRunnerId = Format("2020%02d%02d%02d", course[1] - '0', race, n);
          runner.replace(28, 2, Format("%02d", n));
          runner.replace(30, 10, lastRunnerId);
          runners += runner;
        }
        // When the loops end, this holds course "08" race 12, which is the last race in both day
        // files.
        lastRaceKey = key;
      }
    }
    dayRaceBytes = Write("2024/RA/RA20240602.dat", races);
    dayRunnerBytes = Write("2024/SE/SE20240602.dat", runners);

    std::string ks;
    for (int i = 0; i < jockeys; ++i) ks += Record("KS", kJockeyRecordLength, 11, Format("%05d", i));
    jockeyBytes = Write("2024/KS2024.dat", ks);

    std::string um;
    for (int i = 0; i < horses; ++i) {
      std::string horse = Record("UM", kHorseRecordLength, 11, Format("2021%06d", i));
      horse.replace(46, 2, J("ア"));
      um += horse;
    }
    horseBytes = Write("2021/UM/UM2021AA.dat", um);
  }
  // Passing an error_code keeps remove_all from throwing while the static store is being destroyed
  // at exit.
  ~Store() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::int64_t Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = root / relative;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode writes the CRLF bytes unchanged; the temporary stream flushes and closes at the
    // end of the statement.
    std::ofstream(p, std::ios::binary) << bytes;
    return static_cast<std::int64_t>(bytes.size());
  }
};

Store& TheStore() {
  // The store is built on first use, so the first benchmark to call this pays for building it
  // before its timed loop starts.
  static Store store;
  return store;
}

void BM_FindRunnerByNumber_FullDayLastRunner(benchmark::State& state) {
  Store& s = TheStore();
  std::string path;
  for (auto _ : state) benchmark::DoNotOptimize(FindRunnerByNumber(s.lastRaceKey, "16", path));
  // The check runs after the timed loop; a result other than dayRunnerBytes - 555 marks the run as
  // failed.
  if (FindRunnerByNumber(s.lastRaceKey, "16", path) != s.dayRunnerBytes - 555) state.SkipWithError("not found");
  // A last-record search reads the whole file, so each iteration counts the whole day's runner
  // bytes.
  state.SetBytesProcessed(state.iterations() * s.dayRunnerBytes);
}
BENCHMARK(BM_FindRunnerByNumber_FullDayLastRunner)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindRunnerByHorse_FullDayAbsent(benchmark::State& state) {
  Store& s = TheStore();
  std::string path;
  // Every generated runner id begins with "2020", so this id matches none and the search reads to
  // the end of the file; the result is not checked.
  for (auto _ : state) benchmark::DoNotOptimize(FindRunnerByHorse(s.lastRaceKey, "2099999999", path));
  state.SetBytesProcessed(state.iterations() * s.dayRunnerBytes);
}
BENCHMARK(BM_FindRunnerByHorse_FullDayAbsent)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindRaceRecord_FullDayLastRace(benchmark::State& state) {
  Store& s = TheStore();
  std::string path;
  for (auto _ : state) benchmark::DoNotOptimize(FindRaceRecord(s.lastRaceKey, path));
  if (FindRaceRecord(s.lastRaceKey, path) != s.dayRaceBytes - 1272) state.SkipWithError("not found");
  state.SetBytesProcessed(state.iterations() * s.dayRaceBytes);
}
BENCHMARK(BM_FindRaceRecord_FullDayLastRace)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindJockeyRecord_YearFileLastRecord(benchmark::State& state) {
  Store& s = TheStore();
  // The last jockey written: for example, 3000 jockeys give code "02999".
  const std::string code = Format("%05d", s.jockeys - 1);
  std::string path;
  for (auto _ : state) benchmark::DoNotOptimize(FindJockeyRecord("20240602", code, path));
  if (FindJockeyRecord("20240602", code, path) != s.jockeyBytes - 4173) state.SkipWithError("not found");
  state.SetBytesProcessed(state.iterations() * s.jockeyBytes);
}
BENCHMARK(BM_FindJockeyRecord_YearFileLastRecord)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindHorseRecord_BucketLastRecord(benchmark::State& state) {
  Store& s = TheStore();
  // The last horse written: for example, 2000 horses give "2021001999".
  const std::string id = Format("2021%06d", s.horses - 1);
  const std::string& name = J("アーモンドアイ");
  std::string path;
  for (auto _ : state) benchmark::DoNotOptimize(FindHorseRecord(name, id, path));
  if (FindHorseRecord(name, id, path) != s.horseBytes - 1609) state.SkipWithError("not found");
  state.SetBytesProcessed(state.iterations() * s.horseBytes);
}
BENCHMARK(BM_FindHorseRecord_BucketLastRecord)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindRaceRecord_MissingDayFile(benchmark::State& state) {
  // The store is built only so that Core points at its folder; no day file was written for
  // 20240603.
  TheStore();
  std::string path;
  for (auto _ : state) benchmark::DoNotOptimize(FindRaceRecord("2024060305030401", path));
}
BENCHMARK(BM_FindRaceRecord_MissingDayFile)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
