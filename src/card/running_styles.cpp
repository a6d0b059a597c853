/*
 * Classifies each past run into one of five running styles from its corner positions and field
 * size, then votes over up to three runs to set each runner's style. ComputeRunnerStyles calls
 * SetDistanceBand first. It then fills Card.RunnerStyles, the lead, front and mid counts among
 * runners not scratched, and a mark for earlier lead or front runs. RateStyleFit reads
 * RunnerStyles, so its values follow ComputeRunnerStyles.
 */
#include "card/running_styles.h"

#include <array>

#include "card/card_numbers.h"
#include "card/card_state.h"
#include "card/prediction_services.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

const std::string kNone;

const std::string& Lead() { return J("逃"); }
const std::string& Front() { return J("先"); }
const std::string& Mid() { return J("好"); }
const std::string& Behind() { return J("差"); }
const std::string& FarBack() { return J("追"); }

// Counts of the five styles among counted runs.
struct StyleTally {
  std::array<int, 5> n{};
  int counted = 0;
  // A style outside the five, such as an empty one, is not counted, so runs without corners do not
  // use up the three-run limit.
  void Add(const std::string& style) {
    const std::string* styles[] = {&Lead(), &Front(), &Mid(), &Behind(), &FarBack()};
    for (int i = 0; i < 5; ++i) {
      if (style == *styles[i]) {
        ++n[static_cast<std::size_t>(i)];
        ++counted;
        return;
      }
    }
  }
  const std::string& Vote() const { return VoteStyle(n[0], n[1], n[2], n[3], n[4]); }
};

constexpr int kRunsVoted = 3;

bool Present(int row, int slot) { return !Card.PastRunCourseNames[row][slot].empty(); }

const std::string& RunStyle(int row, int slot) {
  return RunningStyleFromCorners(Card.PastRunCorners[row][slot], Card.PastRunFieldSizes[row][slot]);
}

// The card's style vote over the row's runs on the race's surface that the user keeps,
// optionally only those that arrived in the first three.
StyleTally SameSurfaceTally(int row, bool topThreeOnly) {
  StyleTally tally;
  const int entry = Card.RunnerEntryIndex[row];
  for (int slot = 1; slot <= kPastRunSlots && tally.counted < kRunsVoted; ++slot) {
    if (!Present(row, slot) || Card.PastRunSurfaces[row][slot] != Card.RaceSurface) continue;
    // Disregard flags are indexed by entry index, not row. An entry outside 1..kMaxEntries is
    // never filtered.
    if (entry >= 1 && entry <= kMaxEntries && Card.DisregardFlags[entry][slot]) continue;
    if (topThreeOnly) {
      const int arrival = NumberOrZero(Card.PastRunArrivals[row][slot]);
      if (arrival < 1 || arrival > 3) continue;
    }
    tally.Add(RunStyle(row, slot));
  }
  return tally;
}

}  // namespace

const std::string& RunningStyleFromCorners(std::string_view corners, std::string_view fieldSize) {
  const int n = NumberOrZero(fieldSize);
  if (n == 0) return kNone;
  int bucket = n;
  // Field sizes are grouped 1–6 → 4, 7–10 → 5, 11–14 → 6 and 15–99 → 7; a larger size keeps its
  // own value.
  if (n >= 1 && n <= 6) {
    bucket = 4;
  } else if (n >= 7 && n <= 10) {
    bucket = 5;
  } else if (n >= 11 && n <= 14) {
    bucket = 6;
  } else if (n >= 15 && n <= 99) {
    bucket = 7;
  }
  int c[5] = {};
  // c[1..4] hold the four corner positions, two characters each. Without a fourth-corner position
  // there is no style.
  for (std::size_t i = 0; i < 4; ++i) c[i + 1] = NumberOrZero(Cut(corners, i * 2, 2));
  if (c[4] <= 0) return kNone;
  // Being first at two consecutive corners gives 逃. Otherwise the third corner decides; in a field
  // of 12 (group 6), position 7 → 追, 5 → 差, 4 → 好 and 2 → 先.
  if ((c[1] == 1 && c[2] == 1) || (c[2] == 1 && c[3] == 1) || (c[3] == 1 && c[4] == 1)) return Lead();
  if (c[3] > bucket - 2) return c[3] > bucket ? FarBack() : Behind();
  return c[3] > 3 ? Mid() : Front();
}

