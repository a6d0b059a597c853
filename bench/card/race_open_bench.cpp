// Opening a race of an 18-runner field as the race-day list does it: the day is loaded (race
// and runner records, racecourses, race slots) and the race opened (header, runners, horse
// records, past runs, record lines, class earnings, jockeys, course record, styles). In the same
// run every file the race needs is read once, whole, with plain reads, one after another, and
// the ratio of the two medians reported (it must stay under 3), with the opening's processor
// time, bytes read, race-day files dated after the day (later_day_files) and peak memory. The
// same for a race a year before the newest day (also timed against the newest day's, vs_newest),
// and the first opening in a freshly started process (BM_OpenRaceFirstCall).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1) after two years
// raced unwritten, imported as the program's set-up does; with ZERKA_BENCH_SMOKE set it holds
// a month.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/past_runs.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "settings/settings.h"
#include "bench_figures.h"
#include "support/generated_store.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using layout::RA;
using layout::SE;


// The store and the race of its newest days with the largest field.
struct Store {
  fs::path root;
  bool ok = false;
  std::string day;
  int courseSlot = 1;  // the racecourse's place on the loaded day
  std::string courseCode;
  int raceNumber = 0;
  int runners = 0;

  Store() {
    const gen::Date end = testing::BenchStoreEnd();
    root = testing::BenchStoreRoot("zk_race_open_bench", end);
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end) && ChooseRace(testing::NewestBenchRaceDay());
  }
  ~Store() {
    testing::RemoveBenchStore(root);
  }

  bool ChooseRace(const std::string& date) {
    RecordReader reader;
    if (!reader.Open(RaceRecordFile(date + "05010101"), kRaceRecordLength)) return false;
    for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
      const int registered = std::atoi(std::string(Read(r, RA.registered)).c_str());
      if (IsDeletedRecord(r) || registered <= runners) continue;
      runners = registered;
      courseCode = Read(r, RA.course);
      raceNumber = std::atoi(std::string(Read(r, RA.raceNumber)).c_str());
    }
    day = date;
    if (runners == 0) return false;
    Open();
    for (int c = 1; c <= Card.DayCourseCount; ++c) {
      if (Card.CourseCodes[c] == courseCode) courseSlot = c;
    }
    Open();
    return Card.CardLoaded == 1 && Card.RaceNumber == raceNumber && Card.RaceCourseCode == courseCode;
  }

  // Loads the day and opens the race, as the race-day list does.
  void Open() const { OpenRace(day, courseSlot, raceNumber); }
  static void OpenRace(const std::string& day, int courseSlot, int raceNumber) {
    Card.Reset();
    Card.ChosenRaceDay = day;
    Card.CardKind = 1;
    Card.SelectedCourse = courseSlot;
    Card.SelectedRace = raceNumber;
    OpenRaceDay(0);
  }

  // Every file the race's opening reads.
  std::set<std::string> Files() const {
    std::set<std::string> files = {RaceRecordFile(day + courseCode + "010101"),
                                   RunnerRecordFile(day + courseCode + "010101"), CourseRecordFile(courseCode),
                                   JockeyRecordFile(day.substr(0, 4)), TrainerRecordFile(day.substr(0, 4))};
    for (int row = 1; row <= Card.RunnerCount; ++row) {
      const std::string& id = Card.RunnerHorseIds[row];
      files.insert(HorseRecordFile(id.substr(0, 4), NameInitialKey(Card.RunnerNames[row])));
      files.insert(HorseRaceIndex(id));
      int before = 0;
      const std::vector<TRaceIndexEntry> runs = HorseRuns(id);
      for (auto e = runs.rbegin(); e != runs.rend() && before < 6; ++e) {
        if (e->RaceKey().substr(0, 8) < std::string_view(day)) ++before;
        files.insert(RaceRecordFile(e->RaceKey()));
        files.insert(RunnerRecordFile(e->RaceKey()));
      }
    }
    return files;
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// The race opened and, in the same run, the files it needs read once with plain reads.
void CompareWithReadingOnce(benchmark::State& state, Store& s, testing::Span& open) {
  testing::Span reference;
  std::set<std::string> files;
  std::size_t opens = 0, laterFiles = 0;
  for (auto _ : state) {
    const FileReadLog log;
    open.Run([&] { s.Open(); });
    benchmark::DoNotOptimize(Card.RunnerCount);
    opens = log.Opens();
    laterFiles = testing::DayFilesAfter(log.Paths(), s.day);
    state.PauseTiming();
    files = s.Files();
    state.ResumeTiming();
    reference.Run([&] { benchmark::DoNotOptimize(testing::PlainReadOnce(files)); });
  }
  state.counters["runners"] = s.runners;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["later_day_files"] = static_cast<double>(laterFiles);
  testing::ReportAgainstReference(state, open, reference);
  state.counters["open_ms"] = open.Wall();
  state.SetLabel(s.day);
}

void BM_OpenRaceOfAFullField(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  testing::ResetPeakMemory();
  testing::Span open;
  CompareWithReadingOnce(state, s, open);
}
BENCHMARK(BM_OpenRaceOfAFullField)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The largest field of a day about a year before the newest (its racecourse 05): the opening
// next to reading once the files it needs, next to the newest day's opening (vs_newest), and the
// race-day files dated after it that it reads (later_day_files; only a runner's later runs,
// which come out of its career counts, are read there).
void BM_OpenRaceOfAnEarlierYear(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  testing::ResetPeakMemory();
  testing::Span newest;
  for (int i = 0; i < 3; ++i) newest.Run([&] { s.Open(); });
  const std::string keptDay = s.day, keptCourse = s.courseCode;
  const int keptSlot = s.courseSlot, keptRace = s.raceNumber, keptRunners = s.runners;
  bool chosen = false;
  for (gen::Date d = gen::Date::FromYmd(2023, 11, 5); !chosen && d > gen::Date::FromYmd(2023, 9, 1); d = d - 1) {
    s.runners = 0;
    s.courseSlot = 1;
    chosen = s.ChooseRace(d.Text());
  }
  if (chosen) {
    testing::Span open;
    CompareWithReadingOnce(state, s, open);
    state.counters["newest_ms"] = newest.Wall();
    state.counters["vs_newest_ratio"] = newest.Wall() > 0 ? open.Wall() / newest.Wall() : 0;
  } else {
    state.SkipWithError("no race of racecourse 05 a year before the newest day");
  }
  s.day = keptDay;
  s.courseSlot = keptSlot;
  s.courseCode = keptCourse;
  s.raceNumber = keptRace;
  s.runners = keptRunners;
}
BENCHMARK(BM_OpenRaceOfAnEarlierYear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The newest day's race opened once in a freshly started process (first_ms, its processor time,
// bytes read and peak memory), next to reading once the files it needs (ratio: first over that).
void BM_OpenRaceFirstCall(benchmark::State& state) {
  if (const auto asked = testing::FirstCallAsked()) {
    testing::StartAfreshOnBenchStore(asked->root);
    char day[9] = {};
    int slot = 0, race = 0;
    if (std::sscanf(asked->args.c_str(), "%8s %d %d", day, &slot, &race) != 3) ::_exit(2);
    testing::AnswerFirstCall([&] { Store::OpenRace(day, slot, race); });
  }
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  const std::set<std::string> files = s.Files();
  const std::string args = s.day + " " + std::to_string(s.courseSlot) + " " + std::to_string(s.raceNumber);
  testing::FirstCallAgainstReadingOnce(state, "BM_OpenRaceFirstCall", {s.root, args}, files);
}
BENCHMARK(BM_OpenRaceFirstCall)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zk
