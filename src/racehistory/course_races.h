#pragma once
// The races run on the loaded race's racecourse, distance and track within a period, newest
// first: the list of the card's course tab. The walk goes back day by day through the stored
// race days from the period's end, reads each day's race file, and for every finished race it
// keeps, its runner file (winner, placed horses and their running styles, the winner's own
// pace) and its payout record.

#include <array>
#include <string>
#include <vector>

#include "core/race_rules.h"  // BlankCornerZeros, PassingOrderPosition

namespace zk {

inline constexpr int kMaxCourseRaces = 1000;

struct CourseRace {
  std::string courseName;  // the loaded race's racecourse name
  std::string date;        // YYYYMMDD
  std::string raceKey;
  std::string courseCode;
  std::string raceNumber;  // two digits
  std::string shortName;   // three-character short race name (6 bytes)
  std::string classText;   // GradeClassText
  std::string surface;
  int distance = 0;
  std::string going;     // 良 稍 重 不, or empty
  std::string runners;   // starters of a finished race, else registered runners (2 digits)
  std::string racePace;  // the race's pace class, empty when unknown
  std::string place;     // "01" for a finished race whose winner was read, else empty
  std::string winnerName, winnerWeight, winnerTime, winnerLast3f, winnerCorners, winnerPopularity;
  std::string winnerStyle, winnerPace;
  // Horse numbers ("05"; "00" none) of the first, second and third places, two each for dead
  // heats; the styles of the second first-place horse and of the two second-place horses.
  std::array<std::string, 2> firstNumbers{"00", "00"}, secondNumbers{"00", "00"}, thirdNumbers{"00", "00"};
  std::string secondWinnerStyle;
  std::array<std::string, 2> secondPlaceStyles;
  int winPayout = 0, placePayout = 0, quinellaPayout = 0;  // yen; quinella falls back to bracket
};

// What the walk needs of the loaded race and of today.
struct CourseQuery {
  std::string raceKey, raceDate, courseCode, courseName, trackCode, surface, raceNumberText;
  int distance = 0;
  int periodIndex = 0;  // 0 最近20週, 1..3 最近１..３年, 4 今年度, 5.. earlier years, 100.. last week
  std::string todayDate;
  int todayYear = 0;
};

struct CourseRaceCollection {
  std::vector<CourseRace> races;       // newest first, at most kMaxCourseRaces
  std::string earliestDay, latestDay;  // the stored race days walked; empty when none
};

// The query of the loaded race (Card) and today (Core) for a period.
CourseQuery CourseQueryOfCard(int periodIndex);

// The walk's start (inclusive) and its lower bound (excluded) for the query's period.
struct CoursePeriod {
  std::string to, from;
};
CoursePeriod CoursePeriodOf(const CourseQuery& q);

// The races of the period. Runs under the wait text "コース成績を集計しています", pumping
// messages; a stop asked for in the wait window keeps what was found.
CourseRaceCollection CollectCourseRaces(const CourseQuery& q);

// The span label of a collection: "YYYY年MM月DD日～YYYY年MM月DD日" over the days walked, or
// "上記期間中の成績データが見つかりませんでした" when none.
std::string CourseSpanText(const CourseRaceCollection& c);

}  // namespace zk
