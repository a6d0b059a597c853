// The whole-year back-test over a generated store, run as the command runs it: its rows against
// each race of the same days predicted on its own from scratch, the day after "today" left out
// and a listed day without races skipped without a message box during the run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "core/data_store.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/backtest.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/line_file.h"
#include "predict/predict_engine.h"
#include "platform/system/file_system.h"
#include "platform/system/read_log.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

struct Store {
  fs::path root = fs::temp_directory_path() / ("zk_backtest_generated_" + std::to_string(::getpid()));
  bool ok = false;
  std::string data;
  std::vector<std::string> days;  // the store's race days, newest first
  Store() {
    Core.Reset();
    // The store begins in the year before, so that the year's first races have runners with past runs.
    ok = testing::MakeGeneratedStore(root, gen::Date::FromYmd(2023, 12, 2), gen::Date::FromYmd(2024, 4, 21), 1);
    data = Core.DataFolder;
    for (const std::string& line : ReadLineFile(RaceDayListFile("2024")).value_or(std::vector<std::string>{}))
      days.push_back(line.substr(0, 8));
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "the file ends with CR LF";
  return lines;
}

class BacktestGenerated : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheStore().ok);
    ASSERT_GE(TheStore().days.size(), 4u);
    Core.Reset();
    Core.DataFolder = Core.RankingFolder = TheStore().data;
    Core.UserFolder = (TheStore().root / "Yosou").string();
    Core.DesktopFolder = desktop_.str();
    Core.UiReady = 1;
    gSettings.DataSourceMode = 14;
    Card.Reset();
    Predict.Reset();
    DayRun.Reset();
    DayRunHooks.Reset();
    BacktestHooks.Reset();
    Wait.Reset();
    InstallPredictionWiring();
  }
  void TearDown() override {
    BacktestHooks.Reset();
    DayRunHooks.Reset();
    DayRun.Reset();
    Predict.Reset();
    Card.Reset();
    gSettings.Reset();
    Core.Reset();
    Wait.Reset();
  }
  testing::TempFolder desktop_;
};

// Opens the race of the day on the card; false when the day has no such race.
bool LoadOnCard(const std::string& date, const std::string& courseName, int raceNumber, EngineRace& race) {
  if (Card.ChosenRaceDay != date || !Card.CardLoaded) {
    Card.Reset();
    Card.ChosenRaceDay = date;
    Card.CardKind = 1;
    Card.SelectedCourse = 1;
    Card.SelectedRace = 0;
    if (!OpenRaceDay(0)) return false;
  }
  for (int v = 1; v <= Card.DayCourseCount; ++v) {
    for (int r = 1; r <= Card.CourseRaceCounts[static_cast<std::size_t>(v)]; ++r) {
      DayRaceInput in;
      if (RaceNumberOfSlot(v, r) != raceNumber || !DayRunHooks.LoadRace(v, r, in) || Card.RaceCourseName != courseName)
        continue;
      race = in.race;
      race.course = v;
      race.race = r;
      return true;
    }
  }
  return false;
}

// The loaded race predicted alone, from scratch.
void PredictAlone(EngineRace& race) {
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  Predict.DayCaches[static_cast<std::size_t>(race.course - 1)][static_cast<std::size_t>(race.race - 1)].cached = false;
  ComputeRaceIndices(race);
}

