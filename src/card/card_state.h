#pragma once
// The race-card state: what the card has open. The day and race loaders write it; the card
// pages, the prediction and the detail windows read it. One instance, `Card`; its start values
// are those of a program with no card open, and Reset() brings them back (start-up and tests).
//
// Only the values the main window's start needs are here so far; the loaders add the rest.

#include <cstdint>
#include <string>

namespace zk {

struct CardState {
  // A race card is open; most card handlers do nothing while it is 0.
  std::uint8_t CardLoaded = 0;
  // 0 no card, 1 final card (race and runner records), 3 projected card (special registrations).
  std::uint8_t CardKind = 0;

  // Header of the open race.
  std::string RaceDate = "00000000";  // YYYYMMDD
  std::string RaceYear = "0000";
  std::string RaceStartTime = "00000000";
  std::uint8_t RaceStartHour = 0;  // 0: no start time
  std::uint8_t RaceStartMinute = 0;
  std::string RaceGoing;    // "良" "稍重" "重" "不良" (CP932)
  std::string RaceSurface;  // "芝" "ダ" "障" (CP932)
  int RaceDistance = 0;     // metres
  int RunnerCount = 0;      // rows on the card, 0..18

  // The runner row highlighted on the shown card page (0: none) and what is hovered in it
  // (1..5 a past run, -1 and -2 the runner columns, 0 nothing).
  int SelectedCardRow = 0;
  int SelectedCardColumn = 0;
  // The last pointer position over a card page's image, for the click handlers.
  int MouseX = 0;
  int MouseY = 0;

  // Switches of the card's drawing: the career panel is drawn again with the next past-run
  // panel; the detail strip shows the race's prize money.
  std::uint8_t CareerPanelRedraw = 1;
  std::uint8_t PrizePanelShown = 0;
  // The race-day list's remembered selection, kept between its showings: the year box's item
  // (-1 none yet) and the chosen line of the year's race days.
  int RaceDayYearIndex = -1;
  int RaceDayGridRow = 0;

  // The design left edge of the header's turning label; the header places the label
  // relative to it for each kind of turn.
  int RaceTurnLabelLeft = 0;

  CardState();
  void Reset();
};

extern CardState Card;

}  // namespace zk
