#pragma once
// The texts of the card's course tab: the course heading (turning direction, final straight,
// slopes), the period box's items, the texts of one row of the course race list, the row under
// the pointer and the list's paging.

#include <string>
#include <vector>

#include "racehistory/course_races.h"

namespace zk {

struct CourseHeading {
  std::string title;     // 京都 芝１６００ｍ（外）コース
  std::string turn;      // 右回り, 左回り or 直線
  std::string straight;  // 直線404m, 直線525.9m; empty for jumps
  std::string slope;     // the slope sentence; empty for jumps
};
// From the racecourse name, surface, distance, turning text (右・外 …) and race date.
CourseHeading ComposeCourseHeading(const std::string& courseName, const std::string& surface, int distance,
                                   const std::string& turn, const std::string& raceDate);

// The period box's items: the six fixed periods, then the years from two years ago down to the
// oldest stored year (the last line of the year list) as "2015年度".
std::vector<std::string> CoursePeriodItems(int todayYear, const std::string& yearListPath);

// The texts of one row of the course race list (entry n, 1-based, of count).
struct CourseRowTexts {
  std::string count, unit;  // the heading cell: "３" "鞍前", "12" "鞍目"
  std::string venue;        // CSKeibajouLbl
  std::string raceClass;    // CSClassLbl
  std::string course;       // CSCourseLbl
  std::string runners;      // CSNinkiLbl
  std::string name, weight, place, time, last3f, corners, style;
  std::string ownPace, racePace;  // "Ｓ/" and "Ｍ"
};
CourseRowTexts ComposeCourseRow(const CourseRace& e, int n, int count, int periodIndex, const std::string& loadedKey);

// Visible row 0..9 of the list under y (rows of 44 pixels from y 49, row 0 at the bottom).
int CourseListRowAt(int y);

enum class CoursePaging { kUp, kDown, kPageUp, kPageDown, kTop, kEnd };
// The list's top entry offset after one step (▲ and "PU" toward older races); the offset
// unchanged when no step is possible.
int StepCourseList(int top, int count, CoursePaging step);

}  // namespace zk
