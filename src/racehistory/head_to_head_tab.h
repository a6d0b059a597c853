#pragma once
// The runners' earlier meetings: for every pair of runners of the loaded card, how they
// finished against each other in the races they met in, found through each runner's past
// five runs (the day's runner file of each past run is scanned for the other runners).

#include <array>
#include <string>
#include <vector>

#include "card/card_state.h"

namespace zk {

struct Meeting {
  std::string raceKey;
  std::string raceName;   // abbreviated, at most 20 bytes
  std::string classText;  // GradeClassLongText
  int place = 0;          // of the runner from whose past runs it was found
  int opponentPlace = 0;
};

// One row of the details of a pair: the first runner's result, the race, the opponent's.
struct MeetingRow {
  std::string raceKey;
  std::array<std::string, 3> cells;
};

struct HeadToHeadMatrix {
  int runnerCount = 0;
  // [r][c]: meetings in which runner r finished ahead of (behind) or level with runner c.
  PerRunner<PerRunner<int>> ahead{}, behind{};
  // [j][a]: meetings recorded from j's past runs (each meeting of a pair is recorded once).
  PerRunner<PerRunner<std::vector<Meeting>>> meetings;

  // The matrix cell of row r and column runner c: ◎ ○ □ △ × with "W-L", or " ".
  std::string CellText(int r, int c) const;
  // The meetings of runner r with opponent o, oldest first, as the details grid shows them.
  std::vector<MeetingRow> Details(int r, int o) const;
};

// Scans the past runs of every runner of the card (scratched runners included).
HeadToHeadMatrix BuildHeadToHead();

}  // namespace zk
