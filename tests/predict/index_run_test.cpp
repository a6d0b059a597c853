#include "card/card_hooks.h"
#include "predict/index_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/data_file.h"
#include "core/state.h"
#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "predict/index_cache.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "predict/card_connection.h"
#include "predict/predict_engine.h"
#include "predict/store_records.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

TEST(IndexRun, ComparisonModeAndReferenceRates) {
  EngineCard card;
  struct Mode {
    int distance;
    const char* course;
    int mode;
  };
  for (const Mode& m : {Mode{1400, "東京", 1}, Mode{1400, "中山", 2}, Mode{1200, "東京", 2}, Mode{1600, "中山", 1}}) {
    card.distance = m.distance;
    card.courseName = J(m.course);
    EXPECT_EQ(ComparisonMode(card), m.mode) << m.distance << m.course;
  }
  struct Rate {
    int counted, considered;
    const char* text;
  };
  for (const Rate& r :
       {Rate{0, 0, "100"}, Rate{6, 7, "85.7"}, Rate{1, 200, ".5"}, Rate{0, 5, "0"}, Rate{5, 5, "100"}}) {
    EXPECT_EQ(ReferenceRateText(r.counted, r.considered), r.text) << r.counted << "/" << r.considered;
  }
}

// Two runners of a 1600 m race at 中山 that met before: A won in 1:34.5 (last 34.5), B was
// second in 1:35.0 (last 35.0). Both closing measures are 480: A's 480 + 345 beats 480 + 350.
class Comparisons : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.RankingFolder = root_.string() + "/own";
    Core.UserFolder = root_.string() + "/Yosou";
    met_.date = "20240303";
    met_.number = 5;
    met_.distance = 1600;
    met_.day = "04";
    a_.time = "1345";
    a_.last = "345";
    a_.corners = " 3 3 3 3";
    b_ = a_;
    b_.horseNumber = "02";
    b_.horseId = "2020100002";
    b_.time = "1350";
    b_.last = "350";
    b_.arrival = "02";
    b_.corners = " 2 2 2 2";

    race_.card.raceKey = "2024031006020511";
    race_.card.date = "20240310";
    race_.card.courseCode = "06";
    race_.card.courseName = J("中山");
    race_.card.raceNumber = 11;
    race_.card.surface = J("芝");
    race_.card.distance = 1600;
    race_.card.distanceLow = race_.card.distanceHigh = 1600;
    race_.card.windowLow = 1400;
    race_.card.windowHigh = 1800;
    race_.card.going = J("良");
    race_.card.runnerCount = 2;
    race_.race = 11;
    AddRun(0, a_);
    AddRun(1, b_);
  }
  // C, a third runner of the card, and an earlier race that B won from C.
  struct EarlierMeeting {
    test::RunnerSpec c;
    test::RaceSpec race;
    test::RunnerSpec b, cThen;  // B first, C second
  };
  EarlierMeeting AddThirdRunnerBeatenEarlier() {
    EarlierMeeting m;
    m.c = b_;
    m.c.horseNumber = "03";
    m.c.horseId = "2020100003";
    m.c.time = "1360";
    m.c.arrival = "03";
    race_.card.runnerCount = 3;
    race_.card.runners[2].horseId = m.c.horseId;
    m.race = met_;
    m.race.date = "20240225";
    m.race.meeting = "01";
    m.race.day = "08";
    m.b = b_;
    m.b.arrival = "01";
    m.b.time = "1345";
    m.cThen = m.c;
    m.cThen.arrival = "02";
    return m;
  }
  void AddRun(int runner, const test::RunnerSpec& spec) {
    EngineRunner& r = race_.card.runners[runner];
    r.horseId = spec.horseId;
    r.pastRunCount = 1;
    EnginePastRun& run = r.runs[0];
    run.courseName = J("中山");
    run.courseCode = "06";
    run.raceKey = met_.Key();
    run.date = met_.date;
    run.raceNumber = "05";
    run.horseNumber = spec.horseNumber;
    run.registered = "10";
    run.fieldSize = "10";
    run.surface = J("芝");
    run.trackCode = "17";
    run.going = J("良");
    run.distance = 1600;
    run.arrival = spec.arrival;
    run.time = spec.time;
    run.last600 = spec.last;
    run.corners = spec.corners;
  }
  void Write() {
    test::StoreBuilder store;
    store.Race(met_, {a_, b_});
    store.Write();
  }

  test::RaceSpec met_;
  test::RunnerSpec a_, b_;
  EngineRace race_;
};

