#include "predict/day_prediction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "card/card_state.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "predict/engine_fixture.h"
#include "predict/index_cache.h"
#include "predict/line_file.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

std::string Joined(const DayRow& row, int from, int to) {
  std::string s;
  for (int k = from; k <= to; ++k) s += row[static_cast<std::size_t>(k)] + "|";
  return s;
}

// A prediction over 12 runners ranked 12, 3, 7, 1, 10, 2, 5 with the boundary after five.
Prediction Ranked(int confidence) {
  Prediction p;
  const int order[] = {12, 3, 7, 1, 10, 2, 5};
  for (int i = 0; i < 7; ++i) p.ranked[static_cast<std::size_t>(i)] = order[i];
  p.markedCount = 7;
  p.boundary = 5;
  p.confidence = confidence;
  p.standout = {12, 0, 3, 0, 0, 0};
  p.marks[8] = J("？");  // horse 9 cannot be rated
  return p;
}

TEST(DayRow, MarkPiecesFrameAndOrder) {
  test::HandCard h(12);
  std::array<std::string, kEngineRunners> odds{};
  odds[11] = "12.5";
  struct Case {
    int confidence;
    int standout3, standout4;
    const char* pieces;
  };
  const Case cases[] = {
      {70, 1, 1, " 12 | ３ | ７ | １ | 10 |ﾁ２ |ﾁ５ |?９ |"},
      {80, 0, 1, "+12+|+３+| ７ |"},
      {85, 0, 0, "+12+| ３ | ７ |"},
      {90, 1, 0, "*12*|*３*| ７ |"},
      {90, 1, 1, "*12*|*３*| ７ |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.confidence);
    Prediction p = Ranked(c.confidence);
    p.standout[3] = c.standout3;
    p.standout[4] = c.standout4;
    const DayRow row = BuildDayRow(h.card, p, J("+Ｃ+"), odds, J("印"));
    // Every piece is 4 bytes: a sign, the horse number in two bytes, a sign.
    const std::string want = J(c.pieces);
    EXPECT_EQ(Joined(row, 1, 8).substr(0, want.size()), want);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(row[static_cast<std::size_t>(k)].size(), 4u) << k;
    EXPECT_EQ(row[9], " ");
    EXPECT_EQ(Joined(row, 19, 25), J("+12+| ０ |+３+|　|12.5|+Ｃ+|印|"));
  }
  // The second pick's frame at 80 and above: "**" (fourth standout value) wins over "++".
  Prediction p = Ranked(80);
  p.standout[3] = 1;
  p.standout[4] = 1;
  EXPECT_EQ(BuildDayRow(h.card, p, "", odds, "")[2], J("*３*"));
}

TEST(DayRow, FewerThanThreeMarkedShowsOnlyTheUserColumn) {
  test::HandCard h(12);
  Prediction p = Ranked(90);
  p.markedCount = 2;
  const DayRow row = BuildDayRow(h.card, p, J("*Ａ*"), {}, J("買"));
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(row[static_cast<std::size_t>(k)], " ") << k;
  EXPECT_EQ(row[25], J("買"));
}

TEST(DayRow, FavouriteCell) {
  struct Case {
    int favourite;  // horse number with popularity １, 0 none
    const char* cell;
  };
  const Case cases[] = {{3, "○"}, {9, "？"}, {11, "…"}, {0, "　"}};
  for (const Case& c : cases) {
    test::HandCard h(12);
    Prediction p = Ranked(70);
    p.marks[11] = J("◎");
    p.marks[2] = J("○");
    if (c.favourite) h.card.runners[static_cast<std::size_t>(c.favourite - 1)].popularity = J("１");
    EXPECT_EQ(BuildDayRow(h.card, p, "", {}, "")[22], J(c.cell)) << c.favourite;
  }
}

TEST(DayScope, WhichRacesAGroupRuns) {
  const std::string ordinary = J("５Ｒ 　　"), special = J("11R") + J("天皇賞");
  struct Case {
    int scope, venue, race;
    const std::string* label;
    const char* venueName;
    bool runs;
  };
  const Case cases[] = {
      {kScopeSpecial, 1, 5, &ordinary, "東京", false},
      {kScopeSpecial, 1, 11, &special, "東京", true},
      {kScopeSpecial, 1, 12, &ordinary, "東京", true},  // the last race always runs
      {kScopeKanto, 1, 5, &ordinary, "中山", true},
      {kScopeKanto, 2, 5, &ordinary, "京都", false},
      {kScopeKanto, 3, 5, &ordinary, "東京", false},  // never the third venue's ordinary races
      {kScopeKansai, 2, 5, &ordinary, "阪神", true},
      {kScopeOther, 3, 5, &ordinary, "小倉", true},
      {kScopeOther, 2, 5, &ordinary, "小倉", false},
      {kScopeAll, 4, 3, &ordinary, "札幌", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RaceInScope(c.scope, c.venue, c.race, 12, *c.label, J(c.venueName)), c.runs)
        << c.scope << " " << c.venue << " " << c.race;
}

// A loaded day of four venues of fifteen races each; every race is the same hand-made card
// whose indices the day caches already hold, so that no store is read.
class DayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("zk_dayrun_" + std::to_string(::getpid()));
    fs::create_directories(root_);
    Core.Reset();
    Core.UserFolder = root_.string();
    Core.DataFolder = Core.RankingFolder = (root_ / "JraData").string();
    Card.Reset();
    Predict.Reset();
    DayRun.Reset();
    DayRunHooks.Reset();
    Wait.WaitCancelRequested = 0;
    Card.DayCourseCount = 4;
    const char* codes[] = {"05", "06", "08", "09"};
    for (int v = 1; v <= 4; ++v) {
      Card.CourseCodes[static_cast<std::size_t>(v)] = codes[v - 1];
      Card.CourseRaceCounts[static_cast<std::size_t>(v)] = 15;
      for (int r = 1; r <= 15; ++r) Card.DayRaceLabels[static_cast<std::size_t>(v)][static_cast<std::size_t>(r)] = J("１Ｒ 　　");
    }
    for (int i = 0; i < 6; ++i) hand_.Runs(i + 1, {{.speed = 620 - 5 * i}, {.speed = 600 - 5 * i}});
    hand_.card.date = "20231224";
    DayRunHooks.LoadRace = [this](int v, int r, DayRaceInput& in) {
      loaded_.emplace_back(v, r);
      if (stopAt_ == std::pair{v, r}) Wait.WaitCancelRequested = 1;
      in.race.card = hand_.card;
      in.race.card.courseCode = Card.CourseCodes[static_cast<std::size_t>(v)];
      in.race.card.raceNumber = r;
      in.race.card.raceKey = "20231224" + in.race.card.courseCode + "0508" + (r < 10 ? "0" : "") + std::to_string(r);
      auto& cache = Predict.DayCaches[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(r - 1)];
      cache.cached = true;
      cache.runs = hand_.runs;
      return true;
    };
    DayRunHooks.ShowRow = [this](int v, int r) { shown_.emplace_back(v, r); };
  }
  void TearDown() override {
    DayRunHooks.Reset();
    DayRun.Reset();
    Predict.Reset();
    Card.Reset();
    Core.Reset();
    Wait.WaitCancelRequested = 0;
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void SelectAll() {
    for (int v = 1; v <= 4; ++v) DayRun.CourseSelected[static_cast<std::size_t>(v)] = true;
  }
  fs::path root_;
  test::HandCard hand_{6};
  std::vector<std::pair<int, int>> loaded_, shown_;
  std::pair<int, int> stopAt_{0, 0};
};

TEST_F(DayRunTest, EveryVenueAndRaceOfTheDayIsKept) {
  DayRun.Scope = kScopeAll;
  SelectAll();
  PredictDayRaces(false);
  EXPECT_EQ(loaded_.size(), 60u);
  EXPECT_EQ(shown_.size(), 60u);
  for (int v = 1; v <= 4; ++v)
    for (int r = 1; r <= 15; ++r) EXPECT_NE(DayRun.Row(v, r)[1], " ") << v << " " << r;
  EXPECT_TRUE(Predict.DayPredictionDone);
  EXPECT_FALSE(DayRun.Partial);
  // Beyond the day's size there is nothing, and asking never reads outside the cache.
  EXPECT_EQ(DayRun.Row(5, 1)[1], " ");
  EXPECT_EQ(DayRun.Row(1, 16)[1], " ");

  // The odds of the open race (the run's last) come in: its favourite, odds and grade are
  // written again, the marks stay.
  const DayRow before = DayRun.Row(4, 15);
  Card.CardLoaded = 1;
  Card.RunnerCount = 6;
  Card.CurrentCourseIndex = 4;
  Card.CurrentRaceIndex = 15;
  const int top = Predict.Current.ranked[0];
  Card.WinOddsText[static_cast<std::size_t>(top)] = " 7.7";
  Card.PopularityText[static_cast<std::size_t>(top)] = J("１");
  RefreshDayRowOfOpenRace();
  const DayRow& after = DayRun.Row(4, 15);
  EXPECT_EQ(after[22], J("◎"));
  EXPECT_EQ(after[23], " 7.7");
  for (int k : {1, 2, 19, 25}) EXPECT_EQ(after[static_cast<std::size_t>(k)], before[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(shown_.back(), std::make_pair(4, 15));
}

TEST_F(DayRunTest, StoppedHalfWayIsPartialAndKeepsBlankRows) {
  DayRun.Scope = kScopeAll;
  SelectAll();
  stopAt_ = {2, 7};
  PredictDayRaces(false);
  // The race in hand is finished and shown, then the run stops.
  EXPECT_EQ(loaded_.back(), std::make_pair(2, 7));
  EXPECT_NE(DayRun.Row(2, 7)[1], " ");
  EXPECT_EQ(DayRun.Row(2, 8)[1], " ");
  EXPECT_EQ(DayRun.Row(3, 1)[1], " ");
  EXPECT_TRUE(Predict.DayPredictionDone);
  EXPECT_TRUE(DayRun.Partial);
  for (bool selected : DayRun.CourseSelected) EXPECT_FALSE(selected);

  // The output and the study ask before using a partial day.
  testing::ScriptedDialogs dialogs;
  dialogs.Answer(2);
  EXPECT_FALSE(AcceptPartialDay());
  dialogs.Answer(1);
  EXPECT_TRUE(AcceptPartialDay());
  EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(DayRunTest, GroupQuestionsAndRerunOfOneVenue) {
  testing::ScriptedDialogs dialogs;
  dialogs.Answer(0);  // the group question cancelled
  EXPECT_FALSE(StartDayPrediction(false));
  EXPECT_EQ(DayRun.Scope, kScopeSpecial);
  EXPECT_TRUE(loaded_.empty());

  dialogs.Answer(kScopeSpecial);
  ASSERT_TRUE(StartDayPrediction(false));
  // 特別のみ on a day without special races: the last race of each venue.
  EXPECT_EQ(loaded_, (std::vector<std::pair<int, int>>{{1, 15}, {2, 15}, {3, 15}, {4, 15}}));
  EXPECT_EQ(DayRun.Row(1, 14)[1], " ");

  // A second run offers the cached results first; a venue's going box re-runs that venue only.
  loaded_.clear();
  dialogs.Answer(0);
  EXPECT_FALSE(StartDayPrediction(false));
  EXPECT_TRUE(loaded_.empty());
  DayRun.CourseSelected[2] = true;
  PredictDayRaces(false);
  EXPECT_EQ(loaded_, (std::vector<std::pair<int, int>>{{2, 15}}));
  EXPECT_NE(DayRun.Row(1, 15)[1], " ");
}

// A fetch-first run on a venue whose turf going is chosen: the race is predicted under the
// chosen going also when the fetch announces another going for it, and that announced going
// is what the race's index cache block keeps.
TEST_F(DayRunTest, AGoingAnnouncedByTheFetchIsKeptAndTheChosenOneStillPredicts) {
  hand_.card.going = J("良");
  DayRun.Scope = kScopeSpecial;
  DayRun.CourseSelected[1] = true;
  DayRunHooks.ChosenGoing = [](int, bool) { return J("重"); };
  DayRunHooks.FetchDayUpdates = [](int, DayRaceInput& in) {
    in.race.card.going = J("稍重");
    return 1;
  };
  const std::string file = IndexCacheFile("20231224", "05");
  const std::size_t block = 6 * 15 - 4;
  std::string predictedUnder;
  DayRunHooks.RacePredicted = [&](int, int) { predictedUnder = (*ReadLineFile(file))[block]; };
  PredictDayRaces(true);
  EXPECT_EQ(loaded_, (std::vector<std::pair<int, int>>{{1, 15}}));
  EXPECT_EQ(predictedUnder, J("確重"));
  EXPECT_EQ((*ReadLineFile(file))[block], J("確稍"));
}

// The user-mark window closed on the open race: its user column follows the marks, a bet list's
// "買" stays, a race the run did not predict keeps its blank cell, and nothing moves before a run.
TEST_F(DayRunTest, TheOpenRacesUserColumnFollowsItsMarks) {
  Card.CurrentCourseIndex = 2;
  Card.CurrentRaceIndex = 3;
  DayRow& row = DayRun.Rows[2][3];
  row[25] = J("　");
  Predict.UserMarksPresent = true;
  RefreshDayRowUserMarks();
  EXPECT_EQ(row[25], J("　"));
  EXPECT_TRUE(shown_.empty());

  Predict.DayPredictionDone = true;
  struct Case {
    const char* before;
    bool marks;
    const char* after;
  } cases[] = {{"　", true, "印"}, {"印", false, "　"}, {"印", true, "印"}, {"　", false, "　"},
               {"買", true, "買"}, {"買", false, "買"}, {" ", true, " "}};
  for (const Case& c : cases) {
    row[25] = J(c.before);
    Predict.UserMarksPresent = c.marks;
    RefreshDayRowUserMarks();
    EXPECT_EQ(row[25], J(c.after)) << c.before << " " << c.marks;
    EXPECT_EQ(shown_.back(), std::make_pair(2, 3));
  }
  EXPECT_EQ(DayRun.Row(2, 4)[25], " ");  // the other rows stay
}

std::string PayoutRecord(const std::string& key, const char* dataKind) {
  std::string rec(layout::HR.kLength, ' ');
  Write(rec, layout::HR.recordKind, "HR");
  Write(rec, layout::HR.dataKind, dataKind);
  Write(rec, layout::HR.raceKey, key);
  return rec;
}

TEST(DayPayouts, CompleteOnlyForValidDistinctRaces) {
  const fs::path file = fs::temp_directory_path() / ("zk_hr_" + std::to_string(::getpid()) + ".dat");
  const std::vector<std::string> races{"2023122405050801", "2023122405050802"};
  const std::string r1 = PayoutRecord(races[0], "2"), r2 = PayoutRecord(races[1], "2");
  struct Case {
    std::string bytes;
    bool complete;
    const char* why;
  };
  const Case cases[] = {
      {r1 + r2, true, "both races"},
      {r1 + r1, false, "one race twice"},
      {r1 + PayoutRecord(races[1], "0"), false, "the second deleted"},
      {r1 + PayoutRecord("2023122306050802", "2"), false, "another day's race"},
      {r1 + r2.substr(0, 100), false, "the second cut short"},
  };
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << c.bytes;
    EXPECT_EQ(DayPayoutsComplete(file.string(), races), c.complete) << c.why;
  }
  fs::remove(file);
  EXPECT_FALSE(DayPayoutsComplete(file.string(), races));
}

}  // namespace
}  // namespace zk
