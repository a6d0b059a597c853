/*
 * Keeps each runner's record lines, which read as "1st.2nd.3rd.other" finish counts, together with
 * its class earnings and total prize. RecordLinesFromHorseRecord builds the condition lines from
 * the count blocks of the runner's horse record. AddRunToRecords and RemoveRunFromRecords then
 * change the lines by one run: the general line and the card-wide start counters for every run,
 * and the condition lines only for racecourse codes 01..10. A run with an empty finish, or a
 * finish of 消 or 除, changes nothing.
 */
#include "card/record_lines.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Two characters, right-aligned with a leading blank below 10.
std::string TwoWide(int n) {
  // 7 → " 7", 12 → "12". From 100 up the number is three characters wide; it is never cut.
  std::string t = std::to_string(n);
  if (t.size() < 2) t.insert(0, " ");
  return t;
}

// The fourth count: two characters below 100, three from 100.
std::string OtherWide(int n) { return n >= 100 ? std::to_string(n) : TwoWide(n); }

bool NoStart(std::string_view finish) { return finish == J("消") || finish == J("除"); }

std::string ChangeFinish(std::string_view line, std::string_view finish, int step) {
  if (NoStart(finish)) return std::string(line);
  // A line that is not yet a record (never filled) starts as the empty record.
  std::string out(line.size() < kEmptyFinishCounts.size() ? kEmptyFinishCounts : line);
  const int v = NumberOrZero(finish);
  // Finish "02" on " 2. 0. 1. 5" changes bytes 3..4 to give " 2. 1. 1. 5". The top three counts
  // stay within 0..99.
  if (v >= 1 && v <= 3) {
    const std::size_t at = static_cast<std::size_t>(v - 1) * 3;
    const int n = std::clamp(NumberOrZero(Cut(out, at, 2)) + step, 0, 99);
    out.replace(at, 2, TwoWide(n));
  } else if (v == 0 || (v >= 4 && v <= 99)) {
    const int n = std::max(NumberOrZero(Cut(out, 9, 3)) + step, 0);
    out.replace(9, std::string::npos, OtherWide(n));
  }
  return out;
}

// Adds the run (step 1) or takes it out (step -1) of the lines it belongs in.
void ChangeRunLines(int row, std::string_view courseCode, std::string_view finish, std::string_view going,
                    std::string_view surface, std::string_view trackCode, int step) {
  CardState& c = Card;
  auto change = [&](PerRunner<std::string>& line) { line[row] = ChangeFinish(line[row], finish, step); };
  change(c.RunnerRecordAll);
  // These two counters cover the whole card, not one runner.
  c.RecordStartCount += step;
  if (finish == "01" || finish == "02") c.RecordTopTwoCount += step;
  // The check compares two-character texts, so only codes "01" to "10" go on to the condition
  // lines.
  if (courseCode < "01" || courseCode > "10") return;  // only JRA racecourses count by condition

  const std::string condition = std::string(surface) + std::string(going);
  // Good (良) and slightly heavy (稍) count as good going; heavy (重) and bad (不) count as heavy, on
  // both turf and dirt.
  if (condition == J("芝良") || condition == J("芝稍")) change(c.RunnerRecordTurfGood);
  if (condition == J("芝重") || condition == J("芝不")) change(c.RunnerRecordTurfHeavy);
  if (condition == J("ダ良") || condition == J("ダ稍")) change(c.RunnerRecordDirtGood);
  if (condition == J("ダ重") || condition == J("ダ不")) change(c.RunnerRecordDirtHeavy);
  const int track = NumberOrZero(trackCode);
  // Track codes 11–16 and 23 go in the left-turn line, and codes 17–22 and 24 in the right-turn
  // line.
  if ((track >= 11 && track <= 16) || track == 23) change(c.RunnerRecordLeftTurn);
  if ((track >= 17 && track <= 22) || track == 24) change(c.RunnerRecordRightTurn);
  if (surface == J("障")) change(c.RunnerRecordJump);
}

// An amount text plus delta, not below 0.
std::string AddAmount(std::string_view amount, long long delta) {
  // The result never goes below zero: "300" with −500 gives "0".
  return std::to_string(std::max(0LL, static_cast<long long>(NumberOrZero(amount)) + delta));
}

}  // namespace

std::string AddFinishToRecordLine(std::string_view line, std::string_view finish) {
  return ChangeFinish(line, finish, 1);
}

std::string RemoveFinishFromRecordLine(std::string_view line, std::string_view finish) {
  return ChangeFinish(line, finish, -1);
}

