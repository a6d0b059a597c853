// Opening a pane of the horse window on the horse with the most runs of the store (its horse
// record, its race index and the race, runner and payout records of every run, with the figures
// derived from them), and building that horse's pedigree chart from the breeding-horse files.
// In the same run every file each of them reads is read once, whole, one after another, and the
// ratio of the two times reported (it must stay under 2).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1; 10 for the
// figure the program is held to) after two years raced unwritten, imported as the program's
// set-up does; with ZERKA_BENCH_SMOKE set it holds a month.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "card/past_runs.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "horse/horse_pane.h"
#include "horse/pedigree.h"
#include "settings/settings.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The store and its horse with the most runs.
struct Store {
  fs::path root;
  bool ok = false;
  HorsePane horse;
  std::size_t runs = 0;

  Store() {
    root = fs::temp_directory_path() / ("zk_horse_bench_" + std::to_string(::getpid()));
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, gen::Date::FromYmd(2024, 11, 3)) && ChooseHorse();
  }
  ~Store() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  bool ChooseHorse() {
    std::string id;
    std::uintmax_t largest = 0;
    for (const auto& e : fs::recursive_directory_iterator(Core.DataFolder)) {
      if (!e.is_regular_file() || e.path().parent_path().filename() != "UMSE") continue;
      if (e.file_size() > largest) largest = e.file_size(), id = e.path().stem().string().substr(4);
    }
    const std::vector<TRaceIndexEntry> entries = HorseRuns(id);
    if (entries.empty()) return false;
    std::string path;
    const std::int64_t at = FindRunnerByHorse(entries.back().RaceKey(), id, path);
    if (at < 0) return false;
    const std::string se = ReadFileBytes(path, at, kRunnerRecordLength);
    horse = {id, std::string(Read(se, layout::SE.horseName)), {}, {}, {}};
    runs = entries.size();
    return true;
  }

  std::set<std::string> PaneFiles() const {
    std::set<std::string> files = {HorseRecordFile(horse.horseId.substr(0, 4), NameInitialKey(horse.name)),
                                   HorseRaceIndex(horse.horseId)};
    for (const TRaceIndexEntry& e : HorseRuns(horse.horseId)) {
      files.insert(RaceRecordFile(e.RaceKey()));
      files.insert(RunnerRecordFile(e.RaceKey()));
      files.insert(PayoutRecordFile(e.RaceKey()));
    }
    return files;
  }

  PedigreeRequest Request(const HorsePaneData& pane) const {
    const HorseProfile& p = pane.profile;
    return {horse.name, horse.horseId, p.sireName, p.sireNo, p.damName, p.damNo};
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

template <class Work, class Files>
void Compare(benchmark::State& state, Work work, Files files) {
  using Clock = std::chrono::steady_clock;
  double workSeconds = 0, readSeconds = 0;
  std::set<std::string> read;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    state.PauseTiming();
    read = files();
    state.ResumeTiming();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(testing::ReadFilesOnce(read));
    const auto t3 = Clock::now();
    workSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["files"] = static_cast<double>(read.size());
  state.counters["work_ms"] = 1000 * workSeconds / static_cast<double>(state.iterations());
  state.counters["read_once_ms"] = 1000 * readSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = readSeconds > 0 ? workSeconds / readSeconds : 0;
}

void BM_OpenHorsePane(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no horse with runs");
    return;
  }
  HorsePaneData pane;
  Compare(
      state, [&] { pane = LoadHorsePane(s.horse, PaneLoadContext{}); }, [&] { return s.PaneFiles(); });
  state.counters["runs"] = static_cast<double>(pane.RunCount());
}
BENCHMARK(BM_OpenHorsePane)->Unit(benchmark::kMillisecond);

void BM_BuildPedigree(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no horse with runs");
    return;
  }
  const PedigreeRequest request = s.Request(LoadHorsePane(s.horse, PaneLoadContext{}));
  PedigreeChart chart;
  Compare(
      state, [&] { chart = BuildPedigree(request); },
      [&] {
        // The bucket files of every ancestor found and of the parents it named.
        std::set<std::string> files;
        files.insert(BreedingHorseRecordFile(1, request.SireNo));
        files.insert(BreedingHorseRecordFile(2, request.DamNo));
        for (int g = 1; g <= 5; ++g) {
          for (int p = 1; p <= (1 << g); ++p) {
            const std::string& no = chart.At(g, p).BreedingNo;
            if (!no.empty()) files.insert(BreedingHorseRecordFile(p % 2 == 1 ? 1 : 2, no));
          }
        }
        files.erase(std::string());
        return files;
      });
}
BENCHMARK(BM_BuildPedigree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
