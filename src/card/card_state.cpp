/*
 * Defines the single Card instance, its non-zero start values and the helpers that empty the race
 * header or one past run. The constructor and Reset() give the same start state, while
 * ResetRaceCardState() touches only the race header and card flags.
 */
#include "card/card_state.h"

#include <memory>

#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

CardState Card;
ZK_REGISTER_STATE(Card, [] { Card.Reset(); });

// -1 marks an offset slot with no record, and cells start plain so an unfilled past run draws
// white.
CardState::CardState() : RaceSurface(J("芝")), RaceGoing(J("良")) {
  for (auto& course : DayRunnerOffsets) {
    for (auto& race : course) race.fill(-1);
  }
  RunnerHorseRecordOffsets.fill(-1);
  RunnerCommentOffsets.fill(-1);
  for (auto& runs : PastRunColours) runs.fill(kPastRunPlainColour);
}

// The state is large (every odds array): the fresh copy is made on the heap.
void CardState::Reset() { *this = *std::make_unique<CardState>(); }

// Only these fields change; day buffers, runner arrays and past-run arrays keep their contents.
void ResetRaceCardState() {
  Card.CardLoaded = 0;
  Card.RaceDate = "00000000";
  Card.RaceYear = "0000";
  Card.RaceGoing = J("良");
  Card.RunnerCount = 0;
  Card.RaceSurface = J("芝");
  Card.RaceDistance = 0;
  Card.PastRunDisplayMode = 1;
  Card.CardKind = 0;
  Card.SameRaceHighlighted = 0;
}

// Every text array is cleared through one pointer list, so a text array added to CardState must be
// added here too; distance, colour and fastest-finish are not text and are reset one by one below.
void CardState::ClearPastRun(int row, int slot) {
  for (auto* texts : {&PastRunKeys, &PastRunDates, &PastRunCourseCodes, &PastRunCourseNames, &PastRunRaceNumbers,
                      &PastRunShortNames, &PastRunGradeCodes, &PastRunRaceTypes, &PastRunSymbolCodes,
                      &PastRunClassTexts, &PastRunTrackCodes, &PastRunRegisteredCounts, &PastRunFieldSizes,
                      &PastRunSurfaces, &PastRunGoings, &PastRunRacePaces, &PastRunPassingOrders, &PastRunDataKinds,
                      &PastRunHorseNumbers, &PastRunBlinkers, &PastRunJockeyCodes, &PastRunWeightJockeys,
                      &PastRunBodyWeights, &PastRunArrivals, &PastRunFinishes, &PastRunTimes, &PastRunCorners,
                      &PastRunStyles, &PastRunPopularities, &PastRunLast3F, &PastRunEarlyPace, &PastRunOpponents,
                      &PastRunMargins, &PastRunOwnPaces}) {
    (*texts)[row][slot].clear();
  }
  PastRunDistances[row][slot] = 0;
  PastRunColours[row][slot] = kPastRunPlainColour;
  PastRunFastestFinish[row][slot] = false;
}

}  // namespace zk
