/*
 * Turns a card's best indices and per-run speed indices into a prediction. RankRunners orders the
 * runners and PlaceMarks gives each ranked position its mark. AssignMarks then counts unrated
 * runners, clearing every mark when they make up half the field or more. It next works out the
 * first pick's confidence (80, 85 or 90) with its standouts, the second pick's standouts, and two
 * flags. WarningsAt checks a ranked runner's body-weight change, rest and going;
 * ApplyPredictionWarnings lowers a confidence to 70 when any warning holds, and RaceConfidenceMark
 * builds the race's mark text from the confidence, flags, warnings and popularity.
 */
#include "predict/prediction.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"
#include "predict/predict_state.h"

namespace zk {

namespace {

// Position 1 to 5 of the style in this list, or 0 for any other text, the empty one included;
// StandingOf uses the gap between two positions.
int StyleRank(const std::string& style) {
  static const char* const kStyles[] = {"逃", "先", "好", "差", "追"};
  for (int k = 0; k < 5; ++k) {
    if (style == J(kStyles[k])) return k + 1;
  }
  return 0;
}

// The corners text is read as two-byte fields, and bytes 7 to 8 are taken; a text shorter than 8
// bytes gives 0, which makes a "held" test against it fail unless the run was a win.
int FourthCorner(const EnginePastRun& run) {
  return run.corners.size() >= 8 ? ReadNumber(std::string_view(run.corners).substr(6, 2)) : 0;
}

// The margin divided by 5, rounded up and capped at 99: a margin of 12 gives ceil(2.4) = 3, and a
// margin of 0 gives 0.
int Standout(int margin) { return std::min(static_cast<int>(std::ceil(margin / 5.0)), 99); }

// Best and second speed index of a runner's runs that pass the test; second 0 when only one.
struct TwoBest {
  // count is the number of runs that pass the test and have a nonzero speed index.
  int best = 0, second = 0, count = 0;
};
// Takes two passes. The first finds the highest value and the first run that holds it; the second
// takes the highest of the other runs. Two equal best runs therefore give second == best: speeds
// 520, 0, 540, 540 give best 540 from run 2 and second 540.
template <class Test>
TwoBest BestTwo(const EngineCard& card, const RunIndices& runs, int h, Test test) {
  TwoBest t;
  int bestRun = -1;
  for (int k = 0; k < kPastRuns; ++k) {
    const int v = runs.speed[h][k];
    if (v == 0 || !test(card.runners[h].runs[k])) continue;
    ++t.count;
    if (v > t.best) {
      t.best = v;
      bestRun = k;
    }
  }
  for (int k = 0; k < kPastRuns; ++k) {
    const int v = runs.speed[h][k];
    if (k == bestRun || v == 0 || !test(card.runners[h].runs[k])) continue;
    t.second = std::max(t.second, v);
  }
  return t;
}

// R, M and N of a pick: its own speed average in the window against the best speed of the
// others (set aside: the picks in `exclude`), each raised by 5 per step between running styles.
struct Standing {
  int r = 0, m = 0, n = 0;
};
// r is the SpeedAverage of the best two windowed runs, or the best alone when there is no second.
// m and n are the highest and second-highest best speeds among the other runners, each adjusted
// for style. Excluded and scratched runners stay in the list as 0, so they sort to the end.
Standing StandingOf(const EngineCard& card, const BestIndices& b, const RunIndices& runs, int h,
                    std::initializer_list<int> exclude) {
  Standing s;
  const TwoBest two = BestTwo(card, runs, h, [&](const EnginePastRun& run) {
    return run.surface == card.surface && run.distance >= card.windowLow && run.distance <= card.windowHigh;
  });
  s.r = two.second == 0 ? two.best : SpeedAverage(two.best, two.second);
  const int own = StyleRank(card.runners[h].style);
  std::vector<int> adjusted;
  for (int j = 0; j < card.runnerCount; ++j) {
    if (std::find(exclude.begin(), exclude.end(), j) != exclude.end() || card.runners[j].scratch != 0) {
      adjusted.push_back(0);
      continue;
    }
    const int other = StyleRank(card.runners[j].style);
    // An unknown style on either side adds nothing. Otherwise, for example, positions 1 and 5 add
    // 5 × 4 = 20.
    const int distance = own == 0 || other == 0 ? 0 : std::abs(own - other);
    adjusted.push_back(b.V(Best::BestSpeed)[j] + 5 * distance);
  }
  // Descending order, so m is the top adjusted value and n the second.
  std::sort(adjusted.begin(), adjusted.end(), std::greater<>());
  s.m = adjusted.empty() ? 0 : adjusted[0];
  s.n = adjusted.size() < 2 ? 0 : adjusted[1];
  return s;
}

bool IsLate(const std::string& style) { return style == J("差") || style == J("追"); }
bool IsFront(const std::string& style) { return style == J("逃") || style == J("先"); }


struct Warnings {
  bool weight = false, rest = false, going = false;
  bool Any() const { return weight || rest || going; }
};
// pos is 1-based in ranked. A position outside the field, or an empty rank, gives no warnings. The
// going warning needs the confidence passed in to be at least 80, so callers that pass a lower
// value test only weight and rest.
Warnings WarningsAt(const EngineCard& card, const Prediction& p, int pos, int confidence) {
  Warnings w;
  if (pos < 1 || pos > kEngineRunners || p.ranked[pos - 1] < 1) return w;
  const EngineRunner& r = card.runners[p.ranked[pos - 1] - 1];
  const int change = BodyWeightChange(r.bodyWeightText);
  w.weight = change < -12 || change > 14;
  w.rest = r.restMonths > 5;
  w.going = confidence >= 80 && card.surface == J("芝") && card.going == J("不良");
  return w;
}

}  // namespace

// The change is the three bytes from offset 4; when they don't start with an ASCII sign they are
// turned half-width first. Then an optional sign is read, followed by digits up to the first
// non-digit. For example, "-14" there gives -14, and "---" gives 0. A text under 5 bytes gives 0.
int BodyWeightChange(const std::string& text) {
  if (text.size() < 5) return 0;
  std::string change = text.substr(4, 3);
  if (change[0] != '+' && change[0] != '-') change = ToHalfWidth(change);
  int sign = 1;
  std::size_t k = 0;
  if (k < change.size() && (change[k] == '+' || change[k] == '-')) sign = change[k++] == '-' ? -1 : 1;
  int value = 0;
  for (; k < change.size() && change[k] >= '0' && change[k] <= '9'; ++k) value = value * 10 + (change[k] - '0');
  return sign * value;
}

// Returns exactly 70 whenever a warning holds; RaceConfidenceMark tests for that value.
int ApplyPredictionWarnings(const EngineCard& card, const Prediction& p, int pos, int confidence) {
  return WarningsAt(card, p, pos, confidence).Any() ? 70 : confidence;
}

std::string PredictionWarningTags(const EngineCard& card, const Prediction& p, int pos, int confidence) {
  const Warnings w = WarningsAt(card, p, pos, confidence);
  std::string tags;
  if (w.weight) tags += J("【馬体重】");
  if (w.rest) tags += J("【休み明け】");
  if (w.going) tags += J("【馬場状態】");
  return tags;
}

// ranked holds 1-based runner numbers, and marks is indexed by runner. Positions 1 to 3 take
// symbols 1 to 3, positions 4 to 5 take 4, the rest up to boundary take 5, and those past boundary
// take 6. For example, boundary 6 with 8 marked gives 1, 2, 3, 4, 4, 5, 6, 6.
void PlaceMarks(Prediction& p) {
  for (int i = 1; i <= p.markedCount; ++i) {
    const int k = i > p.boundary ? 6 : i <= 3 ? i : i <= 5 ? 4 : 5;
    p.marks[p.ranked[i - 1] - 1] = MarkSymbols[k];
  }
}

Prediction AssignMarks(const EngineCard& card, const BestIndices& b, const RunIndices& runs) {
  Prediction p;
  const int n = card.runnerCount;
  RankRunners(card, b, p);

  // The marks are placed first, so that "？" below only goes to unrated runners left without a
  // mark.
  PlaceMarks(p);
  const bool jump = card.surface == J("障");
  for (int h = 0; h < n; ++h) {
    const int hh = b.V(Best::HeadToHead)[h];
    // On the surface tested by jump, a runner is unrated when its head-to-head value is exactly
    // 500. Elsewhere it is unrated when it has no speed fallback and its head-to-head value is at
    // least 500.
    const bool unrated = jump ? hh == 500 : b.V(Best::SpeedFallback)[h] == 0 && hh >= 500;
    if (!unrated) continue;
    ++p.unratedCount;
    if (p.marks[h].empty()) p.marks[h] = J("？");
  }
  // The threshold is half the field rounded half up: 7 runners give 4 (3.5 + 0.5), and so do 8.
  // With markedCount 0, every block below that needs two or more marked runners is skipped.
  if (p.unratedCount >= static_cast<int>(std::trunc(n / 2.0 + 0.5))) {
    for (auto& m : p.marks) m.clear();
    p.markedCount = 0;
    p.boundary = 0;
  }

  // The value at a ranking position, or 0 for a position past the field.
  auto at = [&](Best k, int pos) { return pos <= n ? b.AtPosition(k, pos) : 0; };
  auto rank = [&](Best k, int h) { return b.Rank(k)[h]; };
  auto strong = [&](int h, int powerRank) {
    return b.V(Best::Power)[h] > 500 && rank(Best::Power, h) <= powerRank && b.V(Best::CardClosing)[h] > 500 &&
           rank(Best::CardClosing, h) <= 3 && b.V(Best::CardSpeed)[h] > 0 && rank(Best::CardSpeed, h) <= 3 &&
           rank(Best::BestSpeed, h) <= 3 && b.V(Best::SecondBestSpeed)[h] > 0;
  };
  auto topTwo = [&](int h) {
    return rank(Best::CardClosing, h) <= 2 && rank(Best::CardSpeed, h) <= 2 && rank(Best::BestSpeed, h) <= 2;
  };

  // The first pick's confidence.
  const int a = p.ranked[0] - 1;
  // Each confidence step needs the one before it. 80 needs the pick's r above the second other (n)
  // and above the third-best speed. 85 also needs top-two ranks and r above both m and the
  // second-best speed. 90 needs rank 1 on all three. standout[2], [1] and [0] record the margins
  // of the 80, 85 and 90 steps.
  if (p.markedCount >= 3 && strong(a, 1) && at(Best::CardClosing, 2) > 500) {
    const Standing s = StandingOf(card, b, runs, a, {a});
    if (s.r > s.n && s.n > 0 && at(Best::BestSpeed, 3) < s.r) {
      p.confidence = 80;
      p.standout[2] = Standout(s.r - s.n);
      if (topTwo(a) && s.r > s.m && at(Best::BestSpeed, 2) < s.r) {
        p.confidence = 85;
        p.standout[1] = Standout(s.r - s.m);
        if (rank(Best::CardClosing, a) == 1 && rank(Best::CardSpeed, a) == 1 && rank(Best::BestSpeed, a) == 1) {
          p.confidence = 90;
          p.standout[0] = Standout(s.r - s.m);
        }
      }
    }
    // Sets 70 whenever three or more runners are unrated or placedBodyWeightMin is 0, whatever
    // step was reached above.
    if (p.unratedCount >= 3 || card.runners[a].placedBodyWeightMin == 0) p.confidence = 70;
  }

  // The second pick's standouts.
  if (p.standout[1] > 0 && p.markedCount >= 4) {
    // Only reached once the first pick's 85 step has set standout[1], since Standout of a positive
    // margin is at least 1.
    const int h = p.ranked[1] - 1;
    if (strong(h, 2)) {
      // Both picks are set aside, so m and n are the best of the rest.
      const Standing s = StandingOf(card, b, runs, h, {a, h});
      if (s.r > s.n && s.n > 0 && at(Best::BestSpeed, 3) < s.r) {
        p.standout[4] = Standout(s.r - s.n);
        if (topTwo(h) && s.r > s.m && at(Best::BestSpeed, 2) < s.r) p.standout[3] = Standout(s.r - s.m);
      }
    }
  }

  // The front-runner digit of the first pick.
  if (p.markedCount >= 2 && p.unratedCount <= 2) {
    const EngineRunner& r = card.runners[a];
    const bool front = !IsLate(r.style) && (IsFront(r.style) || IsFront(r.frontExperience)) &&
                       !IsLate(r.runs[0].style) && b.V(Best::CardSpeed)[a] > at(Best::CardSpeed, 2) &&
                       b.V(Best::BestSpeed)[a] > at(Best::BestSpeed, 2) &&
                       b.V(Best::SpeedFallback)[a] > at(Best::SpeedFallback, 2) && b.V(Best::CardSpeed)[a] > 0 &&
                       b.V(Best::BestSpeed)[a] > 0 && b.V(Best::CardClosing)[a] > 500;
    const TwoBest two = BestTwo(card, runs, a, [&](const EnginePastRun& run) {
      return run.surface == card.surface && run.distance >= card.distanceLow && run.distance <= card.distanceHigh;
    });
    // Uses the second-best run in the distanceLow to distanceHigh range when two or more runs
    // count, else the best one.
    const int v = two.count >= 2 ? two.second : two.best;
    if (front && at(Best::BestSpeed, 2) < v) {
      // Finds the first two past runs that have a place above 0, together with the fourth-corner
      // value of each.
      int p1 = 0, c1 = 0, p2 = 0, c2 = -1;
      for (const EnginePastRun& run : r.runs) {
        const int place = ReadNumber(run.arrival);
        if (place <= 0) continue;
        if (p1 == 0) {
          p1 = place;
          c1 = FourthCorner(run);
        } else {
          p2 = place;
          c2 = FourthCorner(run);
          break;
        }
      }
      // A run "held" when it finished no worse than its fourth-corner value, or when it won.
      const bool firstHeld = (p1 > 0 && p1 <= c1) || p1 == 1;
      if (firstHeld || (p2 > 0 && p2 <= c2) || p2 == 1) {
        // 6 to start with. Each lower digit needs every condition before it: 5 needs a card
        // closing value above the second; 4 needs the first placed run to have held; 3 needs both
        // early indices to be above 10 and above their second; 2 needs two counted runs.
        int digit = 6;
        if (b.V(Best::CardClosing)[a] > at(Best::CardClosing, 2)) {
          digit = 5;
          if (firstHeld) {
            digit = 4;
            const int ce = b.V(Best::CardEarly)[a], ef = b.V(Best::EarlyFallback)[a];
            if (ce > 10 && ce > at(Best::CardEarly, 2) && ef > 10 && ef > at(Best::EarlyFallback, 2)) {
              digit = 3;
              if (two.count >= 2) digit = 2;
            }
          }
        }
        p.flags[1] = digit;
      }
    }
  }

  // flags[2] is set when both top picks have a card closing value above 500 and a positive card
  // speed.
  if (p.markedCount >= 2) {
    const int h1 = p.ranked[0] - 1, h2 = p.ranked[1] - 1;
    if (b.V(Best::CardClosing)[h1] > 500 && b.V(Best::CardSpeed)[h1] > 0 && b.V(Best::CardClosing)[h2] > 500 &&
        b.V(Best::CardSpeed)[h2] > 0)
      p.flags[2] = 1;
  }
  return p;
}

// The blank is three characters: a space, a full-width blank and a space. The letter follows the
// confidence: 90 gives Ａ, 85 gives Ｂ, and 80 gives Ｃ. The letter is set in parentheses when a
// warning holds; otherwise 90 gives *Ａ* and the others +letter+.
std::string RaceConfidenceMark(const EngineCard& card, const BestIndices& b, const Prediction& p) {
  const std::string blank = " " + J("　") + " ";
  std::string mark = blank;
  if (p.markedCount < 3 || card.surface == J("障")) return blank;
  if (b.V(Best::BestRunNumber)[p.ranked[0] - 1] <= 0 || b.V(Best::BestRunNumber)[p.ranked[1] - 1] <= 0) return blank;
  const int c0 = p.confidence;
  const int c = ApplyPredictionWarnings(card, p, 1, c0);
  if (c0 >= 80) {
    const char* letter = c0 >= 90 ? "Ａ" : c0 >= 85 ? "Ｂ" : "Ｃ";
    if (c == 70) mark = "(" + J(letter) + ")";
    else mark = c0 >= 90 ? "*" + J("Ａ") + "*" : "+" + J(letter) + "+";
  }
  // The values 72 and 71 are below 80, so only the weight and rest warnings of the first or second
  // pick can count here.
  auto warned = [&](int confidence) {
    return ApplyPredictionWarnings(card, p, 1, confidence) == 70 ||
           ApplyPredictionWarnings(card, p, 2, confidence) == 70;
  };
  // Replaces any letter mark when flags[0] is 1 and the confidence is 80 or less.
  if (p.flags[0] == 1 && c0 <= 80) mark = warned(72) ? "(" + J("Ｗ") + ")" : "+" + J("Ｗ") + "+";
  // Skipped when the mark already holds Ａ, as in "(Ａ)". The favourite, whose popularity is "１", is
  // looked for among the marked picks first and then across the field. When there is no favourite,
  // or it has no mark, a blank mark or 注, the mark becomes 穴.
  if (card.oddsLoaded && p.flags[2] == 1 && mark.find(J("Ａ")) == std::string::npos) {
    int favourite = -1;
    for (int pos = 0; pos < p.markedCount && favourite < 0; ++pos) {
      if (card.runners[p.ranked[pos] - 1].popularity == J("１")) favourite = p.ranked[pos] - 1;
    }
    for (int h = 0; h < card.runnerCount && favourite < 0; ++h) {
      if (card.runners[h].popularity == J("１")) favourite = h;
    }
    const std::string favouriteMark = favourite >= 0 ? p.marks[favourite] : std::string();
    if (favouriteMark.empty() || favouriteMark == J("　") || favouriteMark == J("注"))
      mark = warned(71) ? "(" + J("穴") + ")" : "*" + J("穴") + "*";
  }
  return mark;
}

}  // namespace zk
