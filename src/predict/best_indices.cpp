/*
 * Turns each runner's five per-run closing, speed and early indices into card-level figures.
 * PairScan picks the best qualifying run and a second one for each kind, the averages combine
 * them, and a power figure is built from the ranks of two narrower scans. ComputeBestIndices works
 * in a fixed order: first every value, then ranks through RankValues, with scratched runners last,
 * and last the orders through OrderByRank, each with its own list of tie-break keys. The Scan
 * results are kept until the end because they also pick the run behind each runner's best figure.
 */
#include "predict/best_indices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/text/cp932.h"
#include "predict/engine_numbers.h"

namespace zk {

namespace {

// One kind's scan of a runner's five runs.
struct Scan {
  // Both stay 0 until a run counts; for closing scans PairScan turns an empty best into 500.
  int best = 0, second = 0;
  // 0 when no run counted; the second pass skips this run, so an equal value at another run can
  // still be the second.
  int firstRun = 0;     // run (1..5) that first gave the best
  int recordedRun = 0;  // run behind the best after the tie moves
};

using RunTest = std::function<bool(int t)>;  // t 0-based

// The pair scan. counts(t): the run counts for the best (its value must also beat 0 / differ
// from the empty value, which the caller folds in); forSecond(t): it counts for the second;
// tieKey, when set, moves the recorded run to a later run of equal value with a greater key.
Scan PairScan(const std::array<int, kPastRuns>& v, const RunTest& counts, const RunTest& forSecond,
              const std::array<int, kPastRuns>* tieKey, bool closing, bool withSecond = true) {
  // Every field starts at 0, so a value must be above 0 to become the best.
  Scan s;
  for (int t = 0; t < kPastRuns; ++t) {
    if (!counts(t)) continue;
    // Strict comparison: of equal values the earliest run keeps firstRun. Runs 1 and 3 at 620 with
    // tie keys 40 and 55 give firstRun 1 and recordedRun 3.
    if (v[t] > s.best) {
      s.best = v[t];
      s.firstRun = s.recordedRun = t + 1;
    } else if (tieKey && s.recordedRun > 0 && v[t] == s.best && (*tieKey)[t] > (*tieKey)[s.recordedRun - 1]) {
      s.recordedRun = t + 1;
    }
  }
  // The value meaning "no figure": 500 for closing, 0 for the other kinds.
  const int empty = closing ? 500 : 0;
  if (withSecond) {
    for (int t = 0; t < kPastRuns; ++t) {
      if (t + 1 == s.firstRun || !forSecond(t)) continue;
      // A second still equal to the empty value is replaced by any later run, even a lower one.
      // For example, a fading closing run sets 500, and a later 480 then replaces it.
      if (v[t] > s.second || s.second == empty) s.second = v[t];
    }
  }
  // When no closing run counted, the best reads 500 (none).
  if (closing && s.best == 0) s.best = 500;
  // With no second, the second copies the best, so an average of the two equals the best alone.
  if (s.second == 0) s.second = s.best;
  return s;
}

// 500 (none) passes through unchanged; otherwise the half is rounded up, so 601 and 604 give 603.
int ClosingAverage(int best, int second) {
  if (best == 500) return 500;
  const int a = (best + second + 1) / 2;
  // An average landing on 500 becomes 501 so it cannot read as none; for example, 501 and 498 give
  // 500, then 501.
  return a == 500 ? 501 : a;
}

// 1 + the position of the first equal value in the list sorted descending.
RunnerValues PlainRanks(const RunnerValues& values, int n) {
  // Only the first n runners are ranked. Equal values share the rank of their first position: 7,
  // 9, 9, 3 sort to 9, 9, 7, 3 and rank 3, 1, 1, 4.
  std::vector<int> sorted(values.begin(), values.begin() + n);
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  RunnerValues ranks{};
  for (int i = 0; i < n; ++i) {
    ranks[i] = 1 + static_cast<int>(std::find(sorted.begin(), sorted.end(), values[i]) - sorted.begin());
  }
  return ranks;
}

}  // namespace

// Rounds halves up for non-negative sums: 71 and 72 give 71.5 + 0.5, which is 72.
int SpeedAverage(int best, int second) { return static_cast<int>(std::trunc((best + second) / 2.0 + 0.5)); }

RunnerValues RankValues(const RunnerValues& values, const std::array<int, kEngineRunners>& scratch, int n) {
  RunnerValues listed{};
  // A scratched runner still takes a place in the sorted list, as a 0.
  for (int i = 0; i < n; ++i) listed[i] = scratch[i] != 0 ? 0 : values[i];
  const RunnerValues plain = PlainRanks(listed, n);
  RunnerValues ranks{};
  // Scratched runners are forced to rank n, whatever their place in the list.
  for (int i = 0; i < n; ++i) ranks[i] = scratch[i] != 0 ? n : plain[i];
  return ranks;
}

RunnerValues OrderByRank(const RunnerValues& ranks, int n, std::initializer_list<const RunnerValues*> keys) {
  std::vector<int> runners(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) runners[i] = i;
  // Lower rank first. Within a rank, the first key that differs decides, with the higher value
  // first. A full tie returns false, so stable_sort keeps horse-number order.
  auto before = [&](int a, int b) {
    if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
    for (const RunnerValues* key : keys) {
      if ((*key)[a] != (*key)[b]) return (*key)[a] > (*key)[b];
    }
    return false;
  };
  std::stable_sort(runners.begin(), runners.end(), before);
  RunnerValues order{};
  // Positions hold 1-based horse numbers.
  for (int p = 0; p < n; ++p) order[p] = runners[p] + 1;
  return order;
}

BestIndices ComputeBestIndices(const EngineCard& card, const RunIndices& runs) {
  BestIndices b;
  const int n = card.runnerCount;
  // The scratch codes are copied once and used by every RankValues call.
  std::array<int, kEngineRunners> scratch{};
  for (int i = 0; i < n; ++i) scratch[i] = card.runners[i].scratch;

  // The scans are kept per runner for the power and best-run passes after this loop.
  std::array<Scan, kEngineRunners> windowedClosing{}, allClosing{}, windowedSpeed{}, allSpeed{}, powerClosing{},
      powerSpeed{};
  for (int i = 0; i < n; ++i) {
    const EngineRunner& r = card.runners[i];
    const auto& closing = runs.closing[i];
    const auto& speed = runs.speed[i];
    const auto& early = runs.early[i];
    auto run = [&](int t) -> const EnginePastRun& { return r.runs[t]; };
    auto S = [&](int t) { return run(t).surface == card.surface; };
    auto W = [&](int t) { return run(t).distance >= card.windowLow && run(t).distance <= card.windowHigh; };
    auto B = [&](int t) { return run(t).distance >= card.distanceLow && run(t).distance <= card.distanceHigh; };
    auto D = [&](int t) { return !run(t).disregarded; };
    auto A = [&](int t) { return runs.marks[i][t] == J("Ａ"); };
    // Only a run with no closing figure (500) counts as fading, and only when the runner's best is
    // above 500. It then fades when the arrival is 10 or more, or 6 to 9 and greater than the
    // number read from corners bytes 6 and 7.
    auto fading = [&](int t, int bestOfKind) {
      if (closing[t] != 500 || bestOfKind <= 500) return false;
      const int p = ReadNumber(run(t).arrival);
      const int c4 = ReadNumber(run(t).corners.size() >= 8 ? std::string_view(run(t).corners).substr(6, 2)
                                                            : std::string_view());
      return p >= 10 || (p >= 6 && p <= 9 && p > c4);
    };

    // Windowed closing: the best first, then the second with the fading runs.
    Scan wc = PairScan(
        closing, [&](int t) { return S(t) && W(t) && D(t) && closing[t] != 500; }, [](int) { return false; }, &speed,
        true, false);
    // The first pass finds only the best, which sets the threshold of the fading test for the
    // second pass.
    const int wcBest = wc.best == 0 ? 500 : wc.best;
    // Same best, with speed breaking ties; the second may also come from a fading windowed run.
    wc = PairScan(
        closing, [&](int t) { return S(t) && W(t) && D(t) && closing[t] != 500; },
        [&](int t) { return S(t) && W(t) && D(t) && (closing[t] != 500 || fading(t, wcBest)); }, &speed, true);
    windowedClosing[i] = wc;

    // All runs count for the best, disregarded ones included; the second pass does require the run
    // not to be disregarded.
    Scan ac = PairScan(closing, [&](int t) { return closing[t] != 500; }, [](int) { return false; }, nullptr, true,
                       false);
    const int acBest = ac.best == 0 ? 500 : ac.best;
    ac = PairScan(
        closing, [&](int t) { return closing[t] != 500; },
        [&](int t) { return D(t) && (closing[t] != 500 || fading(t, acBest)); }, nullptr, true);
    allClosing[i] = ac;

    b.V(Best::ClosingBest)[i] = wc.best;
    b.V(Best::ClosingSecond)[i] = wc.second;
    b.V(Best::AllClosingBest)[i] = ac.best;
    b.V(Best::AllClosingSecond)[i] = ac.second;
    // The last run counts only when it meets the same surface, window and disregard tests;
    // otherwise it reads 500.
    b.V(Best::LastRunClosing)[i] = S(0) && W(0) && D(0) ? closing[0] : 500;
    b.V(Best::HeadToHead)[i] = ClosingAverage(ac.best, ac.second);
    b.V(Best::CardClosing)[i] = ClosingAverage(wc.best, wc.second);

    // The best needs a speed above 0, but the second takes any windowed run; closing breaks ties.
    const Scan ws = PairScan(
        speed, [&](int t) { return S(t) && W(t) && D(t) && speed[t] != 0; },
        [&](int t) { return S(t) && W(t) && D(t); }, &closing, false);
    windowedSpeed[i] = ws;
    b.V(Best::BestSpeed)[i] = ws.best;
    b.V(Best::SecondBestSpeed)[i] = ws.second;
    b.V(Best::CardSpeed)[i] = SpeedAverage(ws.best, ws.second);
    // Unlike the closing figure, the last run's speed needs no distance window.
    b.V(Best::LastRunSpeed)[i] = S(0) && D(0) ? speed[0] : 0;

    const Scan as = PairScan(
        speed, [&](int t) { return D(t) && speed[t] != 0; }, [&](int t) { return D(t) && speed[t] != 0; }, nullptr,
        false);
    allSpeed[i] = as;
    b.V(Best::SpeedFallback)[i] = SpeedAverage(as.best, as.second);

    // Early figures use the surface and disregard tests but no distance window; EarlyFallback
    // below uses no test at all.
    const Scan es = PairScan(
        early, [&](int t) { return S(t) && D(t) && early[t] != 0; },
        [&](int t) { return S(t) && D(t) && early[t] != 0; }, nullptr, false);
    b.V(Best::CardEarly)[i] = SpeedAverage(es.best, es.second);
    b.V(Best::BestEarly)[i] = es.best;
    const Scan ef = PairScan(
        early, [&](int t) { return early[t] != 0; }, [&](int t) { return early[t] != 0; }, nullptr, false);
    b.V(Best::EarlyFallback)[i] = SpeedAverage(ef.best, ef.second);

    // Power scans have no second: runs on the surface, in the distance range, with mark J("Ａ"),
    // not disregarded and with a figure above the empty value. With no such run, closing stays 500
    // and speed stays 0.
    powerClosing[i] = PairScan(
        closing, [&](int t) { return S(t) && B(t) && A(t) && D(t) && closing[t] > 500; }, nullptr, &speed, true,
        false);
    powerSpeed[i] = PairScan(
        speed, [&](int t) { return S(t) && B(t) && A(t) && D(t) && speed[t] > 0; }, nullptr, &closing, false,
        false);
    b.V(Best::PowerClosingBest)[i] = powerClosing[i].best;
    b.V(Best::PowerSpeedBest)[i] = powerSpeed[i].best;
  }

  // The seconds, the power parts and the best-run fields get no rank; Power is ranked after it is
  // computed.
  for (Best k : {Best::ClosingBest, Best::AllClosingBest, Best::LastRunClosing, Best::HeadToHead, Best::CardClosing,
                 Best::CardSpeed, Best::LastRunSpeed, Best::BestSpeed, Best::SecondBestSpeed, Best::SpeedFallback,
                 Best::CardEarly, Best::BestEarly, Best::EarlyFallback}) {
    b.Rank(k) = RankValues(b.V(k), scratch, n);
  }
  RunnerValues allSpeedBest{};
  // Used only to choose the best run when a runner has no power figure and no windowed runs.
  for (int i = 0; i < n; ++i) allSpeedBest[i] = allSpeed[i].best;
  const RunnerValues allSpeedBestRank = RankValues(allSpeedBest, scratch, n);

  // Power index from the ranks of its two components.
  RunnerValues closingComponent{}, speedComponent{};
  for (int i = 0; i < n; ++i) {
    const int pc = powerClosing[i].best, ps = powerSpeed[i].best;
    // A missing power part falls back to the card average, so the runner still gets a component
    // rank; speed is taken times 10.
    closingComponent[i] = pc == 500 ? b.V(Best::CardClosing)[i] : pc;
    speedComponent[i] = ps == 0 ? b.V(Best::CardSpeed)[i] : 10 * ps;
  }
  const RunnerValues closingComponentRank = PlainRanks(closingComponent, n);
  const RunnerValues speedComponentRank = PlainRanks(speedComponent, n);
  for (int i = 0; i < n; ++i) {
    const int pc = powerClosing[i].best, ps = powerSpeed[i].best;
    // With neither power part the runner has no power figure (500).
    if (pc == 500 && ps == 0) {
      b.V(Best::Power)[i] = 500;
    } else {
      // A missing part ranks last (n). With n 12, cr 1 and sr 2, power is 24 + 501 - 3 = 522; the
      // lowest possible is 501, never 500.
      const int cr = pc == 500 ? n : closingComponentRank[i];
      const int sr = ps == 0 ? n : speedComponentRank[i];
      b.V(Best::Power)[i] = 2 * n + 501 - cr - sr;
    }

    // The windowed and power scans give the run moved by ties; the all-runs scans give the run
    // that first gave the best.
    const int a = windowedClosing[i].recordedRun, bb = windowedSpeed[i].recordedRun;
    const int c = allClosing[i].firstRun, d = allSpeed[i].firstRun;
    const int e = powerClosing[i].recordedRun, f = powerSpeed[i].recordedRun;
    int best = 0;
    // In each branch a kind with no run gives way to the other. When both have a run, the kind
    // with the better (lower) rank wins, and a tie picks the speed run.
    if (b.V(Best::Power)[i] == 500 && a == 0 && bb == 0) {
      if (c > 0 && d == 0) best = c;
      else if (d > 0 && c == 0) best = d;
      else best = allSpeedBestRank[i] > b.Rank(Best::AllClosingBest)[i] ? c : d;
    } else if (b.V(Best::Power)[i] == 500) {
      if (bb == 0) best = a;
      else if (a == 0) best = bb;
      else best = b.Rank(Best::BestSpeed)[i] > b.Rank(Best::ClosingBest)[i] ? a : bb;
    } else {
      // Power is not 500, so at least one power scan found a run, and e or f is non-zero.
      if (f == 0) best = e;
      else if (e == 0) best = f;
      else best = speedComponentRank[i] > closingComponentRank[i] ? e : f;
    }
    b.V(Best::BestRunNumber)[i] = best;
    // 0 when no run was chosen.
    b.V(Best::BestRunBodyWeight)[i] = best > 0 ? ReadNumber(card.runners[i].runs[best - 1].bodyWeight) : 0;
  }
  b.Rank(Best::Power) = RankValues(b.V(Best::Power), scratch, n);
  for (int i = 0; i < n; ++i) {
    // Runners with no power figure rank last, like scratched ones.
    if (b.V(Best::Power)[i] == 500) b.Rank(Best::Power)[i] = n;
  }

  // The keys point into b.values, which outlive every OrderByRank call below.
  auto v = [&](Best k) { return &b.V(k); };
  auto order = [&](Best k, std::initializer_list<const RunnerValues*> keys) {
    b.Order(k) = OrderByRank(b.Rank(k), n, keys);
  };
  const auto cs = v(Best::CardSpeed), bs = v(Best::BestSpeed), ss = v(Best::SecondBestSpeed),
             ls = v(Best::LastRunSpeed), pw = v(Best::Power), cc = v(Best::CardClosing), cb = v(Best::ClosingBest),
             lc = v(Best::LastRunClosing), sf = v(Best::SpeedFallback), hh = v(Best::HeadToHead),
             ce = v(Best::CardEarly), be = v(Best::BestEarly);
  // The keys are the other figures, tried in turn to break rank ties; an order never uses its own
  // value as a key.
  order(Best::CardSpeed, {bs, ss, ls, pw, cc, cb, lc, sf, hh});
  order(Best::LastRunSpeed, {cs, bs, ss, pw, cc, cb, lc, sf, hh});
  order(Best::BestSpeed, {cs, ss, ls, pw, cc, cb, lc, sf, hh});
  order(Best::SecondBestSpeed, {cs, bs, ls, pw, cc, cb, lc, sf, hh});
  order(Best::SpeedFallback, {hh, cs, bs, ss, ls, pw, cc, cb, lc});
  order(Best::CardEarly, {be, cs, bs, ss, ls, pw, cc, cb, lc, sf, hh});
  order(Best::BestEarly, {ce, cs, bs, ss, ls, pw, cc, cb, lc, sf, hh});
  order(Best::EarlyFallback, {sf, hh, ce, be, cs, bs, ss, ls, pw, cc, cb, lc});
  order(Best::HeadToHead, {pw, cc, cs, bs, ls, cb, lc, sf});
  order(Best::CardClosing, {pw, cs, bs, ls, cb, lc, sf, hh});
  order(Best::Power, {cs, cc, bs, ls, cb, lc, ce, sf, hh});
  order(Best::ClosingBest, {pw, cc, cs, bs, ls, lc, ce, sf, hh});
  order(Best::LastRunClosing, {pw, cc, cs, bs, ls, cb, ce, sf, hh});
  return b;
}

}  // namespace zk
