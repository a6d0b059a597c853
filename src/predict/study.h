#pragma once
// The hit-rate study of the whole-day prediction: how often a bettor who followed the one-day
// page's rows would have hit, and how much of the stake came back, for five betting rules (1, 2,
// 4, 7 and 17 tickets a race), back-tested against the day's payout records. The rows are read
// as the one-day page shows them (its three grids' texts); nothing is written.
//
// Each rule buys quinella pairs (and exacta pairs) of the top pick with the next ranked runners;
// the win rule buys the first one to three ranked runners, the place rule the top pick. Races
// are counted per racecourse and per grade group of the page's 勝負度 column: "Ａのみ" (Ｓ or Ａ),
// "ＡとＢ" (Ｓ, Ａ or Ｂ), "穴のみ" (穴). The 17-ticket rule also lists the races it hit.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "predict/outputs.h"

namespace zk {

// The point counts of the study's five columns ([1..5]).
inline constexpr std::array<int, 6> kStudyPoints = {0, 1, 2, 4, 7, 17};

// The study's five result grids, and the hit lists.
enum StudyGrid : int { kStudyQuinellaAll, kStudyQuinellaGrade, kStudyWide, kStudyWin, kStudyPlace, kStudyGrids };
enum StudyList : int { kStudyQuinellaHits, kStudyExactaHits, kStudyTrioHits, kStudyTrifectaHits, kStudyLists };

// Races, hits, yen paid back and yen staked of one bet kind in one group.
struct StudyTally {
  std::int64_t races = 0, hits = 0, payout = 0, stake = 0;
};

// A race the 17-ticket rule hit: the list's text and the race's key (16 characters).
struct StudyHit {
  std::string text;
  std::string raceKey;
};

struct StudyResult {
  // [grid][column 1..5][row 1..4]: the result cells; an empty text is a cell the grid lacks.
  std::array<std::array<std::array<std::string, 5>, 6>, kStudyGrids> cells{};
  std::string totalLabel;  // ZenRaceLbl: "全レース馬連（n戦）"
  std::array<std::vector<StudyHit>, kStudyLists> hits{};
};

// What the study reads of the loaded day: the date (YYYYMMDD), the racecourse codes in display
// order (the first three: grid p shows racecourse p) and the one-day page's grid texts.
struct StudyDay {
  std::string raceDate;
  std::array<std::string, 3> courseCodes{};
  const DayListSource* page = nullptr;
};

// The racecourse code of a page's venue label (a JRA racecourse's name); empty for any other
// text, so that a grid without a racecourse takes no payout.
std::string StudyCourseCode(std::string_view venueName);

// A result cell: " " without races; else "的中" + hit rate in 3 + "％　" followed by "回収" +
// return in 4 + "％" when something was hit, or by the races in full-width digits + "戦".
// Rates are rounded half up; the return is at most 9999.
std::string StudyCellText(const StudyTally& t);

// Back-tests one point count over the day's payout records (DayPayoutRecords) and writes
// column `column` of the result (and, for 17 points, the hit lists).
void EvaluateStudyColumn(const StudyDay& day, const std::vector<std::string>& payouts, int column, int points,
                         StudyResult& out);
// The five columns in order.
StudyResult EvaluateStudy(const StudyDay& day, const std::vector<std::string>& payouts);

// Opens the race result window on a race of a hit list as a new history; the horse window,
// when open, keeps only its current entry and is shown. An empty key does nothing.
void OpenStudyRaceResult(const std::string& raceKey);

}  // namespace zk
