#pragma once
// Team results: the period walk over the stored runner records (one pass over the period's
// race days for any number of teams), the run counting rule, the favourites list's career and
// yearly totals, the entry mark, the ranking order and the texts of the game page and the
// ranking table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"

namespace zk {

// What the period walk matches of a team: each horse by its stored 18-byte name and the first
// four characters of its id (empty for an empty cell), each jockey and trainer by code (empty
// for an empty cell).
struct TeamRoster {
  std::array<std::string, 27> horses;
  std::array<std::string, 10> jockeys;
  std::array<std::string, 7> trainers;
};
TeamRoster RosterOf(std::string_view teamBlock);

struct TeamScores {
  std::array<RunCounts, 27> horses{};
  std::array<RunCounts, 10> jockeys{};
  std::array<RunCounts, 7> trainers{};
};

// Counts one runner record into counts: a finishing position other than "00" is a run (a win
// for "01"); "00" is a run unless the abnormal code is "1", "2" or "3"; the main and added
// prize are added either way.
void CountRun(RunCounts& counts, std::string_view runner);

// Walks the race days from start to end (YYYYMMDD; FindNextRaceDay from the day before start,
// never past today) once and credits, in every team, the first horse, jockey and trainer that
// matches each result record (data kind "5", "6" or "7"). lastDay gets the last day walked
// (empty when none was reached). Calls PumpWait once per day.
std::vector<TeamScores> ScorePeriod(const std::vector<TeamRoster>& teams, std::string_view start,
                                    std::string_view end, std::string* lastDay);

// A team's one set of totals over the member kinds counted.
RunCounts TeamTotal(const TeamScores& scores, bool horses, bool jockeys, bool trainers);

// Sorts names and counts together, better first; neighbours swap only when the second is
// strictly better, so full ties keep their order. Rule "1": prize, then wins, then fewer runs;
// otherwise wins, then fewer runs, then prize.
void SortRanking(std::vector<std::string>& names, std::vector<RunCounts>& counts, std::string_view rule);

// A prize of the game page and the ranking (100-yen units) in ten-thousands of yen with one
// decimal, right-aligned in width (12345 → "123.5", 5 → "0.1"); a prize that rounds to nothing
// shows "0".
std::string GamePrizeText(std::int64_t hundreds, int width);
// text right-aligned in width characters (never cut).
std::string RightAligned(std::string_view text, std::size_t width);
// The ranking table's rows: rank ("　" + the rank + "位"), name, runs, wins, prize; tied rows
// repeat the rank above.
std::vector<std::array<std::string, 5>> RankingRows(const std::vector<std::string>& names,
                                                    const std::vector<RunCounts>& counts);

// The current team's members and records into Game.TeamMembers, by the game's rule: over the
// period in a game, career (horses) and this year's (jockeys, trainers) totals in a favourites
// list; the horses' sex and age and entry marks. Empty members without a team.
void FillTeamMembers();
// The grid texts of a member row: horses name, runs, wins, prize, entry; jockeys and trainers
// name, runs, wins, prize; sires the name. Empty texts for an empty row.
std::vector<std::string> MemberRowTexts(const TeamMemberRow& row, bool horse, bool sire);

// Scores every team of the current game over its period by its counting flags and sorts them
// into Game.RankTeamNames and Game.RankCounts (and Game.RankLastDay).
void ComputeRanking();
// The award's refusal lines (empty when the first team may be honoured).
std::vector<std::string> AwardRefusal();
// The status line under the ranking.
std::string RankingStatusText();

}  // namespace zk
