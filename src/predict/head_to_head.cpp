/*
 * Turns a race's pair tables into per-runner head-to-head ranks and scores, grades each past run
 * with a letter, and builds a month key for a past run. RankHeadToHeadWins counts, for each
 * runner, the opponents it beats more often than it loses to, and ranks those counts.
 * HeadToHeadScore weighs each comparison by the opponent's rank and keeps only the strongest
 * favourable and the strongest unfavourable weight. ComputeRunClosingIndex applies that score to
 * one past-run slot and pairs it with EvaluateRun's letter. The helpers in the anonymous namespace
 * supply the pace step, the field-size threshold and the inner-turf test.
 */
#include "predict/head_to_head.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/race_rules.h"
#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"

namespace zk {

RunnerValues RankHeadToHeadWins(const PairTable& pairs, int n) {
  std::vector<int> counts(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The comparison adds 1 for each opponent against whom wins exceed losses.
    for (int j = 0; j < n; ++j) counts[i] += pairs.wins[i][j] > pairs.losses[i][j];
  }
  std::vector<int> sorted = counts;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  RunnerValues ranks{};
  // Ties share the best rank, because a rank is the first position of the count in the descending
  // list: counts 5, 3, 3, 1 give ranks 1, 2, 2, 4.
  for (int i = 0; i < n; ++i)
    ranks[i] = 1 + static_cast<int>(std::find(sorted.begin(), sorted.end(), counts[i]) - sorted.begin());
  return ranks;
}

int HeadToHeadScore(const PairTable& pairs, int n, const RunnerValues& ranks, int i) {
  int favourable = 0, unfavourable = 0;
  for (int j = 0; j < n; ++j) {
    const int a = pairs.wins[i][j], b = pairs.losses[i][j];
    const int rj = ranks[j], ri = ranks[i];
    int fav = 0, unfav = 0;
    // Better-ranked opponents (smaller rank) give larger favourable weights: with n = 10, beating
    // a rank-2 opponent by 2 or more gives 4·(10 − 2 + 1) = 36. An even record with ri 3 and rj 5
    // gives 10 − 4 + 1 = 7.
    if (a - b >= 2) fav = 4 * (n - rj + 1);
    else if (a - b == 1) fav = 2 * (n - rj + 1);
    else if (a == b && a > 0) fav = n - (ri + rj) / 2 + 1;
    // Unfavourable weights grow with the opponent's rank: losing by 2 or more to the rank-2 runner
    // costs 4, but to the rank-9 runner it costs 18.
    if (b - a >= 2) unfav = 2 * rj;
    else if (b - a == 1) unfav = rj;
    // Only the maxima over all opponents count, not their sums.
    favourable = std::max(favourable, fav);
    unfavourable = std::max(unfavourable, unfav);
  }
  int score = 500 + favourable - unfavourable;
  // The +1 separates a favourable comparison cancelled out from no comparison at all: 500 + 7 − 7
  // gives 501, while a runner with nothing favourable stays 500 or below. Scores under 500 are
  // never raised.
  if ((score == 500 && favourable > 0) || score > 500) ++score;
  return score;
}

RunnerValues ComputeHeadToHeadScores(const PairTable& pairs, int n, const RunnerValues& winsRanks) {
  RunnerValues scores{};
  for (int i = 0; i < n; ++i) scores[i] = HeadToHeadScore(pairs, n, winsRanks, i);
  return scores;
}

namespace {

const std::string& SlowerPace(const std::string& pace) {
  // Each pace maps to the next slower one, and the slowest maps to itself; a pace that is not in
  // the table gives an empty string.
  static const char* const kSteps[][2] = {{"Ｈ", "速Ｍ"}, {"速Ｍ", "Ｍ"}, {"Ｍ", "遅Ｍ"},
                                           {"遅Ｍ", "Ｓ"}, {"Ｓ", "超Ｓ"}, {"超Ｓ", "超Ｓ"}};
  for (const auto& step : kSteps) {
    if (pace == J(step[0])) return J(step[1]);
  }
  static const std::string kNone;
  return kNone;
}

int FieldThreshold(int starters) {
  // Fields of 1–6, 7–10, 11–14 and 15–99 starters give 4, 5, 6 and 7; any other count is returned
  // unchanged.
  if (starters >= 1 && starters <= 6) return 4;
  if (starters >= 7 && starters <= 10) return 5;
  if (starters >= 11 && starters <= 14) return 6;
  if (starters >= 15 && starters <= 99) return 7;
  return starters;
}

bool IsInnerTurf(std::string_view track) {
  // True only for these six track codes.
  for (std::string_view code : {"11", "14", "15", "17", "20", "21"}) {
    if (track == code) return true;
  }
  return false;
}

}  // namespace

std::string EvaluateRun(const EngineCard& card, const EnginePastRun& run) {
  const std::string A = J("Ａ"), B = J("Ｂ"), C = J("Ｃ");
  const int p = ReadNumber(run.arrival);
  // Dropping the point turns a margin of "0.2" into 2 and "1.5" into 15, so m >= 2 is tested on
  // that scale.
  std::string marginDigits;
  for (char ch : run.margin) {
    if (ch != '.') marginDigits += ch;
  }
  const int m = ReadNumber(marginDigits);
  // Corner k is the two-character field at offset 2(k − 1); a shorter string gives 0. Corners
  // "03020101" give c3 = 1 and c4 = 1.
  auto corner = [&](int k) {
    return run.corners.size() >= 2u * k ? ReadNumber(std::string_view(run.corners).substr(2 * (k - 1), 2)) : 0;
  };
  const int c3 = corner(3), c4 = corner(4);
  const std::string& race = run.racePace;
  std::string own = run.ownPace;
  // Without a recorded own pace, a run that led at the third corner takes the race pace and any
  // other run takes the next slower pace.
  if (own.empty()) own = c3 == 1 ? race : SlowerPace(race);

  // Only wins, seconds, and thirds with the fastest last 600 can rate above Ｃ.
  if (!(p == 1 || p == 2 || (p == 3 && run.fastestLast600))) return C;
  // Course codes outside "01" to "10" (compared as strings) and the 障 surface cap the letter at Ｂ.
  if (run.courseCode < "01" || run.courseCode > "10" || run.surface == J("障")) return B;
  const int t = FieldThreshold(ReadNumber(run.fieldSize));
  const bool slow = race == J("超Ｓ") || race == J("Ｓ");
  std::string letter = C;
  const bool sharpWin = p == 1 && m >= 2 && run.fastestLast600 && c3 <= t - 1 && c4 <= t - 1;
  if (run.distance < 1300) {
    // Below 1300, Ａ needs a gain of 5 places from a corner to the finish, a lead from the front at
    // an Ｈ own pace, or a sharp win. An Ａ at 1100 or less, or with the lead at the third corner,
    // drops to Ｂ.
    if (race != J("Ｈ") && (c4 - p >= 3 || p == 1) && (c3 >= p + 5 || c4 >= p + 5)) letter = A;
    if (own == J("Ｈ") && p == 1 && c3 <= 3 && c4 <= 3) letter = A;
    if (sharpWin) letter = A;
    if (letter == A && run.distance <= 1100) letter = B;
    if (letter == A && c3 == 1) letter = B;
  } else {
    // From 1300 up, Ａ needs a gain of 4 places on a slow pace or 5 on 遅Ｍ. For example, p = 1 with
    // c3 = 6 on Ｓ qualifies.
    if ((c4 - p >= 3 || p == 1) &&
        ((slow && (c3 >= p + 4 || c4 >= p + 4)) || (race == J("遅Ｍ") && (c3 >= p + 5 || c4 >= p + 5))))
      letter = A;
    // An Ａ drops to Ｂ when the run was further back than the field threshold: at the third corner
    // in a long race without a slow pace, or at the fourth corner unless the pace was 超Ｓ.
    if (letter == A && ((run.distance >= 2200 && !slow && c3 > t) || (race != J("超Ｓ") && c4 > t))) letter = B;
    if (own == J("Ｈ") && (p == 1 || c4 == 1) && c3 <= 3 && c4 <= 3) letter = A;
    if (sharpWin) letter = A;
    if (letter == A && c3 == 1) letter = B;
  }
  // An Ａ survives only when the run matches today's race: distance in the card's range, same
  // surface, no 重 or 不 going on 芝 or ダ, class level above the race's minus 3, and more than 8
  // runners.
  if (letter == A) {
    const std::string_view k = card.kindCode;
    const std::uint8_t flag = k == "11" || k == "21" || k == "12" || k == "22" ? 1 : 0;
    const int raceLevel = ClassLevel(card.classText, card.kindCode, card.symbolCode, 1);
    const int runLevel = ClassLevel(run.classText, run.kindCode, run.symbolCode, flag);
    const bool flatGoing = run.surface == J("芝") || run.surface == J("ダ");
    const bool heavy = run.going == J("重") || run.going == J("不");
    const bool holds = run.distance >= card.distanceLow && run.distance <= card.distanceHigh &&
                       run.surface == card.surface && !(flatGoing && heavy) && runLevel > raceLevel - 3 &&
                       ReadNumber(run.fieldSize) > 8;
    if (!holds) letter = B;
  }
  return letter;
}

void ComputeRunClosingIndex(const EngineCard& card, int t, const PairTable& slotPairs, const RunnerValues& scoreRanks,
                            RunIndices& out) {
  // Fills slot t of every runner: slotPairs must hold that slot's comparisons and scoreRanks the
  // ranks of the head-to-head scores.
  for (int i = 0; i < card.runnerCount; ++i) {
    out.closing[i][t] = HeadToHeadScore(slotPairs, card.runnerCount, scoreRanks, i);
    out.marks[i][t] = EvaluateRun(card, card.runners[i].runs[t]);
  }
}

std::string PastRunMonthKey(const EnginePastRun& run, int shift) {
  // The initial is the course name's first two bytes; for three courses it is replaced depending
  // on whether the track is inner turf.
  std::string initial = run.courseName.substr(0, 2);
  const bool inner = IsInnerTurf(run.trackCode);
  if (initial == J("京") && inner) initial = J("都");
  else if (initial == J("新") && inner) initial = J("潟");
  else if (initial == J("阪") && !inner) initial = J("神");
  int year = ReadNumber(run.date.substr(0, 4));
  int month = ReadNumber(run.date.size() >= 6 ? run.date.substr(4, 2) : std::string());
  month += shift;
  // The month wraps into neighbouring years: month 1 with shift −2 becomes month 11 of the
  // previous year, and month 12 with shift 2 becomes month 2 of the next.
  while (month < 1) {
    month += 12;
    --year;
  }
  while (month > 12) {
    month -= 12;
    ++year;
  }
  char yyyymm[16];
  std::snprintf(yyyymm, sizeof yyyymm, "%04d%02d", year, month);
  // Key layout: initial, six-digit year and month, then the first two bytes of the surface and of
  // the going.
  return initial + yyyymm + run.surface.substr(0, 2) + run.going.substr(0, 2);
}

}  // namespace zk
