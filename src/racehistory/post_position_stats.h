#pragma once
// Post-position statistics of the course tab, from the course race list: how often each horse
// number finished first, second, third or elsewhere, the average win, quinella and place
// payouts, and the running styles of the first two finishers overall, by the race's pace and
// under the contrasting going. No file is read.

#include <array>
#include <string>
#include <vector>

#include "racehistory/course_races.h"

namespace zk {

// The going box's items: 0 全て, 1 良稍, 2 重不, 3 良, 4 稍重, 5 重, 6 不良.
inline constexpr int kGoingFilterCount = 7;

struct PostPositionStats {
  // [horse number 1..18][0 wins, 1 seconds, 2 thirds, 3 others].
  std::array<std::array<int, 4>, 19> counts{};
  std::array<std::string, 19> countLines;                 // "１番" + the counts and rates, per horse number
  std::string winAverage, quinellaAverage, placeAverage;  // "平均単配当     0円" …
  // Styles of the first two finishers in the order 逃げ 先行 好位 差し 追込: overall with
  // rates (block 0), then under Ｓ, Ｍ and Ｈ pace (blocks 1..3), then under the contrasting
  // going (block 4) as counts.
  std::array<std::array<std::string, 5>, 5> styleLines;
  std::string contrastHeading;  // "重・不良時" or "良・稍重時"
};

// True when a race of that going passes the filter.
bool GoingPasses(int goingFilter, const std::string& going);

PostPositionStats ComputePostPositionStats(const std::vector<CourseRace>& races, int goingFilter);

// The counts and rates of one horse number: wins, seconds and thirds each in 3 characters and
// a ".", the others in 4, then "　単", "% 連" and "% 複" with the rates (each in 3) and "%".
std::string FormatPostPositionLine(const std::array<int, 4>& counts);

}  // namespace zk
