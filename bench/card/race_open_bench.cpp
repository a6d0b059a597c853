// Opening a race of an 18-runner field as the race-day list does it: the day is loaded (race
// and runner records, racecourses, race slots) and the race opened (header, runners, horse
// records, past runs, record lines, class earnings, jockeys, course record, styles). In the same
// run every file the race touches is read once, whole, one after another, and the ratio of the
// two times reported (it must stay under 3).
//
// The store is a generated service of ZERKA_BENCH_YEARS years of results (1) after two years
// raced unwritten, imported as the program's set-up does; with ZERKA_BENCH_SMOKE set it holds
// a month.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
    const gen::Date end = gen::Date::FromYmd(2024, 11, 3);
    root = testing::BenchStoreRoot("zk_race_open_bench", end);
    Core.Reset();
    gSettings.DataSourceMode = 14;
    ok = testing::MakeBenchStore(root, end) && ChooseRace(end.Text());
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
  void Open() const {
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

void BM_OpenRaceOfAFullField(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double openSeconds = 0, readSeconds = 0;
  std::set<std::string> files;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    s.Open();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(Card.RunnerCount);
    state.PauseTiming();
    files = s.Files();
    state.ResumeTiming();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(testing::ReadFilesOnce(files));
    const auto t3 = Clock::now();
    openSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["runners"] = s.runners;
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["open_ms"] = 1000 * openSeconds / static_cast<double>(state.iterations());
  state.counters["read_once_ms"] = 1000 * readSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = readSeconds > 0 ? openSeconds / readSeconds : 0;
}
BENCHMARK(BM_OpenRaceOfAFullField)->Unit(benchmark::kMillisecond);

// The race day's date in a day file's name (RA/SE followed by eight digits), else empty.
std::string DayFileDate(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  if (name.size() < 10 || !(name.starts_with("RA") || name.starts_with("SE"))) return {};
  const std::string date = name.substr(2, 8);
  return std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }) ? date : std::string();
}

// The largest field of a day about a year before the newest (its racecourse 05): how long it
// takes to open and how many day files dated after it the opening reads (later_day_files; each
// is read for a runner's later runs, which come out of its career counts).
void BM_OpenRaceOfAnEarlierYear(benchmark::State& state) {
  Store& s = TheStore();
  if (!s.ok) {
    state.SkipWithError("the generated store has no race");
    return;
  }
  const std::string newestDay = s.day, newestCourse = s.courseCode;
  const int newestSlot = s.courseSlot, newestRace = s.raceNumber, newestRunners = s.runners;
  bool chosen = false;
  for (gen::Date d = gen::Date::FromYmd(2023, 11, 5); !chosen && d > gen::Date::FromYmd(2023, 9, 1); d = d - 1) {
    s.runners = 0;
    s.courseSlot = 1;
    chosen = s.ChooseRace(d.Text());
  }
  if (!chosen) {
    state.SkipWithError("no race of racecourse 05 a year before the newest day");
    return;
  }
  std::size_t opens = 0, laterFiles = 0;
  for (auto _ : state) {
    const FileReadLog log;
    s.Open();
    benchmark::DoNotOptimize(Card.RunnerCount);
    opens = log.Opens();
    laterFiles = 0;
    for (const std::string& p : log.Paths()) laterFiles += DayFileDate(p) > s.day;
  }
  state.counters["runners"] = s.runners;
  state.counters["opens"] = static_cast<double>(opens);
  state.counters["later_day_files"] = static_cast<double>(laterFiles);
  state.SetLabel(s.day);
  s.day = newestDay;
  s.courseSlot = newestSlot;
  s.courseCode = newestCourse;
  s.raceNumber = newestRace;
  s.runners = newestRunners;
}
BENCHMARK(BM_OpenRaceOfAnEarlierYear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