TEST_F(BacktestGenerated, RowsAreThoseOfEachRacePredictedAloneAndTodayEndsTheRun) {
  // Today is the last day with results: the next weekend's cards are left out.
  const std::string today = "20240421";
  Core.SetToday(today);
  // A listed day whose race file is missing cannot be opened: skipped, named after the run.
  const std::string listFile = RaceDayListFile("2024");
  const std::vector<std::string> stored = *ReadLineFile(listFile);
  std::vector<std::string> listed = stored;
  const std::string missing = "20240410";
  listed.insert(listed.begin() + 4, missing + J("水"));
  WriteLineFile(listFile, listed);
  struct Restore {
    std::string path;
    std::vector<std::string> lines;
    ~Restore() { WriteLineFile(path, lines); }
  } restore{listFile, stored};

  std::vector<BacktestRace> written;
  BacktestHooks.RowWritten = [&](const BacktestRace& r) { written.push_back(r); };
  testing::ScriptedDialogs dialogs;
  dialogs.Answer(1);
  RunWholeYearBacktest();

  // The question, then one message after the run naming the skipped day; nothing in between.
  const std::vector<std::string> shown = dialogs.ShownUtf8();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].substr(0, shown[1].find('\n')), "予想できなかった日が１日ありました。");
  EXPECT_NE(shown[1].find("２０２４年４月１０日"), std::string::npos);
  EXPECT_EQ(Core.UiReady, 1);
  EXPECT_FALSE(Predict.IndicesComputed);

  const std::vector<std::string> lines = Lines(testing::ReadFile(desktop_.path() / "翠駆３全予想結果(0).csv"));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], J("翠駆３ 予想ver.125 Mode4"));
  EXPECT_EQ(lines[1], J("２０２４年"));
  EXPECT_EQ(lines[lines.size() - 6].substr(0, J("12ヶ月間").size()), J("12ヶ月間"));
  const std::set<std::string> fileLines(lines.begin(), lines.end());
  EXPECT_TRUE(fileLines.count(BacktestDateField(missing) + "," + J("予想不可（") +
                              J("選択なさった日の出馬表は、データが削除されたため、開くことができませんでした。") + J("）")));
  std::set<std::string> dayFields;
  for (const std::string& l : lines) dayFields.insert(l.substr(0, l.find(',')));
  for (const std::string& line : stored) {
    const std::string date = line.substr(0, 8);
    EXPECT_EQ(dayFields.count(BacktestDateField(date)), date <= today ? 1u : 0u) << date;
  }

  // Every row is the one its race gives predicted alone, with the same top pick and grade.
  ASSERT_GE(written.size(), 1u);
  for (const BacktestRace& w : written) {
    SCOPED_TRACE(w.date + " " + Cp932ToUtf8(w.courseName) + " " + std::to_string(w.raceNumber));
    EngineRace race;
    ASSERT_TRUE(LoadOnCard(w.date, w.courseName, w.raceNumber, race));
    PredictAlone(race);
    const BacktestRace alone = BacktestRaceFromCard();
    EXPECT_EQ(std::make_pair(alone.topPick, alone.grade), std::make_pair(w.topPick, w.grade));
    EXPECT_EQ(fileLines.count(BacktestRow(alone)), 1u) << Cp932ToUtf8(BacktestRow(alone));
  }
  // The races of the last two days: the prediction the run stored for each (top pick, grade) is
  // the one the race gives predicted alone, and the race has a row exactly when it is selected.
  int races = 0, rated = 0;
  for (const std::string& date : {std::string("20240420"), today}) {
    Card.Reset();
    for (const std::string& course : {J("東京"), J("中山"), J("京都"), J("阪神"), J("福島"), J("新潟"), J("中京"), J("小倉")}) {
      for (int number = 1; number <= 12; ++number) {
        EngineRace race;
        if (!LoadOnCard(date, course, number, race)) continue;
        SCOPED_TRACE(date + " " + Cp932ToUtf8(course) + " " + std::to_string(number));
        ++races;
        const bool restored = RestorePrediction(race, true);
        const Prediction run = Predict.Current;
        PredictAlone(race);
        const BacktestRace alone = BacktestRaceFromCard();
        EXPECT_EQ(fileLines.count(BacktestRow(alone)), BacktestSelects(alone) ? 1u : 0u) << Cp932ToUtf8(BacktestRow(alone));
        if (!restored) {
          EXPECT_EQ(alone.markedCount, 0);  // the run could not rate it either
          continue;
        }
        ++rated;
        EXPECT_EQ(run.ranked[0], alone.topPick);
        EXPECT_EQ(run.flags[1], alone.grade);
        EXPECT_EQ(run.marks, Predict.Current.marks);
      }
    }
  }
  EXPECT_GE(races, 48);
  EXPECT_GE(rated, races / 2);
}


// The run reads each file about once: a day's races take the history files earlier days read
// (the same horses' runs, race days, base-time inputs) out of memory, and read again only what
// changed since (the files the run writes itself).
TEST_F(BacktestGenerated, ReadsEachFileAboutOnceOverTheWholeRun) {
  Core.SetToday("20240421");
  BacktestSource source = CardBacktestSource();
  source.YearLines = [] { return std::vector<std::string>{" 2024" + J("年 ")}; };
  const double before = testing::ProcessMegabytesRead();
  std::set<std::string> opened;
  BacktestOutcome outcome;
  {
    const FileReadLog log;
    BacktestFile file((desktop_.path() / "run.csv").string());
    outcome = RunBacktest(file, source, Core.TodayDate);
    file.Close();
    opened = log.Paths();
  }
  const double read = (testing::ProcessMegabytesRead() - before) * 1e6;
  ASSERT_GE(outcome.days, 4);
  std::uintmax_t distinct = 0;
  for (const std::string& p : opened) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(ToFsPath(p).path(), ec);
    if (!ec) distinct += size;
  }
  ASSERT_GT(distinct, 0u);
  EXPECT_LE(read, 2 * static_cast<double>(distinct)) << outcome.days << " days, " << opened.size() << " files";
}

}  // namespace
}  // namespace zk
