#pragma once
// Program-wide state of the card's history tabs (過去１０年, コース, 対戦成績): what each tab
// found for the opened race and where the pointer and the selections are. One instance,
// `History`; Reset() gives the state of a program with no race open.

#include <vector>

#include "racehistory/course_races.h"
#include "racehistory/head_to_head_tab.h"
#include "racehistory/past_ten_years.h"
#include "racehistory/post_position_stats.h"

namespace zk {

struct RaceHistoryState {
  // 過去１０年: the rows found, the hovered row (-1 none), filled for the opened race.
  PastTenYears PastTenYearsRows;
  int PastTenYearsHover = -1;
  bool PastTenYearsShown = false;

  // コース: filled for the opened race; the period and going boxes' items; the race list, its
  // first shown entry (0-based) and hovered row (-1 none); the post-position statistics.
  bool CourseTabShown = false;
  int CoursePeriodIndex = 0;
  int CourseTabGoingFilter = 0;
  CourseRaceCollection CourseRaces;
  int CourseListTop = 0;
  int CourseListHoverRow = -1;
  PostPositionStats CourseStats;

  // 対戦成績: the matrix, the cell last taken as selected (column 0..21, row 0..19; 0/0 none),
  // the details of its pair and the details row last clicked (0 none).
  HeadToHeadMatrix HeadToHead;
  int HeadToHeadCol = 0, HeadToHeadRow = 0;
  std::vector<MeetingRow> HeadToHeadDetails;
  int HeadToHeadDetailRow = 0;

  void Reset() { *this = RaceHistoryState{}; }
  // A newly opened race: the past-ten-years and course tabs are filled again at their next
  // showing.
  void RaceOpened() {
    PastTenYearsShown = false;
    CourseTabShown = false;
  }
};

extern RaceHistoryState History;

}  // namespace zk
