// The engine on a generated store: a race computed, then restored without recomputing, and
// whether its first pick wins more often than chance.
//
// The store holds a year of results; the races of its last two months are judged. With
// ZERKA_PREDICT_REPORT=1 it holds two years and the whole second year is judged. Either way
// the win and top-three rates of ◎, of the favourite and of a random runner are printed.
//
// A generated runner's time follows its performance in that race, and that performance scatters
// around the horse's ability by as much as abilities differ within a field, so a speed figure of
// five past runs sees a horse's ability only roughly. ◎ wins about 1.9 times as often as a
// random runner in the two months judged here and 1.75 times over a whole year (12.8 % against
// 7.3 %; the favourite, priced from the true chances, wins 29.9 %); the test asks for 1.6 times.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "predict/engine_store.h"
#include "predict/index_cache.h"
#include "predict/predict_engine.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

bool Report() { return std::getenv("ZERKA_PREDICT_REPORT") != nullptr; }

// The store, made once for the whole run of the tests and removed at its end.
struct GeneratedStore {
  fs::path root = fs::temp_directory_path() / ("zk_predict_generated_" + std::to_string(::getpid()));
  bool ok = false;
  std::string data, user, today;

  GeneratedStore() {
    const gen::Date end = gen::Date::FromYmd(2023, 12, 28);
    const gen::Date start = Report() ? end - 730 : end - 365;
    ok = test::MakeGeneratedStore(root, start, end, 1);
    data = Core.DataFolder;
    user = Core.UserFolder;
    today = Core.TodayDate;
  }
  ~GeneratedStore() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const GeneratedStore& TheStore() {
  static const GeneratedStore store;
  return store;
}

class Generated : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheStore().ok);
    root_ = TheStore().root;
    Core.Reset();
    Core.DataFolder = Core.RankingFolder = TheStore().data;
    Core.UserFolder = TheStore().user;
    Core.SetToday(TheStore().today);
    Core.UiReady = 1;
    Predict.Reset();
  }
  void TearDown() override {
    Predict.Reset();
    Core.Reset();
  }

  fs::path root_;
  testing::ScriptedDialogs dialogs_;
};

TEST_F(Generated, ComputedRaceComesBackWithoutRecomputing) {
  const std::vector<std::string> races = test::StoredRaces("20231223", "20231228");
  ASSERT_FALSE(races.empty());
  EngineRace race;
  ASSERT_TRUE(test::EngineRaceFromStore(races.back(), race));
  race.race = race.card.raceNumber;
  ComputeRaceIndices(race);
  ASSERT_TRUE(Predict.IndicesComputed);
  ASSERT_GT(Predict.Current.markedCount, 0);
  const BestIndices best = Predict.Best;
  const Prediction computed = Predict.Current;

  // Reopened the same day: the day caches answer, the store is not read.
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  Core.DataFolder = Core.RankingFolder = (root_ / "empty").string();
  ComputeRaceIndices(race);
  EXPECT_EQ(Predict.Best.values, best.values);
  EXPECT_EQ(Predict.Current.marks, computed.marks);

  // Reopened after a restart: the index cache file restores the prediction.
  Predict.Reset();
  EXPECT_TRUE(RestorePrediction(race, false));
  EnsureMarks(race);
  EXPECT_FALSE(Predict.IndicesComputed);
  EXPECT_EQ(Predict.Current.marks, computed.marks);
  EXPECT_EQ(Predict.Current.confidence, computed.confidence);
  EXPECT_EQ(std::vector<int>(Predict.Current.ranked.begin(), Predict.Current.ranked.begin() + computed.markedCount),
            std::vector<int>(computed.ranked.begin(), computed.ranked.begin() + computed.markedCount));
  EXPECT_EQ(Predict.Best.V(Best::BestRunNumber), best.V(Best::BestRunNumber));
}

TEST_F(Generated, FirstPickWinsWellAboveChance) {
  const std::vector<std::string> races = test::StoredRaces(Report() ? "20230101" : "20231101", "20231228");
  struct Rates {
    double wins = 0, top3 = 0;
  } pick, favourite, chance;
  int judged = 0;
  const auto started = std::chrono::steady_clock::now();
  for (const std::string& key : races) {
    EngineRace race;
    if (!test::EngineRaceFromStore(key, race) || race.card.runnerCount < 5) continue;
    Predict.IndicesComputed = false;
    Predict.PredictionFromCache = false;
    race.course = 1;
    race.race = 1;
    ClearDayCaches();
    ComputeRaceIndices(race);
    if (Predict.Current.markedCount == 0) continue;
    const std::vector<int> placed = test::FirstThree(key);
    if (placed[0] == 0) continue;
    ++judged;
    const int first = Predict.Current.ranked[0];
    pick.wins += first == placed[0];
    pick.top3 += std::find(placed.begin(), placed.end(), first) != placed.end();
    for (int i = 0; i < race.card.runnerCount; ++i) {
      if (race.card.runners[i].popularity != J("１")) continue;
      favourite.wins += i + 1 == placed[0];
      favourite.top3 += std::find(placed.begin(), placed.end(), i + 1) != placed.end();
      break;
    }
    chance.wins += 1.0 / race.card.runnerCount;
    chance.top3 += 3.0 / race.card.runnerCount;
  }
  ASSERT_GE(judged, 100);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("races %d (%.1f ms each): win / top three  ◎ %.1f%% / %.1f%%  favourite %.1f%% / %.1f%%  random "
              "%.1f%% / %.1f%%\n",
              judged, seconds * 1000 / judged, 100 * pick.wins / judged, 100 * pick.top3 / judged,
              100 * favourite.wins / judged, 100 * favourite.top3 / judged, 100 * chance.wins / judged,
              100 * chance.top3 / judged);
  EXPECT_GE(pick.wins, 1.6 * chance.wins);
  EXPECT_GT(pick.top3, chance.top3);
}

}  // namespace
}  // namespace zk