std::string RecordLineFromCounts(int row, int firstBlock, int secondBlock) {
  const int at = Card.RunnerHorseRecordOffsets[row];
  // A runner without a horse record (negative offset) or without a first block gets the empty
  // record.
  if (at < 0 || firstBlock < 1) return std::string(kEmptyFinishCounts);
  const std::string_view record = Cut(Card.RunnerHorseRecords, static_cast<std::size_t>(at), kHorseRecordLength);
  int counts[6] = {};
  for (int block : {firstBlock, secondBlock}) {
    if (block < 1) continue;
    for (std::size_t i = 0; i < 6; ++i) {
      // Each block holds six three-digit counts in a row, starting at its 1-based position, so
      // count i is at block − 1 + 3i. The counts of both blocks are added together.
      counts[i] += NumberOrZero(Cut(record, static_cast<std::size_t>(block - 1) + i * 3, 3));
    }
  }
  // The fourth to sixth counts add up to "other", and each shown count is capped at 99. Counts
  // 3,1,0,2,1,4 give " 3. 1. 0. 7".
  const int shown[4] = {counts[0], counts[1], counts[2], counts[3] + counts[4] + counts[5]};
  std::string line;
  for (int n : shown) {
    if (!line.empty()) line += '.';
    line += TwoWide(std::min(n, 99));
  }
  return line;
}

void RecordLinesFromHorseRecord(int row) {
  using layout::UM;
  // 1-based positions of the count blocks.
  auto pos = [](const Field& f) { return static_cast<int>(f.offset) + 1; };
  CardState& c = Card;
  c.RunnerRecordRightTurn[row] = RecordLineFromCounts(row, pos(UM.turfRightCounts), pos(UM.dirtRightCounts));
  c.RunnerRecordLeftTurn[row] = RecordLineFromCounts(row, pos(UM.turfLeftCounts), pos(UM.dirtLeftCounts));
  c.RunnerRecordJump[row] = RecordLineFromCounts(row, pos(UM.jumpCounts), 0);
  // Going counts 0 and 1 make up the good line and counts 2 and 3 the heavy line, the same pairs
  // ChangeRunLines uses for runs.
  c.RunnerRecordTurfGood[row] =
      RecordLineFromCounts(row, pos(UM.turfGoingCounts.At(0)), pos(UM.turfGoingCounts.At(1)));
  c.RunnerRecordTurfHeavy[row] =
      RecordLineFromCounts(row, pos(UM.turfGoingCounts.At(2)), pos(UM.turfGoingCounts.At(3)));
  c.RunnerRecordDirtGood[row] =
      RecordLineFromCounts(row, pos(UM.dirtGoingCounts.At(0)), pos(UM.dirtGoingCounts.At(1)));
  c.RunnerRecordDirtHeavy[row] =
      RecordLineFromCounts(row, pos(UM.dirtGoingCounts.At(2)), pos(UM.dirtGoingCounts.At(3)));
}

void AddRunToRecords(int row, std::string_view courseCode, std::string_view finish, std::string_view totalPrize,
                     std::string_view classEarnings, std::string_view going, std::string_view surface,
                     std::string_view trackCode) {
  if (finish.empty() || NoStart(finish)) return;
  ChangeRunLines(row, courseCode, finish, going, surface, trackCode, 1);
  CardState& c = Card;
  const bool jumpRun = surface == J("障");
  // Class earnings grow only when the run matches the race: a jump run for a jump race, a flat run
  // for a flat race. The total prize grows for every run.
  if (jumpRun == (c.RaceSurface == J("障"))) {
    c.RunnerClassEarnings[row] = AddAmount(c.RunnerClassEarnings[row], NumberOrZero(classEarnings));
  }
  c.RunnerTotalPrize[row] = AddAmount(c.RunnerTotalPrize[row], NumberOrZero(totalPrize));
}

void RemoveRunFromRecords(int row, std::string_view courseCode, std::string_view finish, std::string_view totalPrize,
                          std::string_view going, std::string_view surface, std::string_view trackCode) {
  if (finish.empty() || NoStart(finish)) return;
  ChangeRunLines(row, courseCode, finish, going, surface, trackCode, -1);
  // Removing a run lowers only the total prize (not below zero); class earnings are left as they
  // are.
  Card.RunnerTotalPrize[row] = AddAmount(Card.RunnerTotalPrize[row], -static_cast<long long>(NumberOrZero(totalPrize)));
}

}  // namespace zk
