// The analysis page's rules: how a range's boxes move each other, what the value dialog reads
// from typed bounds, and the date dialog's years and days.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysis/condition_rules.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// ToBoxFollows gives the index the to-box must jump to, or nullopt to leave it as it is. The cases
// show it moving when the to-box stood on the open end or on the old from value, as in 7 with to 3
// and lastFrom 3, and staying when the user had widened the range. For kRotation and kPrevFinish,
// a from value of 21 or 19 binds the to-box.
TEST(RangeFollow, ToBoxFollowsItsFromBox) {
  struct Case {
    const char* what;
    RangeRule rule;
    // from and to are box indices, lastFrom is the from-box's previous index, none is the open-end
    // item and free is the free-value item, or -1 where the rule has none.
    int from, to, lastFrom, none, free;
    std::optional<int> expected;
  } cases[] = {
      {"open end moves with its start", RangeRule::kPlain, 5, 21, 3, 21, -1, 5},
      {"a single value moves", RangeRule::kPlain, 7, 3, 3, 21, -1, 7},
      {"a widened range stays", RangeRule::kPlain, 7, 9, 3, 21, -1, std::nullopt},
      {"first start binds the to-box", RangeRule::kRotation, 21, 4, 2, 22, -1, 21},
      {"rotation: same index changes nothing", RangeRule::kRotation, 4, 4, 4, 22, -1, std::nullopt},
      {"rotation widened stays", RangeRule::kRotation, 3, 8, 2, 22, -1, std::nullopt},
      {"an abnormal result binds", RangeRule::kPrevFinish, 19, 5, 0, 22, -1, 19},
      {"finish open end", RangeRule::kPrevFinish, 2, 22, 0, 22, -1, 2},
      {"finish widened", RangeRule::kPrevFinish, 2, 5, 0, 22, -1, std::nullopt},
      {"free: to on the free item follows", RangeRule::kFreeValue, 12, 22, 3, 21, 22, 12},
      {"free: to on none stays open", RangeRule::kFreeValue, 12, 21, 3, 21, 22, std::nullopt},
      {"free: single value moves", RangeRule::kFreeValue, 12, 3, 3, 21, 22, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToBoxFollows(c.rule, c.from, c.to, c.lastFrom, c.none, c.free), c.expected);
  }
}

// Only the to-box's values 21 under kRotation and 19 under kPrevFinish pull the from-box over, and
// only when it is not already there; kPlain never moves it.
TEST(RangeFollow, FromBoxTakesFirstStartAndAbnormalResults) {
  EXPECT_EQ(FromBoxFollows(RangeRule::kRotation, 3, 21), 21);
  EXPECT_EQ(FromBoxFollows(RangeRule::kRotation, 21, 21), std::nullopt);
  EXPECT_EQ(FromBoxFollows(RangeRule::kRotation, 3, 8), std::nullopt);
  EXPECT_EQ(FromBoxFollows(RangeRule::kPrevFinish, 0, 19), 19);  // 失格
  EXPECT_EQ(FromBoxFollows(RangeRule::kPrevFinish, 0, 17), std::nullopt);
  EXPECT_EQ(FromBoxFollows(RangeRule::kPlain, 0, 21), std::nullopt);
}

// Bounds come back in tenths: 55.5 reads 555 and 2.5 reads 25. An empty side reads 0, and any
// refused text gives no bounds at all.
TEST(FreeBoundsDialog, ReadsTypedBoundsAndRefusesWhatIsNoNumberOrOutOfOrder) {
  struct Case {
    const char* low;
    const char* high;
    std::optional<std::pair<int, int>> bounds;
  } cases[] = {
      {"55.5", "57", std::pair{555, 570}},
      {"", "480", std::pair{0, 4800}},
      {"2.5", "9.9", std::pair{25, 99}},
      {" 56 ", "", std::pair{560, 0}},
      {"５５．５", "５７", std::pair{555, 570}},  // full-width digits
      {"1.25", "1.3", std::pair{13, 13}},    // rounded half up; equal bounds are in order
      {"0", "0", std::pair{0, 0}},
      {"abc", "57", std::nullopt},
      {"55kg", "", std::nullopt},
      {"-5", "", std::nullopt},
      {"5.5.5", "", std::nullopt},
      {".", "", std::nullopt},
      {"58", "57", std::nullopt},
      {"9999999", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.low) + " / " + c.high);
    const FreeBoundsReading r = ReadFreeBounds(J(c.low), J(c.high));
    std::optional<std::pair<int, int>> got;
    // Flattening Bounds into a pair lets the case's optional be compared in one EXPECT_EQ.
    if (r.Bounds) got = std::pair{r.Bounds->Low, r.Bounds->High};
    EXPECT_EQ(got, c.bounds);
    // Error is empty exactly when bounds were read.
    EXPECT_EQ(r.Error.empty(), c.bounds.has_value());
  }
  // The refusal message comes back in CP932, so it is converted before it is compared with UTF-8
  // text.
  EXPECT_EQ(Cp932ToUtf8(ReadFreeBounds(J("58"), J("57")).Error.at(0)), "左の値が右の値より大きくなっています。");
}

TEST(EndDateDialog, YearsAndTheDaysOfEachMonth) {
  // Years run from the first argument down to the oldest one, one item each: 2024 to 2021 gives
  // four items.
  const std::vector<std::string> years = EndDateYearItems(2024, 2021);
  ASSERT_EQ(years.size(), 4u);
  EXPECT_EQ(years.front(), J("2024年"));
  EXPECT_EQ(years.back(), J("2021年"));
  EXPECT_EQ(EndDateYearItems(2024, std::nullopt).size(), 1u);
  EXPECT_EQ(EndDateYearItems(2024, 2030).size(), 1u) << "an oldest year after today lists today's";
  struct Case {
    int year, month, days;
  } cases[] = {{2024, 4, 30}, {2024, 2, 29}, {2023, 2, 28}, {2024, 12, 31}, {2023, 11, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
    const std::vector<std::string> days = EndDateDayItems(c.year, c.month);
    ASSERT_EQ(static_cast<int>(days.size()), c.days);
    // Days 1 to 9 use full-width digits and day 10 onward half-width ones.
    EXPECT_EQ(days[0], J("１日"));
    EXPECT_EQ(days[9], J("10日"));
  }
  EXPECT_EQ(EndDateBoxText("20040307"), "2004/03/07");
}

}  // namespace
}  // namespace zk