const std::string& VoteStyle(int lead, int front, int mid, int behind, int farBack) {
  // Lead needs at least as many votes as all other styles together. Votes (1,1,1,0,0) give 先 since
  // 2 > 1, and (0,0,1,1,1) give 差 since 2 ≥ 1 but 1 < 2.
  if (lead >= front + mid + behind + farBack && lead > 0) return Lead();
  if (lead + front > mid + behind + farBack) return Front();
  if (behind + farBack >= lead + front + mid && behind + farBack > 0) {
    return farBack >= lead + front + mid + behind ? FarBack() : Behind();
  }
  return Mid();
}

std::string StyleFromRecentRuns(int row) {
  StyleTally tally;
  // Unlike the card's vote, this one takes runs on any surface and ignores disregard flags.
  for (int slot = 1; slot <= kPastRunSlots && tally.counted < kRunsVoted; ++slot) {
    if (Present(row, slot)) tally.Add(RunStyle(row, slot));
  }
  return tally.Vote();
}

void ComputeRunnerStyles() {
  SetDistanceBand();
  Card.StyleCountLead = Card.StyleCountFront = Card.StyleCountMid = 0;
  for (int row = 1; row <= Card.RunnerCount && row <= kMaxRunners; ++row) {
    std::string& style = Card.RunnerStyles[row];
    const std::string& base = Card.RunnerBaseStyles[row];
    // A base style of 逃 or 追 is kept. Other runners are voted over top-three same-surface runs,
    // then over all kept same-surface runs, and fall back to the base style when neither vote
    // counts a run.
    if (base == Lead() || base == FarBack()) {
      style = base;
    } else {
      StyleTally tally = SameSurfaceTally(row, true);
      if (tally.counted == 0) tally = SameSurfaceTally(row, false);
      style = tally.counted > 0 ? tally.Vote() : base;
    }

    if (Card.ScratchCode[row] == 0) {
      if (style == Lead()) ++Card.StyleCountLead;
      if (style == Front()) ++Card.StyleCountFront;
      if (style == Mid()) ++Card.StyleCountMid;
    }

    bool ledOnce = false, frontOnce = false;
    for (int slot = 1; slot <= kPastRunSlots; ++slot) {
      if (!Present(row, slot)) continue;
      const std::string& own = RunStyle(row, slot);
      ledOnce = ledOnce || own == Lead();
      frontOnce = frontOnce || own == Front();
    }
    std::string& mark = Card.RunnerFrontExperience[row];
    mark = J("　");
    // Lead is checked last, so a runner that has both led and run in front is marked 逃. The mark
    // stays a full-width blank when the runner's own style already covers it.
    if (style != Front() && frontOnce) mark = Front();
    if (style != Lead() && ledOnce) mark = Lead();
  }
}

void SetDistanceBand() {
  struct Band {
    int upTo, low, high;
  };
  // Distances up to each bound, in order; beyond 5000 (or below 0) there is no band.
  static constexpr Band kBands[] = {{999, 1, 1400},     {1099, 700, 1400},  {1199, 800, 1500},
                                    {1299, 900, 1600},  {1399, 1000, 1600}, {1499, 1100, 1600},
                                    {1599, 1200, 2100}, {1799, 1300, 2600}, {1999, 1400, 2600},
                                    {2199, 1600, 2600}, {2399, 1700, 5000}, {2599, 1800, 5000},
                                    {2799, 1900, 5000}, {5000, 2000, 5000}};
  // A distance of 1650 falls in the band up to 1799, giving 1300..2600 and a window of 1100..2800.
  // A distance outside 0..5000 leaves both bounds at 0 and the window at −200..200.
  const int d = Card.RaceDistance;
  Card.RaceDistanceLow = Card.RaceDistanceHigh = 0;
  if (d >= 0) {
    for (const Band& b : kBands) {
      if (d <= b.upTo) {
        Card.RaceDistanceLow = b.low;
        Card.RaceDistanceHigh = b.high;
        break;
      }
    }
  }
  Card.DistanceWindowLow = Card.RaceDistanceLow - 200;
  Card.DistanceWindowHigh = Card.RaceDistanceHigh + 200;
}

const std::string& JudgePaceVerdict() {
  ForecastPace();
  return J("展開不問");
}

// Lead and front styles rate 2; every other style, including an empty one, rates 1.
int StyleFit(std::string_view style) { return (style == Lead() || style == Front()) ? 2 : 1; }

void RateStyleFit() {
  for (int row = 1; row <= Card.RunnerCount && row <= kMaxRunners; ++row) {
    Card.RunnerStyleFit[row] = static_cast<std::uint8_t>(StyleFit(Card.RunnerStyles[row]));
  }
}

}  // namespace zk
