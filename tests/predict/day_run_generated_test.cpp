// The whole-day prediction over generated race days opened by the card's loader: a day of three
// venues predicted and stopped half-way, and the rows against each race predicted on its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_day_list.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/engine_numbers.h"
#include "predict/index_cache.h"
#include "predict/line_file.h"
#include "predict/predict_engine.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root = fs::temp_directory_path() / ("zk_dayrun_generated_" + std::to_string(::getpid()));
  bool ok = false;
  std::string data, today;
  Store() {
    Core.Reset();
    ok = testing::MakeGeneratedStore(root, gen::Date::FromYmd(2024, 3, 2), gen::Date::FromYmd(2024, 5, 26), 1);
    data = Core.DataFolder;
    today = Core.TodayDate;
  }
  ~Store() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Store& TheStore() {
  static const Store store;
  return store;
}

class DayRunGenerated : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheStore().ok);
    Core.Reset();
    Core.DataFolder = Core.RankingFolder = TheStore().data;
    Core.UserFolder = (TheStore().root / "Yosou").string();
    Core.SetToday(TheStore().today);
    Core.UiReady = 1;
    gSettings.DataSourceMode = 14;
    Card.Reset();
    Predict.Reset();
    DayRun.Reset();
    DayRunHooks.Reset();
    Wait.WaitCancelRequested = 0;
    ConnectDayRunToCard();
  }
  void TearDown() override {
    DayRunHooks.Reset();
    DayRun.Reset();
    Predict.Reset();
    Card.Reset();
    gSettings.Reset();
    Core.Reset();
    Wait.WaitCancelRequested = 0;
  }
  // Opens the last day of the store that has three venues.
  bool OpenThreeVenueDay() {
    for (const std::string& line : FillRaceDayList("2024")) {
      if (line.substr(8, 2) == J("特")) continue;
      Card.ChosenRaceDay = line.substr(0, 8);
      Card.CardKind = 1;
      Card.SelectedCourse = 1;
      Card.SelectedRace = 0;
      if (OpenRaceDay(0) && Card.DayCourseCount == 3) return true;
    }
    return false;
  }
  // A run of every race of the three venues, each computed again with no day cache kept.
  static void AskWholeDayAfresh() {
    ClearDayCaches();
    DayRun.Scope = kScopeAll;
    DayRun.RecomputeAll = true;
    DayRun.CourseSelected = {false, true, true, true, false};
  }
  // The race computed on its own, on the card, from scratch: its row (its indices are left in
  // its day cache).
  DayRow PredictAlone(int v, int r) {
    DayRaceInput in;
    if (!DayRunHooks.LoadRace(v, r, in)) return {};
    in.race.course = v;
    in.race.race = r;
    Predict.IndicesComputed = false;
    Predict.PredictionFromCache = false;
    Predict.DayCaches[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(r - 1)].cached = false;
    ComputeRaceIndices(in.race);
    return BuildDayRow(in.race.card, Predict.Current, RaceConfidenceMark(in.race.card, Predict.Best, Predict.Current),
                       in.winOdds, Predict.UserMarksPresent ? J("印") : J("　"));
  }
  // Every race of the open day: its row, its indices and reference rates, and the index cache
  // files the work left.
  struct DayResult {
    std::vector<DayRow> rows;
    std::vector<std::string> indices;
    std::map<std::string, std::string> files;
  };
  DayResult Result() const {
    DayResult out;
    for (int v = 1; v <= Card.DayCourseCount; ++v) {
      for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r) {
        out.rows.push_back(DayRun.Row(v, r));
        const DayRaceCache& c = Predict.DayCaches[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(r - 1)];
        std::string text = c.referenceRate + " " + c.centralReferenceRate;
        for (int i = 0; i < kEngineRunners; ++i)
          for (int t = 0; t < kPastRuns; ++t)
            text += " " + std::to_string(c.runs.closing[i][t]) + "/" + std::to_string(c.runs.speed[i][t]) + "/" +
                    std::to_string(c.runs.early[i][t]) + c.runs.marks[i][t];
        out.indices.push_back(text);
      }
    }
    for (const auto& f : fs::recursive_directory_iterator(Core.UserFolder))
      if (f.is_regular_file()) out.files[f.path().string()] = testing::ReadFile(f.path());
    return out;
  }
  // The day run over every race (fetchFirst as given), then each race on its own.
  std::pair<DayResult, DayResult> RunThenOneByOne(bool fetchFirst) {
    fs::remove_all(Core.UserFolder);
    AskWholeDayAfresh();
    PredictDayRaces(fetchFirst);
    const DayResult run = Result();
    fs::remove_all(Core.UserFolder);
    ClearDayCaches();
    for (int v = 1; v <= Card.DayCourseCount; ++v)
      for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r)
        DayRun.Rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)] = PredictAlone(v, r);
    return {run, Result()};
  }
  testing::ScriptedDialogs dialogs_;
};

