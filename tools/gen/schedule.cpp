#include "schedule.h"

#include <algorithm>

namespace zk::gen {

namespace {

// Three racecourses per block, in the order main, second, local (the local racecourse of
// the block also races on a holiday Monday). Every racecourse holds its JRA share of
// meetings: 中山 東京 京都 阪神 five, 中京 four, 福島 新潟 three, the others two.
constexpr int kPeriodCourses[12][3] = {
    {6, 8, 7},  {5, 8, 10}, {6, 9, 7}, {6, 9, 3}, {5, 8, 4}, {5, 9, 2},
    {3, 7, 2},  {4, 10, 1}, {6, 9, 1}, {5, 8, 4}, {5, 8, 3}, {6, 9, 7},
};
// Weekends per block; the last block takes what the year leaves (3 or 4).
constexpr int kPeriodWeeks[11] = {4, 4, 4, 4, 4, 5, 4, 5, 4, 4, 5};
// Weekends of the block on which its local racecourse races: from the first weekend for
// kLocalWeeks weekends (0 = the whole block); the June block's local meeting comes last.
constexpr int kLocalWeeks[12] = {3, 0, 0, 3, 0, 3, 0, 0, 0, 0, 3, 2};

bool LocalRaces(int period, int week, int len) {
  int n = kLocalWeeks[period];
  if (n == 0 || n >= len) return true;
  return period == 5 ? week >= len - n : week < n;
}

}  // namespace

const int* PeriodCourses(int period) { return kPeriodCourses[period]; }

char MeetingDay::WeekdayCode() const {
  if (date.IsSaturday()) return '1';
  if (date.IsSunday()) return '2';
  return holiday ? '3' : static_cast<char>('4' + (date.Weekday() + 6) % 7);
}

std::vector<MeetingDay> MeetingDaysOfYear(int year) {
  // The year's racing runs from the first Saturday on or after 5 January to the last
  // Sunday on or before 28 December.
  Date firstSat = Date::FromYmd(year, 1, 5);
  while (!firstSat.IsSaturday()) firstSat = firstSat + 1;
  Date lastSun = Date::FromYmd(year, 12, 28);
  while (!lastSun.IsSunday()) lastSun = lastSun - 1;
  const int weekends = (lastSun - firstSat) / 7 + 1;

  std::vector<MeetingDay> days;
  int kaiji[11] = {};
  int week = 0;
  for (int p = 0; p < 12; ++p) {
    int len = p < 11 ? kPeriodWeeks[p] : weekends - week;
    if (len <= 0) break;
    int nichiji[3] = {};
    int meeting[3];
    for (int s = 0; s < 3; ++s) meeting[s] = ++kaiji[kPeriodCourses[p][s]];
    for (int w = 0; w < len; ++w, ++week) {
      Date sat = firstSat + 7 * week;
      for (int k = 0; k < 3; ++k) {
        Date d = sat + k;
        if (k == 2 && !IsHoliday(d)) continue;
        for (int s = 0; s < 3; ++s) {
          if (k == 2 && s != 2) continue;  // only the local racecourse races on the Monday
          if (s == 2 && !LocalRaces(p, w, len)) continue;
          MeetingDay m;
          m.date = d;
          m.course = kPeriodCourses[p][s];
          m.kaiji = meeting[s];
          m.nichiji = ++nichiji[s];
          m.period = p;
          m.weekInPeriod = w;
          m.weeksInPeriod = len;
          m.slot = s;
          m.dayKind = k;
          m.holiday = IsHoliday(d);
          days.push_back(m);
        }
      }
    }
  }
  std::stable_sort(days.begin(), days.end(),
                   [](const MeetingDay& a, const MeetingDay& b) { return a.date < b.date; });
  return days;
}

}  // namespace zk::gen
