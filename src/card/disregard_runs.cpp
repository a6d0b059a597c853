/*
 * Works on the global Card and a DisregardDialogState that the caller owns. OpenDisregardRuns
 * comes first: it fixes the runner row and entry and copies that entry's flags into the edit
 * flags. Pointer moves record the point and the hovered run, and a button-down acts on that
 * remembered point. Only StoreDisregardedRuns and ClearEveryRunnersDisregard write into Card, and
 * both forget and recompute the race's indices. The remaining helpers format the texts the dialog
 * paints.
 */
#include "card/disregard_runs.h"

#include <algorithm>
#include <array>

#include "card/prediction_services.h"
#include "card/run_fields.h"
#include "card/runner_texts.h"
#include "core/course_codes.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// A row must lie within both the loaded runner count and the arrays' capacity, so a stale
// selection past either is rejected.
bool ValidRow(int row) { return row >= 1 && row <= Card.RunnerCount && row <= kMaxRunners; }


}  // namespace

bool OpenDisregardRuns(DisregardDialogState& s) {
  if (!Card.CardLoaded || Card.RunnerCount < 1 || !ValidRow(Card.SelectedCardRow)) return false;
  s = DisregardDialogState{};
  s.row = Card.SelectedCardRow;
  s.entry = Card.RunnerEntryIndex[At(s.row)];
  // With an entry out of range the edit flags stay all false, and storing later writes nothing
  // back for this runner.
  if (s.entry >= 1 && s.entry <= kMaxEntries) s.edit = Card.DisregardFlags[At(s.entry)];
  return true;
}

bool DisregardRunPresent(const DisregardDialogState& s, int n) {
  // A run counts as present only by a non-empty course name; the other past-run fields are not
  // consulted.
  return ValidRow(s.row) && n >= 1 && n <= kPastRunSlots && !Card.PastRunCourseNames[At(s.row)][At(n)].empty();
}

int DisregardRunAt(int x, int y) {
  const bool inColumn = (x >= kDisregardRunCellLeft && x < kDisregardRunCellLeft + kDisregardRunCellWidth) ||
                        (x >= kDisregardIndexCellLeft && x < kDisregardIndexCellLeft + kDisregardIndexCellWidth);
  if (!inColumn || y < kDisregardRowsTop || y >= kDisregardRowsTop + kPastRunSlots * kDisregardRowHeight) return 0;
  // Rows are numbered from the bottom. For example, y = 27 gives 5 − 0 = 5, the oldest run at the
  // top, and y = 246 gives 5 − 219/44 = 5 − 4 = 1.
  return kPastRunSlots - (y - kDisregardRowsTop) / kDisregardRowHeight;
}

bool DisregardPointerMoved(DisregardDialogState& s, int x, int y) {
  s.pointerX = x;
  s.pointerY = y;
  const int run = DisregardRunAt(x, y);
  // Off the columns the last hovered run is kept rather than cleared, so hoverRun can name a run
  // the pointer has already left.
  if (run != 0) s.hoverRun = run;
  return run != 0;
}

int DisregardButtonDown(DisregardDialogState& s) {
  // Rechecking the remembered point means a click away from the columns does nothing even though
  // hoverRun still holds a run.
  if (DisregardRunAt(s.pointerX, s.pointerY) == 0) return 0;
  const int n = s.hoverRun;
  if (!DisregardRunPresent(s, n)) return 0;
  s.edit[At(n)] = !s.edit[At(n)];
  return n;
}

void ClearDisregardEdits(DisregardDialogState& s) { s.edit.fill(false); }

namespace {

bool RebuildIndices() {
  ForgetComputedIndices();
  return ComputeIndices();
}

}  // namespace

bool StoreDisregardedRuns(const DisregardDialogState& s) {
  // Without a valid entry the card's flags are untouched, but the indices are rebuilt all the
  // same.
  if (s.entry >= 1 && s.entry <= kMaxEntries) Card.DisregardFlags[At(s.entry)] = s.edit;
  return RebuildIndices();
}

bool ClearEveryRunnersDisregard(DisregardDialogState& s) {
  for (int e = 1; e <= std::min(Card.EntryCount, kMaxEntries); ++e) Card.DisregardFlags[At(e)].fill(false);
  ClearDisregardEdits(s);
  return RebuildIndices();
}

std::string DisregardRunnerCaption(int row) {
  if (!ValidRow(row)) return {};
  std::string prefix;
  if (Card.CardNotFinal[0] == 0) {
    // Only single-digit horse numbers are widened. For example, row 12 in bracket 6 gives "６枠12番"
    // with a half-width "12".
    const std::string horse = row < 10 ? ToFullWidth(std::to_string(row)) : std::to_string(row);
    prefix = ToFullWidth(std::to_string(Card.RunnerBrackets[At(row)])) + J("枠") + horse + J("番");
  }
  return prefix + RemoveFullWidthBlanks(Card.RunnerNames[At(row)]);
}

DisregardRunTexts DisregardRunTextsOf(int row, int n) {
  if (!ValidRow(row) || n < 1 || n > kPastRunSlots || Card.PastRunCourseNames[At(row)][At(n)].empty()) return {};
  auto field = [&](const PerPastRun<std::string>& a) -> std::string_view { return a[At(row)][At(n)]; };
  RunRowFields f;
  f.key = field(Card.PastRunKeys);
  f.date = field(Card.PastRunDates);
  f.courseCode = field(Card.PastRunCourseCodes);
  f.shortName = field(Card.PastRunShortNames);
  f.classText = field(Card.PastRunClassTexts);
  f.raceNumber = field(Card.PastRunRaceNumbers);
  f.surface = field(Card.PastRunSurfaces);
  f.going = field(Card.PastRunGoings);
  f.distance = Card.PastRunDistances[At(row)][At(n)];
  f.arrival = field(Card.PastRunArrivals);
  f.finish = field(Card.PastRunFinishes);
  f.corners = field(Card.PastRunCorners);
  f.time = field(Card.PastRunTimes);
  f.last3f = field(Card.PastRunLast3F);
  f.racePace = field(Card.PastRunRacePaces);
  f.ownPace = field(Card.PastRunOwnPaces);
  f.bodyWeight = field(Card.PastRunBodyWeights);
  f.weightJockey = field(Card.PastRunWeightJockeys);
  f.blinker = field(Card.PastRunBlinkers);
  f.opponent = field(Card.PastRunOpponents);
  f.fieldSize = field(Card.PastRunFieldSizes);
  f.margin = field(Card.PastRunMargins);
  f.horseNumber = field(Card.PastRunHorseNumbers);
  f.popularity = field(Card.PastRunPopularities);
  return RunRowTextsOf(f);
}

DisregardIndexTexts DisregardIndexTextsOf(int closing, int early, int speed, const std::string& grade) {
  DisregardIndexTexts t;
  t.grade = grade;
  // Only the full-width grades Ａ and Ｓ are red; any other grade, an empty one included, is drawn
  // normally.
  t.gradeRed = grade == J("Ａ") || grade == J("Ｓ");
  const std::array<std::string, 3> split = SplitIndexText(closing);
  t.closingWhole = split[0];
  t.closingTenth = split[2];
  t.speeds = PastRunIndexLine(early, speed);
  return t;
}

}  // namespace zk