TEST_F(Comparisons, DirectMeetingWeighsThePair) {
  Write();
  const IndexRun run = ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; });
  ASSERT_TRUE(run.completed);
  // A beat B: wins rank 1 and 2; A's favourable weight 2 × (2 − 2 + 1) = 2 → 503; B's
  // unfavourable weight 1 → 499.
  EXPECT_EQ(run.runs.closing[0][0], 503);
  EXPECT_EQ(run.runs.closing[1][0], 499);
  EXPECT_EQ(run.runs.closing[0][1], 500);
  // Two runs compared out of two, plus one per runner with a career: 2 / 4.
  EXPECT_EQ(run.referenceRate, "50.0");
  EXPECT_EQ(run.centralReferenceRate, "50.0");
}

TEST_F(Comparisons, DisregardedRaceIsNoMeeting) {
  Write();
  race_.card.runners[1].runs[0].disregarded = true;
  const IndexRun run = ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; });
  EXPECT_EQ(run.runs.closing[0][0], 500);
  EXPECT_EQ(run.referenceRate, "33.3");  // 1 / (1 + 2)
}

TEST_F(Comparisons, OwnRecordNotFinalIsNotCounted) {
  a_.dataKind = '2';
  Write();
  const IndexRun run = ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; });
  EXPECT_EQ(run.referenceRate, "25.0");
}

TEST_F(Comparisons, SameMonthOnGoodGoingAtTheSameCourse) {
  // No shared race: A ran race 5 and B race 7 of the same day over the same distance.
  race_.card.runners[1].runs[0].raceNumber = "07";
  race_.card.runners[1].runs[0].raceKey = "2024030306020407";
  const IndexRun run = ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; });
  // A faster over the line and over the last 600 m: two points for A. Each runner scores
  // only its own wins this way, so B records no loss.
  EXPECT_EQ(run.runs.closing[0][0], 503);
  EXPECT_EQ(run.runs.closing[1][0], 500);
  race_.card.runners[1].runs[0].distance = 1800;
  EXPECT_EQ(ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; }).runs.closing[0][0], 500);
}

TEST_F(Comparisons, OpponentsEarlierRacesOnlyThroughTenDigitIds) {
  // C, a third runner of the card, was beaten by B in an earlier race that only B's race index
  // names: A, who beat B clearly, is credited over C through it.
  const EarlierMeeting m = AddThirdRunnerBeatenEarlier();
  auto scoreOfA = [&](const std::string& bId) {
    std::filesystem::remove_all(root_ / "2024");
    std::filesystem::remove_all(root_ / "2020");
    test::RunnerSpec b = b_, bEarlier = m.b;
    b.horseId = bId;
    bEarlier.horseId = bId;
    test::StoreBuilder store;
    store.Race(met_, {a_, b});
    store.Race(m.race, {bEarlier, m.cThen});
    store.Write();
    // B's race index, at the path its id names.
    std::string entry = m.race.Key() + "01";
    testing::WriteFile(root_ / "2020" / "UMSE" / ("UMSE" + bId + ".dat"), entry);
    race_.card.runners[1].horseId = bId;
    return ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; }).runs.closing[0][0];
  };
  // Score ranks A 1, C 2, B 3: one win over C weighs 2 × (3 − 2 + 1) = 4, over B 2 × 1.
  EXPECT_EQ(scoreOfA("2020100002"), 505);
  // An id that is not ten digits names no file: A is credited over B alone.
  EXPECT_EQ(scoreOfA("2020A00002"), 503);
}

