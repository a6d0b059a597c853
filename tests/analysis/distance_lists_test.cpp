#include "analysis/distance_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace zk {
namespace {

constexpr int kNoRacecourse = 10;
constexpr int kTokyo = 0;
constexpr int kKokura = 6;
enum { kTurf, kDirt, kFlat, kJump, kAll };

std::vector<std::string> Metres(std::initializer_list<const char*> m) {
  std::vector<std::string> v;
  for (const char* s : m) v.push_back(std::string(s) + "m");
  v.push_back(J("全ての"));
  return v;
}

TEST(AnalysisDistanceItems, FollowTheRacecourseAndCourseKind) {
  // No racecourse: every distance, whatever the kind but jump.
  const std::vector<std::string> all =
      Metres({"1000", "1150", "1200", "1300", "1400", "1500", "1600", "1700", "1800", "2000", "2100",
              "2200", "2300", "2400", "2500", "2600", "2800", "3000", "3200", "3400", "3600"});
  for (int kind : {kTurf, kDirt, kFlat, kAll}) EXPECT_EQ(AnalysisDistanceItems(kNoRacecourse, kind), all);
  // Jump races are not listed by distance, with or without a racecourse.
  EXPECT_EQ(AnalysisDistanceItems(kNoRacecourse, kJump), Metres({}));
  EXPECT_EQ(AnalysisDistanceItems(kTokyo, kJump), Metres({}));
  // 東京: turf, dirt, and both one after the other with the shared distances twice.
  EXPECT_EQ(AnalysisDistanceItems(kTokyo, kTurf),
            Metres({"1400", "1600", "1800", "2000", "2200", "2300", "2400", "2500", "3200", "3400"}));
  EXPECT_EQ(AnalysisDistanceItems(kTokyo, kDirt), Metres({"1200", "1300", "1400", "1600", "1700", "2100", "2400"}));
  const std::vector<std::string> both =
      Metres({"1400", "1600", "1800", "2000", "2200", "2300", "2400", "2500", "3200", "3400", "1200", "1300",
              "1400", "1600", "1700", "2100", "2400"});
  EXPECT_EQ(AnalysisDistanceItems(kTokyo, kAll), both);
  EXPECT_EQ(AnalysisDistanceItems(kTokyo, kFlat), both);
  EXPECT_EQ(AnalysisDistanceItems(kKokura, kDirt), Metres({"1000", "1700"}));
}

TEST(AnalysisDistanceItems, RacecourseBoxItemsStandForTheirCodes) {
  const char* codes[] = {"05", "06", "08", "09", "07", "01", "10", "04", "03", "02"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(AnalysisCourseCode(i), codes[i]);
  EXPECT_EQ(AnalysisCourseCode(10), "");
  EXPECT_EQ(AnalysisCourseCode(-1), "");
  // Every racecourse has its turf and dirt lists within the room the program keeps for them.
  for (const char* code : codes) {
    CourseDistances d = CourseDistanceTable(code);
    EXPECT_FALSE(d.Turf.empty()) << code;
    EXPECT_LE(d.Turf.size(), kMaxTurfDistances);
    EXPECT_FALSE(d.Dirt.empty()) << code;
    EXPECT_LE(d.Dirt.size(), kMaxDirtDistances);
  }
  EXPECT_EQ(CourseDistanceTable("09").Turf.size(), 11u);  // 阪神
  EXPECT_EQ(CourseDistanceTable("03").Dirt[1], "1150");   // 福島
  EXPECT_TRUE(CourseDistanceTable("11").Turf.empty());
  EXPECT_TRUE(CourseDistanceTable("1").Dirt.empty());
}

TEST(AnalysisDistanceChoice, KeepsTheDistanceOrTakesTheNextLongerOne) {
  struct Case {
    int racecourse, kind;
    const char* remembered;  // UTF-8; the first four characters of the old choice
    const char* chosen;
  };
  const Case cases[] = {
      {kTokyo, kAll, "1150", "1400m"},       // the first item in list order not below it
      {kTokyo, kDirt, "1150", "1200m"},
      {kTokyo, kTurf, "2400", "2400m"},      // kept
      {kKokura, kDirt, "2400", "全ての"},      // nothing as long
      {kTokyo, kDirt, "全ての", "全ての"},      // "全ての" sorts above every distance
      {kTokyo, kDirt, "", "全ての"},          // nothing remembered
      {kNoRacecourse, kJump, "1600", "全ての"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remembered);
    const std::vector<std::string> items = AnalysisDistanceItems(c.racecourse, c.kind);
    const int index = AnalysisDistanceChoice(items, J(c.remembered));
    ASSERT_GE(index, 0);
    EXPECT_EQ(items[static_cast<std::size_t>(index)], J(c.chosen));
  }
  EXPECT_EQ(AnalysisDistanceChoice({}, "1600"), -1);
}

}  // namespace
}  // namespace zk