void ExpectSameDay(const auto& a, const auto& b) {
  EXPECT_EQ(a.rows, b.rows);
  ASSERT_EQ(a.indices.size(), b.indices.size());
  for (std::size_t k = 0; k < a.indices.size(); ++k) EXPECT_EQ(a.indices[k], b.indices[k]) << "race " << k;
  EXPECT_EQ(a.files, b.files);
}

TEST_F(DayRunGenerated, StoppedHalfWayThenEachRowAsItsRacePredictedAlone) {
  ASSERT_TRUE(OpenThreeVenueDay());
  const int selectedCourse = Card.SelectedCourse, selectedRace = Card.SelectedRace;
  int total = 0;
  for (int v = 1; v <= 3; ++v) total += Card.CourseRaceCounts[static_cast<std::size_t>(v)];
  ASSERT_GE(total, 30);
  // The user closes the wait window while the middle race is shown.
  int loaded = 0;
  DayRunHooks.ShowRow = [&](int, int) {
    if (++loaded == total / 2) Wait.WaitCancelRequested = 1;
  };
  DayRun.Scope = kScopeAll;
  DayRun.CourseSelected = {false, true, true, true, false};
  PredictDayRaces(false);
  EXPECT_EQ(loaded, total / 2);
  EXPECT_TRUE(DayRun.Partial);
  EXPECT_TRUE(Predict.DayPredictionDone);
  // The card is back on its selected race.
  EXPECT_EQ(Card.CurrentCourseIndex, selectedCourse);
  EXPECT_EQ(Card.CurrentRaceIndex, selectedRace);

  std::vector<std::pair<int, int>> done, blank;
  int n = 0;
  for (int v = 1; v <= 3; ++v)
    for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r)
      (++n <= total / 2 ? done : blank).emplace_back(v, r);
  int rated = 0;
  for (const auto& [v, r] : done) rated += DayRun.Row(v, r)[1] != " ";
  EXPECT_GE(rated, static_cast<int>(done.size()) * 2 / 3);  // most races have three marked runners
  for (const auto& [v, r] : blank) EXPECT_EQ(DayRun.Row(v, r)[1], " ") << v << " " << r;

  // Each row is what the race gives predicted on its own, on the card, from scratch.
  for (const auto& [v, r] : done) {
    SCOPED_TRACE(std::to_string(v) + " " + std::to_string(r));
    const DayRow row = DayRun.Row(v, r);
    EXPECT_EQ(row, PredictAlone(v, r));
  }
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(DayRunGenerated, WholeDayAsItsRacesPredictedOneByOne) {
  // The run reads the store once for the whole day and writes each venue's index cache file
  // once: rows, indices and files are those of the races computed one by one.
  ASSERT_TRUE(OpenThreeVenueDay());
  const auto [run, oneByOne] = RunThenOneByOne(false);
  EXPECT_EQ(oneByOne.files.size(), 3u);
  ExpectSameDay(run, oneByOne);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(DayRunGenerated, WholeDayReadsEachFileOnce) {
  // The races' loading and the engine read the day files they share once for the run, the race
  // shown again after it included: the bytes read stay within the files' own size.
  ASSERT_TRUE(OpenThreeVenueDay());
  AskWholeDayAfresh();
  const FileReadLog log;
  const double before = testing::ProcessMegabytesRead();
  PredictDayRaces(false);
  const double read = testing::ProcessMegabytesRead() - before;
  double files = 0;
  for (const std::string& path : log.Paths()) {
    std::error_code ec;
    files += static_cast<double>(fs::file_size(path, ec)) / 1e6;
  }
  ASSERT_GT(files, 0);
  EXPECT_LE(read, 1.2 * files) << log.Opens() << " opens of " << log.Paths().size() << " files";
}

TEST_F(DayRunGenerated, WholeDayAsksForAMissingFileOnce) {
  // The base times walk over the days around each past run, most of them without races: a day
  // file that is not there is asked for once in the run, however many walks pass it. Files the
  // run writes itself (base-time and index-cache files) are looked at again as they must be.
  ASSERT_TRUE(OpenThreeVenueDay());
  AskWholeDayAfresh();
  const FileReadLog log;
  PredictDayRaces(false);
  std::size_t missing = 0;
  for (const std::string& path : log.MissingPaths()) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) continue;  // no look at the disk; written by the run
    ++missing;
    EXPECT_EQ(log.MissingAsks(path), 1u) << path;
  }
  EXPECT_GT(missing, 30u);  // the walks did pass days without races
}

