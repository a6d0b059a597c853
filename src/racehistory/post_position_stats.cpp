/*
 * Builds the course tab's post-position statistics from a list of already-read course races, in
 * one pass per call. ComputePostPositionStats walks the races once, keeping payout sums,
 * per-number place counts and StyleTally objects. It then turns them into fixed-width text lines
 * through Right, Percent, Average and FormatPostPositionLine. GoingPasses decides which races the
 * going filter keeps. Only the contrast tally ignores that filter.
 */
#include "racehistory/post_position_stats.h"

#include <cstdio>
#include <initializer_list>

#include "card/card_numbers.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

const char* const kStyleWords[5] = {"逃げ", "先行", "好位", "差し", "追込"};
const char* const kStyles[5] = {"逃", "先", "好", "差", "追"};

// Right-aligns value in width columns with snprintf; a value with more digits than width is
// printed whole, so the column just grows.
std::string Right(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, value);
  return text;
}

// Rounded half up as value + 0.5 truncated: count / total in per cent.
int Percent(int count, int total) { return static_cast<int>(count * 100.0 / total + 0.5); }

// Compares against the J-converted form of each option, so callers pass the literals as written
// and the race's strings are compared in converted form.
bool OneOf(const std::string& text, std::initializer_list<const char*> options) {
  for (const char* o : options) {
    if (text == J(o)) return true;
  }
  return false;
}

// The four style strings a race can contribute, in this order; empty ones are skipped by
// StyleTally::Add.
std::array<const std::string*, 4> StyleSlots(const CourseRace& e) {
  return {&e.winnerStyle, &e.secondWinnerStyle, &e.secondPlaceStyles[0], &e.secondPlaceStyles[1]};
}

// total counts every non-empty slot, even one that matches none of the five kStyles. So the five
// counts can sum to less than total, and rates built from them need not add up to 100.
struct StyleTally {
  std::array<int, 5> counts{};
  int total = 0;
  void Add(const CourseRace& e) {
    for (const std::string* s : StyleSlots(e)) {
      if (s->empty()) continue;
      ++total;
      for (int k = 0; k < 5; ++k) counts[k] += *s == J(kStyles[k]);
    }
  }
};

// Mean rounded half up, width 6, and 0 when nothing was counted: a sum of 1250 over 3 races gives
// 416.67 + 0.5, shown as "   417".
std::string Average(long long sum, int count) {
  return Right(count > 0 ? static_cast<long long>(static_cast<double>(sum) / count + 0.5) : 0, 6);
}

}  // namespace

// Filters 1 and 2 each accept two goings and reject an empty going. Filters 3 to 6 accept one
// going and also an empty one. Filter 0 and any value outside 1..6 accept every race.
bool GoingPasses(int goingFilter, const std::string& going) {
  switch (goingFilter) {
    case 1:
      return OneOf(going, {"良", "稍"});
    case 2:
      return OneOf(going, {"重", "不"});
    case 3:
      return going.empty() || going == J("良");
    case 4:
      return going.empty() || going == J("稍");
    case 5:
      return going.empty() || going == J("重");
    case 6:
      return going.empty() || going == J("不");
    default:
      return true;
  }
}

// The rates are cumulative over c[0..3]. For counts 2, 1, 0, 7 the total is 10, giving 単 20%, 連
// 30% and 複 30%. A total of 0 prints 0 rates instead of dividing by zero.
std::string FormatPostPositionLine(const std::array<int, 4>& c) {
  const int total = c[0] + c[1] + c[2] + c[3];
  auto rate = [&](int n) { return Right(total > 0 ? Percent(n, total) : 0, 3); };
  return Right(c[0], 3) + "." + Right(c[1], 3) + "." + Right(c[2], 3) + "." + Right(c[3], 4) + J("　単") + rate(c[0]) +
         J("% 連") + rate(c[0] + c[1]) + J("% 複") + rate(c[0] + c[1] + c[2]) + "%";
}

