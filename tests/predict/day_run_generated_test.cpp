// The whole-day prediction over generated race days opened by the card's loader: a day of three
// venues predicted and stopped half-way, and the rows against each race predicted on its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "card/day_loader.h"
#include "card/race_day_list.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/card_connection.h"
#include "predict/day_prediction.h"
#include "predict/predict_engine.h"
#include "settings/settings.h"
#include "support/generated_store.h"
#include "support/scripted_dialogs.h"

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
  testing::ScriptedDialogs dialogs_;
};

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
    DayRaceInput in;
    ASSERT_TRUE(DayRunHooks.LoadRace(v, r, in));
    in.race.course = v;
    in.race.race = r;
    Predict.IndicesComputed = false;
    Predict.PredictionFromCache = false;
    Predict.DayCaches[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(r - 1)].cached = false;
    ComputeRaceIndices(in.race);
    const DayRow alone = BuildDayRow(in.race.card, Predict.Current,
                                     RaceConfidenceMark(in.race.card, Predict.Best, Predict.Current), in.winOdds,
                                     Predict.UserMarksPresent ? J("印") : J("　"));
    EXPECT_EQ(row, alone);
  }
  EXPECT_TRUE(dialogs_.shown().empty());
}

}  // namespace
}  // namespace zk
