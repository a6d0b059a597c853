#pragma once
// The results page's logic: the races of a stored day in one column per racecourse (three, in
// display order, races 1..12) and the result panel of one race: the first five finishers with
// dead heats, the course, every payout and the winner's speed index. Reads the day's files
// only, never writes or creates one. No window here.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// One racecourse column of a day.
struct ResultsDayCourse {
  std::string code;       // 2
  std::string keyPrefix;  // date, racecourse, meeting, day and "00" (16)
  std::string name;       // the racecourse's name
};

struct ResultsDay {
  std::string dateLabel;                                // "2024/06/02 日曜日"
  std::array<ResultsDayCourse, 3> courses;              // empty code: unused column
  std::array<std::array<std::string, 13>, 3> cells;     // row 0 the name, rows 1..12 the races; " " blank
};

// The year's race-day lines as the day list shows them: every stored line, newest first, bare
// dates completed (and saved) as `CompleteRaceDayList` does; no special-registration line, and a
// day without races left stays listed.
std::vector<std::string> ResultsDayLines(std::string_view year);
// The six cells of a day-list row: "MM/DD", weekday, " " + the race count + "R" (" " + two blanks
// for blanks), the three racecourse columns.
std::array<std::string, 6> ResultsDayCells(std::string_view line);

// The date of a day-list row: the year and the row's "MM/DD" cell.
std::string ResultsDayDate(std::string_view year, std::string_view monthDayCell);

// The day's races from its race file; a missing file gives blank columns. A fourth racecourse
// and race numbers outside 1..12 are left out.
ResultsDay LoadResultsDay(std::string_view date);

// The race key of a column's race: key prefix cut to 14 + the two-digit race number.
std::string ResultsRaceKey(const ResultsDayCourse& course, int raceNumber);

// The texts of the result panel. hints hold the combination labels' hints.
struct ResultPanelTexts {
  std::string name, course;
  std::array<std::string, 6> chaku{}, ban{};  // [1]..[5]
  std::string tan, tan2, tan3;
  std::array<std::string, 6> fuku{};  // [1]..[5]
  std::string umaren, wakuren, sanren;
  std::array<std::string, 4> wide{};  // [1]..[3]
  std::string speed;
};

// The payout labels from a payout record (HR); all empty for an empty record.
void FillPayoutTexts(std::string_view hr, ResultPanelTexts& texts);

// A runner of the panel: horse number, name (18 bytes), final position.
struct PanelRunner {
  int number = 0;
  std::string name;
  int place = 0;
};
// The five display rows: the placed runners by position then horse number (dead heats share
// a position), "１着 name" and the horse number; rows without a placed runner stay empty.
void FillTopFive(std::vector<PanelRunner> runners, ResultPanelTexts& texts);

// The whole panel of a race: title = the racecourse name and the cell text. A cancelled race
// shows only its note; a race not stored (or deleted) shows only its title.
ResultPanelTexts BuildResultPanel(std::string_view raceKey, std::string_view title);

// The winner's speed index (tenths, 10..990) of a final race; 0 without a base time, a
// last-600 m time or a distance.
int WinnerSpeedIndex(std::string_view raceKey, std::string_view surface, std::string_view track,
                     std::string_view going, std::string_view timeText, int last10, int distance,
                     std::string_view corners, std::string_view starters);

// The page's program-wide state beyond its remembered choices (Analysis): the shown day.
struct ResultsTabState {
  ResultsDay day;
  void Reset() { *this = ResultsTabState{}; }
};
extern ResultsTabState ResultsTab;

}  // namespace zk
