// Opening a pane of the horse window on the horse with the most runs of the store (its horse
// record, its race index and the race and runner records of every run, with the figures derived
// from them), latest and as of a race in the middle of its career, and building that horse's
// pedigree chart from the breeding-horse files. In the same run exactly the files each of them
// opened are read once, whole, with plain reads, one after another, and the ratio of the two
// medians reported (it must stay under 2), with the work's processor time, bytes read and peak
// memory; and the pane's first opening in a freshly started process (BM_OpenHorsePaneFirstCall).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1; 10 for the
// figure the program is held to) after two years raced unwritten, imported as the program's
// set-up does; with ZERKA_BENCH_SMOKE set it holds a month.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>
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
#include "bench_figures.h"
#include "platform/system/read_log.h"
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
    root = testing::BenchStoreRoot("zk_horse_bench", testing::BenchStoreEnd());
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, testing::BenchStoreEnd()) && ChooseHorse();
  }
  ~Store() { testing::RemoveBenchStore(root); }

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

  // The date of the run in the middle of the horse's career.
  std::string MiddleRunDate() const {
    const std::vector<TRaceIndexEntry> entries = HorseRuns(horse.horseId);
    return entries.empty() ? std::string() : std::string(entries[entries.size() / 2].RaceKey().substr(0, 8));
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

// The work next to reading once, with plain reads, the files it opened.
template <class Work>
void Compare(benchmark::State& state, Work work) {
  testing::ResetPeakMemory();
  testing::Span done, reference;
  std::set<std::string> read;
  for (auto _ : state) {
    const FileReadLog log;
    done.Run(work);
    read = log.Paths();
    reference.Run([&] { benchmark::DoNotOptimize(testing::PlainReadOnce(read)); });
  }
  state.counters["files"] = static_cast<double>(read.size());
  testing::ReportAgainstReference(state, done, reference);
}

// The pane as the window opens it, latest or as of a day ("00000000" latest).
PaneLoadContext AsOf(const std::string& date) {
  PaneLoadContext context;
  context.raceDate = date;
  context.showLatest = date == "00000000" ? 1 : 0;
  return context;
}

void BM_OpenHorsePane(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no horse with runs");
    return;
  }
  const std::string date = state.range(0) == 0 ? "00000000" : s.MiddleRunDate();
  HorsePaneData pane;
  Compare(state, [&] { pane = LoadHorsePane(s.horse, AsOf(date)); });
  state.counters["runs"] = static_cast<double>(pane.RunCount());
  state.SetLabel(state.range(0) == 0 ? "latest" : "as of " + date);
}
BENCHMARK(BM_OpenHorsePane)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The pane opened once in a freshly started process, next to reading once the files it opens.
void BM_OpenHorsePaneFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    testing::StartAfreshOnBenchStore(asked->root);
    HorsePane horse;
    horse.horseId = asked->args.substr(0, 10);
    for (std::size_t i = 11; i + 1 < asked->args.size(); i += 2) {
      horse.name += static_cast<char>(std::stoi(asked->args.substr(i, 2), nullptr, 16));
    }
    testing::AnswerFirstCall([&] { benchmark::DoNotOptimize(LoadHorsePane(horse, PaneLoadContext{}).RunCount()); });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no horse with runs");
    return;
  }
  std::set<std::string> files;
  {
    const FileReadLog log;
    LoadHorsePane(s.horse, PaneLoadContext{});
    files = log.Paths();
  }
  std::string args = s.horse.horseId + " ";
  for (const char c : s.horse.name) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    args += hex;
  }
  testing::FirstCallAgainstReadingOnce(state, "BM_OpenHorsePaneFirstCall", {s.root, args}, files);
}
BENCHMARK(BM_OpenHorsePaneFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BuildPedigree(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no horse with runs");
    return;
  }
  const PedigreeRequest request = s.Request(LoadHorsePane(s.horse, PaneLoadContext{}));
  PedigreeChart chart;
  Compare(state, [&] { chart = BuildPedigree(request); });
}
BENCHMARK(BM_BuildPedigree)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace zk
