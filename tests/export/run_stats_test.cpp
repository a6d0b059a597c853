/*
 * Tests the legacy count texts and the path from stored race records to a horse's running totals.
 * The count helpers treat a count text as fixed-width decimal groups: they sum groups with a cap,
 * or step one group chosen by a finish text. LookUpRun reads the race and runner records that the
 * store fixture added into a RunFacts. AddRunToStats and RemoveRunFromStats then apply those facts
 * to a LegacyStats: its count texts, its starts and its prize.
 */
#include "export/run_stats.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace zk::test {
namespace {

// Sums cap at the largest value rather than keeping the low digits: 500+500+500 = 1500 gives
// "999", not "500", and 999+0+1 gives "999".
TEST(LegacyCounts, SumsAreCappedNotCut) {
  const struct {
    const char* in;
    const char* sum3;
  } cases[] = {{"001002003", "006"}, {"500500500", "999"}, {"999000001", "999"}, {"000000000", "000"}};
  for (const auto& c : cases) EXPECT_EQ(SumCounts3(c.in), c.sum3) << c.in;
  // Three six-digit groups 1, 2 and 3 give "00006"; 99999 + 99999 + 1 stays at "99999".
  EXPECT_EQ(SumCounts5("000001000002000003"), "00006");
  EXPECT_EQ(SumCounts5("099999099999000001"), "99999");
}

// A count text here is four three-digit groups. The cases show "01", "02" and "03" moving the
// first, second and third group, and "05" and 止 moving the fourth. 消 and 除 move none, a group at
// 999 does not rise, and a group at 000 does not fall.
TEST(LegacyCounts, FinishesMoveTheirGroupWithinZeroAnd999) {
  const struct {
    const char* counts;
    const char* finish;
    int step;
    const char* expected;
  } cases[] = {
      {"000000000000", "01", +1, "001000000000"}, {"000000000000", "03", +1, "000000001000"},
      {"000000000000", "05", +1, "000000000001"}, {"000000000000", "止", +1, "000000000001"},
      {"000000000000", "消", +1, "000000000000"}, {"000000000000", "除", +1, "000000000000"},
      {"999000000000", "01", +1, "999000000000"}, {"000000000000", "02", -1, "000000000000"},
      {"000005000000", "02", -1, "000004000000"},
  };
  for (const auto& c : cases) {
    // Finish texts longer than two bytes are the kanji ones and go through J; the two-digit codes
    // are passed as they are.
    const std::string finish = std::string(c.finish).size() > 2 ? J(c.finish) : std::string(c.finish);
    const std::string got = c.step > 0 ? AddFinishCount(c.counts, finish) : RemoveFinishCount(c.counts, finish);
    EXPECT_EQ(got, c.expected) << c.counts << " " << c.finish;
  }
}

// Each full-width digit becomes a full-width blank in the same place, so the string keeps its byte
// length; the letter Ａ stays.
TEST(LegacyCounts, FullWidthDigitsBlankedInPlace) {
  const std::string in = J("ホース２００１Ａ");
  const std::string out = BlankFullWidthDigits(in);
  EXPECT_EQ(out, J("ホース　　　　Ａ"));
  EXPECT_EQ(out.size(), in.size());
}

class RunLookupTest : public ExportStoreTest {};

// Horse 1 is marked abnormality 1 and horse 2 abnormality 4; horse 3 finishes second on turf;
// horse 4 is a cancelled entry of data kind 9.
TEST_F(RunLookupTest, FinishTextsAndWhatTheyCount) {
  AddRecord(Race("20240601", "05", 1, 4));
  std::string scratched = Runner("20240601", "05", 1, 1, '7', "00");
  SetField(scratched, SE.abnormality, "1");
  AddRecord(scratched);
  std::string dnf = Runner("20240601", "05", 1, 2, '7', "00");
  SetField(dnf, SE.abnormality, "4");
  AddRecord(dnf);
  AddRecord(Runner("20240601", "05", 1, 3, '7', "02"));
  AddRecord(Runner("20240601", "05", 1, 4, '9', "01"));  // cancelled entry

  RunFacts run;
  LegacyStats stats;
  // AddRunToStats steps groups of these texts, so every count starts as four groups of 000.
  stats.counts.fill("000000000000");
  ASSERT_TRUE(LookUpRun(Key("20240601", "05", 1), HorseIdOf(1, 1), run));
  EXPECT_EQ(run.finish, J("消"));
  AddRunToStats(stats, run);
  // A 消 run changes nothing, not even the starts.
  EXPECT_EQ(stats.starts, 0);

  ASSERT_TRUE(LookUpRun(Key("20240601", "05", 1), HorseIdOf(1, 2), run));
  EXPECT_EQ(run.finish, J("止"));
  AddRunToStats(stats, run);
  EXPECT_EQ(stats.counts[kCountJra], "000000000001");

  ASSERT_TRUE(LookUpRun(Key("20240601", "05", 1), HorseIdOf(1, 3), run));
  EXPECT_EQ(run.surface, J("芝"));
  AddRunToStats(stats, run);
  EXPECT_EQ(stats.counts[kCountJra], "000001000001");
  EXPECT_EQ(stats.counts[kCountTurfLeft], "000001000001");      // track 11: turf, left-handed
  EXPECT_EQ(stats.counts[kCountTurfDistance], "000001000001");  // up to 1600 m
  // Track 11 is left-handed, so the right-handed turf count is untouched.
  EXPECT_EQ(stats.counts[kCountTurfRight], "000000000000");
  EXPECT_EQ(stats.starts, 2);
  EXPECT_EQ(stats.prize, 20000);

  // The cancelled entry is not a run, and race 2 has no records at all.
  EXPECT_FALSE(LookUpRun(Key("20240601", "05", 1), HorseIdOf(1, 4), run));
  EXPECT_FALSE(LookUpRun(Key("20240601", "05", 2), HorseIdOf(1, 3), run));
}

TEST_F(RunLookupTest, LocalRunChangesOnlyTheTotalAndMoney) {
  AddRecord(Race("20240601", "30", 1, 2));
  AddRecord(Runner("20240601", "30", 1, 1));
  RunFacts run;
  LegacyStats stats;
  stats.counts.fill("000000000000");
  ASSERT_TRUE(LookUpRun(Key("20240601", "30", 1), HorseIdOf(1, 1), run));
  AddRunToStats(stats, run);
  // A local run at course "30" with finish "01" moves only the first group of the total.
  EXPECT_EQ(stats.counts[kCountJra], "001000000000");
  for (int i = 1; i < kCountTexts; ++i) EXPECT_EQ(stats.counts[i], "000000000000") << i;
  // Removing the same run twice leaves the group at 000 and the prize at 0.
  RemoveRunFromStats(stats, run);
  RemoveRunFromStats(stats, run);
  EXPECT_EQ(stats.counts[kCountJra], "000000000000");
  EXPECT_EQ(stats.prize, 0);
}

// Runs abroad (a racecourse code that begins with a letter) and at local racecourses are looked
// up like any other; a runner record without a horse number is a run only abroad (data kind "B").
TEST_F(RunLookupTest, RunsAbroadAndLocalAreLookedUp) {
  // Each case is a course, a data kind, a horse number and whether the lookup should find the run.
  const struct {
    const char* course;
    char kind;
    const char* number;
    bool result;
  } cases[] = {{"A8", 'B', "00", true}, {"C7", 'B', "05", true}, {"30", '7', "03", true},
               {"A8", '7', "00", false}, {"30", '7', "00", false}};
  // Every case gets its own race number, so the records of earlier cases are not found again.
  int race = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.course) + " " + c.kind + " " + c.number);
    ++race;
    const std::string key = Key("20240601", c.course, race);
    AddRecord(Race("20240601", c.course, race, 8));
    std::string se = Runner("20240601", c.course, race, 1, c.kind, "03");
    SetField(se, SE.horseNumber, c.number);
    AddRecord(se);
    // FoundRace returns the stored race record, whose first two bytes are its record type.
    EXPECT_EQ(FoundRace(key).substr(0, 2), "RA");
    RunFacts run;
    // The horse number is passed to the lookup as a fourth argument; "00" is found only with data
    // kind B.
    EXPECT_EQ(LookUpRun(key, HorseIdOf(race, 1), run, c.number), c.result);
    if (c.result) {
      EXPECT_EQ(run.finish, "03");
    }
  }
  // A key that cannot name a store file finds nothing.
  EXPECT_TRUE(FoundRace("2024060../0101 1").empty());
}

}  // namespace
}  // namespace zk::test