PostPositionStats ComputePostPositionStats(const std::vector<CourseRace>& races, int goingFilter) {
  PostPositionStats s;
  long long sums[3] = {0, 0, 0};
  int payoutCounts[3] = {0, 0, 0};
  StyleTally overall, contrast;
  std::array<StyleTally, 3> byPace;
  // With filter 0, 1, 3 or 4 the contrast block tallies heavy goings (重, 不); otherwise it tallies
  // the lighter ones (良, 稍).
  const bool lookAtHeavy = goingFilter == 0 || goingFilter == 1 || goingFilter == 3 || goingFilter == 4;
  for (const CourseRace& e : races) {
    if (e.place.empty()) continue;
    const int field = NumberOrZero(e.runners);
    // Fields over 18 runners still add their payouts but are left out of every count and style
    // tally. That keeps horse numbers inside the 1..18 rows.
    const bool counted = field <= 18;
    // The contrast tally runs before the going filter, so it reflects all races of the contrasting
    // going whatever filter is chosen.
    if (counted && OneOf(e.going, lookAtHeavy ? std::initializer_list<const char*>{"重", "不"}
                                              : std::initializer_list<const char*>{"良", "稍"})) {
      contrast.Add(e);
    }
    if (!GoingPasses(goingFilter, e.going)) continue;
    const int payouts[3] = {e.winPayout, e.quinellaPayout, e.placePayout};
    for (int k = 0; k < 3; ++k) {
      if (payouts[k] <= 0) continue;
      sums[k] += payouts[k];
      ++payoutCounts[k];
    }
    if (!counted) continue;
    const std::array<std::array<std::string, 2>, 3> places{e.firstNumbers, e.secondNumbers, e.thirdNumbers};
    for (int p = 0; p < 3; ++p) {
      for (const std::string& number : places[p]) {
        const int h = NumberOrZero(number);
        // Each place holds two number strings, so tied horses both count for that place; numbers
        // outside 1..18 are dropped.
        if (h >= 1 && h <= 18) ++s.counts[h][p];
      }
    }
    // Every number from 1 to the field size that appears in no place counts as 'others'. In a
    // 16-runner race with 3, 7 and 12 placed, the other 13 numbers each get one.
    for (int h = 1; h <= field; ++h) {
      bool placed = false;
      for (const auto& pair : places) placed = placed || NumberOrZero(pair[0]) == h || NumberOrZero(pair[1]) == h;
      if (!placed) ++s.counts[h][3];
    }
    overall.Add(e);
    if (OneOf(e.racePace, {"超Ｓ", "Ｓ"})) byPace[0].Add(e);
    if (OneOf(e.racePace, {"Ｍ", "遅Ｍ", "速Ｍ"})) byPace[1].Add(e);
    if (OneOf(e.racePace, {"Ｈ"})) byPace[2].Add(e);
  }
  for (int h = 1; h <= 18; ++h) {
    // Numbers 1 to 9 are written full-width and 10 to 18 half-width, e.g. "３番" but "12番".
    s.countLines[h] =
        (h < 10 ? ToFullWidth(std::to_string(h)) : std::to_string(h)) + J("番") + FormatPostPositionLine(s.counts[h]);
  }
  s.winAverage = J("平均単配当") + Average(sums[0], payoutCounts[0]) + J("円");
  s.quinellaAverage = J("平均連配当") + Average(sums[1], payoutCounts[1]) + J("円");
  s.placeAverage = J("平均複配当") + Average(sums[2], payoutCounts[2]) + J("円");
  for (int k = 0; k < 5; ++k) {
    // Block 0 shows counts with rates from FormatCountPercent over the overall total; blocks 1 to
    // 4 show bare counts right-aligned in 4.
    s.styleLines[0][k] = J(kStyleWords[k]) + FormatCountPercent(overall.counts[k], overall.total);
    for (int b = 0; b < 3; ++b) s.styleLines[b + 1][k] = J(kStyleWords[k]) + Right(byPace[b].counts[k], 4);
    s.styleLines[4][k] = J(kStyleWords[k]) + Right(contrast.counts[k], 4);
  }
  s.contrastHeading = lookAtHeavy ? J("重・不良時") : J("良・稍重時");
  return s;
}

}  // namespace zk
