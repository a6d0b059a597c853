#include "horse/horse_pane.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "card/run_fields.h"
#include "core/data_store.h"
#include "horse_store.h"

namespace zk::test {
namespace {

HorsePane TheHorse() { return {std::string(kHorseId), HorseName(), {}, {}, {}}; }

PaneLoadContext AsOf(std::string date) { return {std::move(date), J("芝"), 0}; }
PaneLoadContext Latest() { return {"00000000", J("芝"), 1}; }

TEST(HorsePane, AsOfARaceDayTakesLaterRunsOutOfTheFigures) {
  HorseStore store;
  const HorsePaneData d = LoadHorsePane(TheHorse(), AsOf("20230701"));
  ASSERT_TRUE(d.profile.found);
  // The day's race is run 1, without its result; the August run is not listed.
  ASSERT_EQ(d.RunCount(), 3);
  EXPECT_EQ(d.Run(1)->raceDate, "20230701");
  EXPECT_TRUE(d.Run(1)->finish.empty());
  EXPECT_EQ(d.Run(1)->going, J("　"));
  EXPECT_EQ(d.profile.currentRaceFlag, 1);
  EXPECT_EQ(d.Run(2)->finish, "03");
  // Two starts before the day: a win and a third.
  EXPECT_EQ(d.profile.allRecord, " 1. 0. 1. 0");
  EXPECT_EQ(d.profile.top2RateText, "50.0");
  EXPECT_EQ(d.profile.totalPrize, 6000);
  EXPECT_EQ(d.startNumber, 3);
  // The August win's class amount is out again.
  EXPECT_EQ(d.profile.classEarnings, 50000);
  EXPECT_EQ(d.profile.missingRuns, 0);
  EXPECT_EQ(d.profile.ageSexText.substr(0, 6), J("４歳牡"));
}

TEST(HorsePane, LatestCountsEveryRunAndANewestQuickResult) {
  HorseStore store;
  HorsePaneData d = LoadHorsePane(TheHorse(), Latest());
  ASSERT_EQ(d.RunCount(), 4);
  EXPECT_EQ(d.profile.allRecord, " 2. 1. 1. 0");
  EXPECT_EQ(d.profile.top2RateText, "75.0");
  EXPECT_EQ(d.profile.classEarnings, 100000);
  EXPECT_EQ(d.profile.currentRaceFlag, 0);
  EXPECT_EQ(d.startNumber, 5);

  // A quick result with every finish (kind 6) that the horse record does not count yet.
  AddRun("20230901", "01", 7000, '6');
  d = LoadHorsePane(TheHorse(), Latest());
  ASSERT_EQ(d.RunCount(), 5);
  EXPECT_EQ(d.Run(1)->finish, "01");
  EXPECT_EQ(d.profile.allRecord, " 3. 1. 1. 0");
  EXPECT_EQ(d.profile.top2RateText, "80.0");
  EXPECT_EQ(d.profile.totalPrize, 21000);
  EXPECT_EQ(d.profile.classEarnings, 150000);
  EXPECT_EQ(d.profile.turfGoodRecord, " 1. 0. 0. 0");
}

TEST(HorsePane, AFutureEntryIsKeptUndrawnAndAPastOneDropped) {
  HorseStore store;
  AddRun("20240106", "00", 0, '1', "05", "00");  // entered for a race after today, not drawn
  HorsePaneData d = LoadHorsePane(TheHorse(), Latest());
  ASSERT_EQ(d.RunCount(), 5);
  EXPECT_EQ(d.Run(1)->raceDate, "20240106");
  EXPECT_EQ(d.profile.currentRaceFlag, 1);
  EXPECT_TRUE(d.Run(1)->finish.empty());

  Core.SetToday("20240110");  // the race is past and the horse was never drawn
  d = LoadHorsePane(TheHorse(), Latest());
  ASSERT_EQ(d.RunCount(), 4);
  EXPECT_EQ(d.Run(1)->raceDate, "20230801");
}

TEST(HorsePane, AMissingRecordOrIndexLeavesThePaneEmptyAndTheStoreUntouched) {
  HorseStore store;
  // Not in the horse master: the pane is empty and says so.
  HorsePane stranger{"2019100099", J("ミシラヌウマ"), {}, {}, {}};
  HorsePaneData d = LoadHorsePane(stranger, Latest());
  EXPECT_FALSE(d.profile.found);
  EXPECT_EQ(d.RunCount(), 0);
  EXPECT_EQ(ProfileTextsOf(stranger, d, 1).ageSex, J("（データなし）"));

  // In the master without a race index: no runs, and reading creates no index file.
  std::filesystem::remove(HorseRaceIndex(kHorseId));
  d = LoadHorsePane(TheHorse(), Latest());
  EXPECT_TRUE(d.profile.found);
  EXPECT_EQ(d.RunCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(HorseRaceIndex(kHorseId)));
  // The record counts four starts the index lacks.
  EXPECT_EQ(d.profile.missingRuns, 4);
}

TEST(HorsePane, AnIdThatIsNotTenDigitsNamesNoFile) {
  HorseStore store;
  for (std::string id : {"../../etc/p", "2019A00001", "201910000"}) {
    SCOPED_TRACE(id);
    HorseRun run;
    std::string kind;
    EXPECT_FALSE(LoadHorseRun(RunKey("20230501"), id, run, kind));
    EXPECT_EQ(LoadHorsePane({id, HorseName(), {}, {}, {}}, Latest()).RunCount(), 0);
  }
}

TEST(HorsePane, RatesInTenthsOfAPercent) {
  const struct {
    double top2, starts;
    const char* text;
  } cases[] = {{3, 4, "75.0"}, {1, 1000, "0.1"}, {7, 7, "100"}, {0, 0, "0"}, {0, 5, "0"}, {2, 3, "66.7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Top2RateText(c.top2, c.starts), c.text);
  }
}

TEST(HorsePane, AnEarlyPaceNeedsAnEarlySection) {
  EXPECT_EQ(EarlyPace("0352", 345, 600, false), "");   // a 600 m race leaves none
  EXPECT_EQ(EarlyPace("0352", 345, 200, true), "");    // nor a 200 m jump
  EXPECT_EQ(EarlyPace("1345", 345, 1600, false), "1200");
}

HorseRun TimedRun(const char* course, const char* time, const char* going) {
  HorseRun r;
  r.courseName = J(course);
  r.time = time;
  r.going = J(going);
  return r;
}

TEST(HorsePane, BestTimesKeepOnePerRacecourseAndBreakTiesByGoing) {
  HorseStats s;
  OfferBestTime(s, 0, 4, TimedRun("東京", "1340", "良"));
  OfferBestTime(s, 0, 4, TimedRun("中山", "1338", "良"));
  OfferBestTime(s, 0, 4, TimedRun("東京", "1336", "良"));  // faster at 東京: replaces its time
  OfferBestTime(s, 0, 4, TimedRun("東京", "1345", "良"));  // slower at 東京: not entered
  OfferBestTime(s, 0, 4, TimedRun("阪神", "1338", "重"));  // same time on heavier turf ranks first
  const auto& slots = s.bestTimes[0][4];
  EXPECT_EQ(slots[1], J("東京") + "1336" + J("良"));
  EXPECT_EQ(slots[2], J("阪神") + "1338" + J("重"));
  EXPECT_EQ(slots[3], J("中山") + "1338" + J("良"));
  EXPECT_TRUE(slots[4].empty());
  // On dirt the lighter going ranks first.
  OfferBestTime(s, 1, 4, TimedRun("東京", "1380", "重"));
  OfferBestTime(s, 1, 4, TimedRun("中山", "1380", "良"));
  EXPECT_EQ(s.bestTimes[1][4][1].substr(0, 4), J("中山"));
  // Turf 1700 m has no column; dirt 2300 m is column 9.
  for (int col = 1; col <= kDistanceColumns; ++col) EXPECT_NE(DistanceColumnMetres(0, col), 1700);
  EXPECT_EQ(DistanceColumnMetres(1, 9), 2300);
}

TEST(HorsePane, ClassRanksOrderTheBestResults) {
  EXPECT_EQ(ClassRank(J("未勝")), 1);
  EXPECT_EQ(ClassRank(" 500"), 50);
  EXPECT_EQ(ClassRank("1600"), 160);
  EXPECT_EQ(ClassRank(J("ＯＰ")), 1000);
  EXPECT_EQ(ClassRank(J("ＧⅠ")), 1007);
  EXPECT_EQ(ClassDisplayText("1600"), "1600" + J("万"));
  EXPECT_EQ(ClassDisplayText(" 500"), "500" + J("万"));
}

TEST(HorsePane, CutsFallOnCharacterBoundaries) {
  HorsePaneData d;
  d.profile.found = true;
  d.profile.ownerName = "A" + J("ながいながいながいながいながいながいながい");  // byte 45 inside a character
  const std::string owner = ProfileTextsOf(TheHorse(), d, 1).owner;
  EXPECT_EQ(owner, J("馬主 ") + "A" + J("ながいながいながいながいながいながいな"));  // 44 bytes
}

TEST(HorsePane, ProfileTextsShowPrizesAndCareer) {
  HorseStore store;
  const HorsePaneData d = LoadHorsePane(TheHorse(), Latest());
  const HorseProfileTexts t = ProfileTextsOf(TheHorse(), d, 1);
  EXPECT_EQ(t.prize, J("賞金 1000万（140.0万）　") + d.profile.coatName);
  EXPECT_EQ(t.career, J("４戦２勝"));
  EXPECT_EQ(t.sire, J("父チチウマ"));
  EXPECT_EQ(t.trainer, J("調教師"));
}

}  // namespace
}  // namespace zk::test
