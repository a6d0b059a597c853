#include "tools/gen/schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zk::gen {
namespace {

TEST(Holidays, KnownDaysAndSubstitutes) {
  struct Case {
    int y, m, d;
    bool holiday;
  } cases[] = {
      {2024, 1, 1, true},   {2024, 1, 8, true},   {2024, 1, 15, false},  // 成人の日: second Monday
      {2024, 3, 20, true},  {2025, 3, 20, true},  {2023, 3, 21, true},   // 春分の日
      {2024, 9, 16, true},  {2024, 9, 22, true},  {2024, 9, 23, true},   // 秋分の日 on a Sunday, then its substitute
      {2024, 10, 14, true}, {2024, 11, 4, true},  {2024, 11, 5, false},  // 文化の日 on a Sunday
      {2026, 9, 22, true},  {2024, 8, 12, true},  {2024, 12, 23, false}, // day between two holidays; 山の日 substitute
      {2018, 12, 23, true}, {2024, 2, 23, true},  {2019, 2, 23, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHoliday(Date::FromYmd(c.y, c.m, c.d)), c.holiday) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Schedule, RaceDaysAreWeekendsOrHolidaysAtJraScale) {
  for (int year = 2016; year <= 2027; ++year) {
    std::vector<MeetingDay> days = MeetingDaysOfYear(year);
    std::set<int> dates;
    std::map<int, std::set<int>> meetings;            // racecourse → meeting numbers
    std::map<std::pair<int, int>, int> lastDayOfMeeting;  // (racecourse, meeting) → day
    for (const auto& m : days) {
      ASSERT_TRUE(m.date.IsSaturday() || m.date.IsSunday() || IsHoliday(m.date)) << m.date.Text();
      ASSERT_EQ(m.date.Year(), year);
      dates.insert(m.date.days);
      meetings[m.course].insert(m.kaiji);
      // Days of a meeting count up by one without gaps.
      int& last = lastDayOfMeeting[{m.course, m.kaiji}];
      ASSERT_EQ(m.nichiji, last + 1) << m.date.Text() << " course " << m.course;
      last = m.nichiji;
    }
    // About 288 racecourse days (twelve races each, about 3,450 races) on about 105 dates.
    EXPECT_GE(days.size(), 280u) << year;
    EXPECT_LE(days.size(), 305u) << year;
    EXPECT_GE(dates.size(), 100u) << year;
    // Every racecourse holds its usual number of meetings, numbered from 1.
    const int expected[11] = {0, 2, 2, 3, 3, 5, 5, 4, 5, 5, 2};
    for (int c = 1; c <= 10; ++c) {
      ASSERT_EQ(meetings[c].size(), static_cast<std::size_t>(expected[c])) << year << " course " << c;
      EXPECT_EQ(*meetings[c].begin(), 1);
      EXPECT_EQ(*meetings[c].rbegin(), expected[c]);
    }
    // No racecourse races twice on a date.
    std::set<std::pair<int, int>> seen;
    for (const auto& m : days) EXPECT_TRUE(seen.insert({m.date.days, m.course}).second);
  }
}

}  // namespace
}  // namespace zk::gen