TEST_F(Comparisons, OpponentsRunIsItsFirstRecordOfTheDayNotDeleted) {
  // As above, C lost to B in an earlier race that B's race index names; the day's runner file
  // also holds other races, their records mixed with the earlier race's.
  const EarlierMeeting m = AddThirdRunnerBeatenEarlier();
  const test::RaceSpec& earlier = m.race;
  const test::RunnerSpec &bEarlier = m.b, &cEarlier = m.cThen;
  test::RaceSpec other = earlier;
  other.number = 2;
  test::RunnerSpec stranger = m.c;
  stranger.horseId = "2020100009";
  test::RunnerSpec bBeaten = bEarlier;
  bBeaten.arrival = "12";  // no qualifying run: nothing is learnt through it
  bBeaten.horseNumber = "07";
  test::RunnerSpec bDeleted = bBeaten;
  bDeleted.dataKind = '0';
  test::StoreBuilder store;
  store.Race(met_, {a_, b_});
  store.Race(other);
  store.Race(earlier);
  store.Write();
  testing::WriteFile(root_ / "2020" / "UMSE" / "UMSE2020100002.dat", earlier.Key() + "01");
  const std::string dayFile = RunnerRecordFile(earlier.Key());
  struct Case {
    const char* what;
    std::vector<std::pair<const test::RaceSpec*, test::RunnerSpec>> records;  // in file order
    int scoreOfA;
  };
  const Case cases[] = {
      {"the races one after the other", {{&earlier, bEarlier}, {&earlier, cEarlier}, {&other, stranger}}, 505},
      {"the races' records mixed", {{&earlier, bEarlier}, {&other, stranger}, {&earlier, cEarlier}}, 505},
      {"B deleted in another race first", {{&other, bDeleted}, {&earlier, bEarlier}, {&earlier, cEarlier}}, 505},
      {"B beaten in another race first", {{&other, bBeaten}, {&earlier, bEarlier}, {&earlier, cEarlier}}, 503},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string bytes;
    for (const auto& [race, runner] : k.records) bytes += test::RunnerRecord(*race, runner);
    testing::WriteFile(dayFile, bytes);
    EXPECT_EQ(ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; }).runs.closing[0][0],
              k.scoreOfA);
  }
}

// A day file read by one computation is taken again by the next while it is unchanged, and read
// again once it has changed: the pair's weights follow the file.
TEST_F(Comparisons, DayFilesAreTakenAgainOnlyWhileUnchanged) {
  const std::string dayFile = RunnerRecordFile(met_.Key());
  auto write = [&](bool aFirst) {
    test::RunnerSpec a = a_, b = b_;
    if (!aFirst) {
      b.time = "1340";  // B as the file has it now: first, faster than A over the line and the last 600 m
      b.last = "340";
    }
    test::StoreBuilder store;
    store.Race(met_, {a, b});
    store.Write();
    // Written long ago: a file changed just now is never trusted to stay as it was.
    std::filesystem::last_write_time(std::filesystem::path(dayFile),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  auto closingOfA = [&](bool* readDayFile) {
    const FileReadLog log;
    const int closing = ComputeRunComparisons(race_.card, [](auto, auto, auto, auto) { return 0; }).runs.closing[0][0];
    *readDayFile = log.Paths().contains(dayFile);
    return closing;
  };
  bool read = false;
  write(true);
  EXPECT_EQ(closingOfA(&read), 503);
  EXPECT_TRUE(read);
  EXPECT_EQ(closingOfA(&read), 503);
  EXPECT_FALSE(read);
  write(false);
  EXPECT_EQ(closingOfA(&read), 499);
  EXPECT_TRUE(read);
  EXPECT_EQ(closingOfA(&read), 499);
  EXPECT_FALSE(read);
}

class Engine : public Comparisons {
 protected:
  void SetUp() override {
    Comparisons::SetUp();
    Predict.Reset();
    EngineHooks.Reset();
    Core.UiReady = 1;
    Write();
    EngineHooks.PredictionCard = [this](EngineRace& race) {
      race = race_;
      return true;
    };
  }
  void TearDown() override {
    EngineHooks.Reset();
    Predict.Reset();
    Comparisons::TearDown();
  }
  testing::ScriptedDialogs dialogs_;
};

TEST_F(Engine, ButtonComputesOnceThenAsks) {
  LastKey key;
  PredictionButtonClick(key);
  ASSERT_TRUE(Predict.IndicesComputed);
  EXPECT_TRUE(Predict.PredictionFromCache);
  EXPECT_EQ(Predict.Runs.closing[0][0], 503);
  EXPECT_TRUE(Predict.DayCaches[0][10].cached);
  EXPECT_TRUE(Exists("Yosou/2024/SI/SI2024031006.dat"));
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_EQ(Core.UiReady, 1);

  dialogs_.Answer(2);  // no: everything stays
  Predict.Runs.closing[0][0] = 1;
  PredictionButtonClick(key);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0], "すでに末脚指数を計算済みです。\n再計算しますか？");
  EXPECT_EQ(Predict.Runs.closing[0][0], 1);

  dialogs_.Answer(1);  // yes: computed again from the store
  PredictionButtonClick(key);
  EXPECT_EQ(Predict.Runs.closing[0][0], 503);
}