TEST_F(DayRunGenerated, EachRunReadsTheStoreAsItIsThen) {
  ASSERT_TRUE(OpenThreeVenueDay());
  const DayResult first = RunThenOneByOne(false).first;
  // An update rewrites the runner records of a day the first race's runners ran on (the last run
  // of its first runner that has run before): every time one second slower.
  std::string key;
  for (int i = 1; i <= Card.RunnerCount && key.empty(); ++i) key = Card.PastRunKeys[static_cast<std::size_t>(i)][1];
  ASSERT_EQ(key.size(), 16u);
  const fs::path dayFile = RunnerRecordFile(key);
  std::string records = testing::ReadFile(dayFile);
  ASSERT_FALSE(records.empty());
  for (std::size_t at = 0; at + kRunnerRecordLength <= records.size(); at += kRunnerRecordLength) {
    std::string rec = records.substr(at, kRunnerRecordLength);
    const int time = ReadNumber(Read(rec, layout::SE.time));
    char slower[16];
    std::snprintf(slower, sizeof slower, "%04d", time + 10);
    if (time > 0) Write(rec, layout::SE.time, slower);
    records.replace(at, kRunnerRecordLength, rec);
  }
  testing::WriteFile(dayFile, records);
  ASSERT_TRUE(OpenThreeVenueDay());
  const auto [second, oneByOne] = RunThenOneByOne(false);
  ExpectSameDay(second, oneByOne);
  EXPECT_NE(second.indices, first.indices);
}

TEST_F(DayRunGenerated, FetchingRunReadsAndWritesRaceByRace) {
  // A fetch may write into the store and reset cached races: each race's block is on disk when
  // the next race's odds are fetched, and the day ends as its races predicted one by one.
  ASSERT_TRUE(OpenThreeVenueDay());
  int fetches = 0, blocksOnDisk = 0;
  std::string previousFile;
  int previousRace = 0;
  auto fetch = [&](const DayRaceInput& in) {
    ++fetches;
    const auto lines = ReadLineFile(previousFile);
    blocksOnDisk += lines && lines->size() >= static_cast<std::size_t>(6 * previousRace + 2);
    previousFile = IndexCacheFile(in.race.card.date, in.race.card.courseCode);
    previousRace = in.race.card.raceNumber;
    return 1;
  };
  // No race holds its final odds yet.
  DayRunHooks.LoadRace = [load = DayRunHooks.LoadRace](int v, int r, DayRaceInput& in) {
    const bool loaded = load(v, r, in);
    in.finalOddsHeld = false;
    return loaded;
  };
  DayRunHooks.FetchDayUpdates = [&](int, DayRaceInput& in) { return fetch(in); };
  DayRunHooks.FetchRaceOdds = [&](int, DayRaceInput& in) { return fetch(in); };
  const auto [run, oneByOne] = RunThenOneByOne(true);
  ExpectSameDay(run, oneByOne);
  ASSERT_GT(fetches, 1);
  EXPECT_EQ(blocksOnDisk, fetches - 1);
}

}  // namespace
}  // namespace zk
