#pragma once
// Opening a race of the loaded day: the user's prediction of the race being left is saved, the
// race is loaded, the card page's header composed and shown, and the shown page drawn. Also the
// card without a race (ResetRaceCard), stepping through the day's races and racecourses, and
// what the scratches window lists.

#include <string>
#include <string_view>
#include <vector>

#include "card/card_hooks.h"

namespace zk {

// Opens race slot Card.SelectedRace of racecourse slot Card.SelectedCourse (venue: 0
// interactive, 1..3 a venue of the whole-day prediction). Nothing when the slot is not loaded.
void OpenRace(int venue);

// On a projected card: the user already predicts the race from its final card (the day's index
// cache or the race's own prediction file of the final card exists), so the projected card's
// prediction page is refused.
bool FinalCardPredictionExists();

// The card back to no race: no day in the boxes, the header's values and CardLoaded cleared.
void ResetRaceCard();

// The header texts of the loaded race.
RaceHeaderTexts ComposeRaceHeader();

// The race box's title of a race from its day record (RA, or TK on a projected card): the short
// name or the race number, the age group, the class and the registered count, as
// "１Ｒ（２歳未勝利）[16]" or "有馬記（３歳上ＯＰ）[16]".
std::string RaceBoxTitle(std::string_view record, bool projected);
// The titles of the races of racecourse slot Card.SelectedCourse, in slot order.
std::vector<std::string> RaceBoxTitles();

// The race slot of racecourse slot `toCourse` that stands where Card.SelectedRace stands in its
// racecourse, counted from each racecourse's main race (CourseFirstRaceNumbers), kept within
// the new racecourse's races.
int CarriedRacePosition(int toCourse);

// The previous or next race of the racecourse (wrapping), the previous or next racecourse
// (wrapping, keeping the race's place relative to each main race); each opens the race.
// Nothing without a loaded card, nor with a single race or a single racecourse to step through.
void SelectPreviousRace();
void SelectNextRace();
void SelectPreviousCourse();
void SelectNextCourse();
// Opens race slot `race` of racecourse slot `course` (the boxes' choices); nothing without a
// loaded card or for a slot the day does not have.
void SelectRace(int course, int race);

// A row of the scratches and jockey-changes window: the runner as drawn (number, name, weight
// and jockey before any change) and what changed (the new weight and jockey, or the scratch).
struct ScratchRow {
  std::string number, name, weight, jockey;
  std::string changedWeight, changedJockey;
};
// One row per runner of the loaded race.
std::vector<ScratchRow> ScratchRows();

}  // namespace zk
