#pragma once
// The yearly calendar of JRA meetings: which racecourses race on which weekends, with the
// meeting number (開催回) and day of the meeting (開催日目) of every race day.

#include <vector>

#include "date.h"

namespace zk::gen {

struct MeetingDay {
  Date date;
  int course = 0;         // racecourse code 1..10
  int kaiji = 0;          // meeting number of the racecourse in the year
  int nichiji = 0;        // day of the meeting
  int period = 0;         // season block 0..11 of the year (four or five weekends each)
  int weekInPeriod = 0;   // 0-based weekend within the block
  int weeksInPeriod = 0;
  int slot = 0;           // 0 = main racecourse of the block, 1 = second, 2 = third
  int dayKind = 0;        // 0 Saturday, 1 Sunday, 2 holiday Monday
  bool holiday = false;   // the date is a national holiday

  // Weekday code of the race record: "1" 土, "2" 日, "3" 祝 (a holiday that is not a weekend day).
  char WeekdayCode() const;
};

// Every meeting day of the year in date order, then by block slot.
std::vector<MeetingDay> MeetingDaysOfYear(int year);

// The racecourses of a season block, main first.
const int* PeriodCourses(int period);

}  // namespace zk::gen
