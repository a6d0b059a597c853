#pragma once
// Program-wide state of the prediction game: the games and teams held by the game page and the
// current game's rule, counting flags and scoring period. One instance, `Game`; the main
// window's creation and tests call Game.Reset() for the starting values.

#include <cstdint>
#include <string>

namespace zk {

struct GameState {
  std::int32_t GameCount = 0;  // games in the game list
  std::int32_t TeamCount = 0;  // teams of the current game
  // "1" total prize, "2" number of wins, "3" favourites list.
  std::string GameRule = "3";
  // "1" when that member kind is scored.
  std::string GameCountsHorses = "1";
  std::string GameCountsJockeys = "0";
  std::string GameCountsTrainers = "0";
  // Scoring period, YYYYMMDD; "00000000" when not set.
  std::string GamePeriodStart = "00000000";
  std::string GamePeriodEnd = "00000000";

  void Reset() { *this = GameState{}; }
};

extern GameState Game;

}  // namespace zk