TEST_F(Engine, CtrlShiftAIsConsumedByOneClick) {
  LastKey key{'A', 1 | 4};
  PredictionButtonClick(key);
  EXPECT_FALSE(Predict.IndicesComputed);
  EXPECT_EQ(key.code, 0);
  PredictionButtonClick(key);
  EXPECT_TRUE(Predict.IndicesComputed);
}

TEST_F(Engine, DayCachesSpareTheStore) {
  ComputeRaceIndices(race_);
  const BestIndices first = Predict.Best;
  // Another race was opened and this one again: the store is no longer read.
  Predict.IndicesComputed = false;
  Predict.PredictionFromCache = false;
  std::filesystem::remove_all(root_ / "2024");
  ComputeRaceIndices(race_);
  EXPECT_EQ(Predict.Best.values, first.values);
  EXPECT_EQ(Predict.ReferenceRateText, "50.0");
  // Another day: computed afresh, and without the store nothing compares.
  ClearDayCaches();
  Predict.IndicesComputed = false;
  ComputeRaceIndices(race_);
  EXPECT_EQ(Predict.Runs.closing[0][0], 500);
}

TEST_F(Engine, TheRaceCardReachesTheEngine) {
  Card.Reset();
  Card.CardLoaded = 1;
  Card.RaceKey = race_.card.raceKey;
  Card.RaceDate = race_.card.date;
  Card.RaceCourseCode = race_.card.courseCode;
  Card.RaceCourseName = race_.card.courseName;
  Card.RaceNumber = 11;
  Card.RaceSurface = race_.card.surface;
  Card.RaceDistance = 1600;
  Card.RaceDistanceLow = Card.RaceDistanceHigh = 1600;
  Card.DistanceWindowLow = 1400;
  Card.DistanceWindowHigh = 1800;
  Card.RaceGoing = J("良");
  Card.RunnerCount = 2;
  Card.CurrentCourseIndex = 1;
  Card.CurrentRaceIndex = 11;
  for (int row = 1; row <= 2; ++row) {
    const EngineRunner& r = race_.card.runners[row - 1];
    const EnginePastRun& run = r.runs[0];
    Card.RunnerEntryIndex[row] = row;
    Card.RunnerHorseIds[row] = r.horseId;
    Card.PastRunCount[row] = 1;
    Card.PastRunCourseNames[row][1] = run.courseName;
    Card.PastRunCourseCodes[row][1] = run.courseCode;
    Card.PastRunKeys[row][1] = run.raceKey;
    Card.PastRunDates[row][1] = run.date;
    Card.PastRunRaceNumbers[row][1] = run.raceNumber;
    Card.PastRunHorseNumbers[row][1] = run.horseNumber;
    Card.PastRunRegisteredCounts[row][1] = run.registered;
    Card.PastRunSurfaces[row][1] = run.surface;
    Card.PastRunGoings[row][1] = run.going;
    Card.PastRunDistances[row][1] = run.distance;
    Card.PastRunArrivals[row][1] = run.arrival;
    Card.PastRunTimes[row][1] = run.time;
    Card.PastRunLast3F[row][1] = run.last600;
    Card.PastRunCorners[row][1] = run.corners;
  }
  Card.DisregardFlags[2][1] = true;
  EngineRace fromCard;
  ASSERT_TRUE(EngineRaceFromCard(fromCard));
  EXPECT_EQ(fromCard.race, 11);
  EXPECT_TRUE(fromCard.card.runners[1].runs[0].disregarded);
  EXPECT_EQ(fromCard.card.runners[0].runs[0].raceKey, met_.Key());
  Card.DisregardFlags[2][1] = false;

  InstallPredictionWiring();
  EXPECT_TRUE(ComputeIndices());  // the card's entry point
  EXPECT_EQ(Predict.Runs.closing[0][0], 503);
  EXPECT_EQ(Card.ProgramMarks[1], Predict.Current.marks[0]);
  EXPECT_EQ(Card.BestRunNumber[1], Predict.Best.V(Best::BestRunNumber)[0]);

  // A changed choice of runs to disregard: the forgotten indices are rebuilt without asking
  // (an unanswered question fails the test).
  RunIndexFigures figures;
  ASSERT_TRUE(RunIndexFiguresOf(1, 1, figures));
  EXPECT_EQ(figures.closing, 503);
  ForgetComputedIndices();
  EXPECT_FALSE(RunIndexFiguresOf(1, 1, figures));
  EXPECT_FALSE(Predict.DayCaches[0][10].cached);
  EXPECT_TRUE(ComputeIndices());
  EXPECT_TRUE(Predict.IndicesComputed);
  EXPECT_TRUE(Predict.DayCaches[0][10].cached);

  // Opening races of the day: another race starts afresh, this one comes back from the day's
  // cache, a forgotten one and another day start afresh.
  CardHooks.RaceOpened(1, 12);
  EXPECT_FALSE(Predict.IndicesComputed);
  EXPECT_EQ(Predict.Runs.closing[0][0], RunIndices{}.closing[0][0]);
  CardHooks.RaceOpened(1, 11);
  EXPECT_TRUE(Predict.IndicesComputed);
  EXPECT_EQ(Predict.Runs.closing[0][0], 503);
  CardHooks.RunnersChanged(1, 11);
  CardHooks.RunnersChanged(9, 99);  // outside the day's slots: nothing
  CardHooks.RaceOpened(1, 11);
  EXPECT_FALSE(Predict.IndicesComputed);
  ComputeIndices();
  Predict.CardSortKey = 3;
  CardHooks.DayLoaded();
  EXPECT_FALSE(Predict.DayCaches[0][10].cached);
  EXPECT_EQ(Predict.CardSortKey, 0);
  CardHooks.Reset();
  PredictionHooks.Reset();
  Card.Reset();
}

