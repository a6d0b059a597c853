#pragma once
// Program-wide state of the prediction game: the games and teams held by the game page, the
// current game's rule, counting flags and scoring period, the current team's members as shown,
// the last ranking and the period dialog's exchange. One instance, `Game`; the main window's
// creation and tests call Game.Reset() for the starting values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// The runs, wins and prize (100-yen units) credited to a member or a team.
struct RunCounts {
  std::int32_t runs = 0;
  std::int32_t wins = 0;
  std::int64_t prize = 0;
  bool operator==(const RunCounts&) const = default;
};

// One shown member row (1-based rows; index 0 unused).
struct TeamMemberRow {
  std::string name;     // as stored in the cell (18, 36 or 20 bytes)
  std::string code;     // horse id (10), breeding number (8), jockey or trainer code (5)
  std::string sexAge;   // horses: sex and age text (4)
  RunCounts counts;
  bool entered = false;  // horses: the latest stored race is still to be run
};

struct TeamMembersState {
  std::array<TeamMemberRow, 28> horses;  // rows 1..27
  std::array<TeamMemberRow, 6> sires;    // rows 1..5
  std::array<TeamMemberRow, 11> jockeys;  // rows 1..10
  std::array<TeamMemberRow, 8> trainers;  // rows 1..7
};

struct GameState {
  std::int32_t GameCount = 0;  // games in the game list
  std::vector<std::string> GameNames;    // display order, at most 20 bytes each
  std::vector<std::string> GameNumbers;  // three digits each
  std::int32_t CurrentGameIndex = 0;
  std::int32_t TeamCount = 0;  // teams of the current game
  std::vector<std::string> TeamNames;
  std::vector<std::string> TeamNumbers;
  std::int32_t CurrentTeamIndex = 0;
  // File offset of the current team's entry in the game's team file; 0 without a team.
  std::int64_t TeamBlockOffset = 0;
  // "1" total prize, "2" number of wins, "3" favourites list.
  std::string GameRule = "3";
  // "1" when that member kind is scored.
  std::string GameCountsHorses = "1";
  std::string GameCountsJockeys = "0";
  std::string GameCountsTrainers = "0";
  // Scoring period, YYYYMMDD; "00000000" when not set.
  std::string GamePeriodStart = "00000000";
  std::string GamePeriodEnd = "00000000";
  // Texts preset in the name dialogs.
  std::string GameNamePrompt;
  std::string TeamNamePrompt;

  // The current team's members as the grids show them, and the rows last clicked (0 none).
  TeamMembersState TeamMembers;
  std::int32_t TeamHorseRow = 0;
  std::int32_t TeamSireRow = 0;
  std::int32_t TeamJockeyRow = 0;
  std::int32_t TeamTrainerRow = 0;

  // The last ranking, by rank.
  std::vector<std::string> RankTeamNames;
  std::vector<RunCounts> RankCounts;
  std::uint8_t RankComputed = 0;
  // The last race day the ranking walked; empty when none was reached.
  std::string RankLastDay;

  // The period dialog's start and end (YYYYMMDD or "00000000").
  std::string PeriodDialogStart = "00000000";
  std::string PeriodDialogEnd = "00000000";

  void Reset() { *this = GameState{}; }
};

extern GameState Game;

}  // namespace zk