TEST_F(Engine, MarksAreMadeWithEachRunnersStyleFit) {
  // The fits left from another race (or never rated) are rated afresh from the styles.
  race_.card.runners[0].style = J("逃");
  race_.card.runners[0].styleFit = 0;
  race_.card.runners[1].style = J("差");
  race_.card.runners[1].styleFit = 2;
  ComputeRaceIndices(race_);
  EXPECT_EQ(race_.card.runners[0].styleFit, 2);
  EXPECT_EQ(race_.card.runners[1].styleFit, 1);
  EXPECT_EQ(Predict.PaceVerdictText, J("展開不問"));
  const Prediction expected = AssignMarks(race_.card, Predict.Best, Predict.Runs);
  EXPECT_EQ(Predict.Current.marks, expected.marks);
  // Marks made again for a card built without the fits (a going changed, a block reset).
  race_.card.runners[0].styleFit = 0;
  Predict.PredictionFromCache = false;
  EnsureMarks(race_);
  EXPECT_EQ(race_.card.runners[0].styleFit, 2);
  // The prediction stored for the race's going is the one made with the rated fits.
  EngineRace stale = race_;
  stale.card.runners[0].styleFit = 0;
  Predict.Reset();
  EXPECT_EQ(RestorePrediction(stale, false), expected.markedCount > 0);
  EXPECT_EQ(Predict.Current.marks, expected.marks);
}

TEST_F(Engine, StoredPredictionComesBackOnReopening) {
  ComputeRaceIndices(race_);
  const Prediction computed = Predict.Current;
  Predict.Reset();
  EXPECT_EQ(RestorePrediction(race_, false), computed.markedCount > 0);
  EXPECT_EQ(Predict.Current.marks, computed.marks);
  EXPECT_EQ(Predict.Current.confidence, computed.confidence);
}

}  // namespace
}  // namespace zk
