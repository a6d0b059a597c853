/*
 * Builds a race's betting market from its runners' chances. MakeCombos lists every combination of
 * horse numbers 1..18 and brackets 1..8 once, and the index functions turn a combination back into
 * its position in those lists, so both must keep the same order. BuildMarket normalises the
 * starters' chances, derives Harville chances of exactas and trifectas, and sums them into the
 * other bet types. It then fills each pool with noisy votes and lets FinishPool set totals, odds
 * and popularity. For a run race it finds the winning combinations with OrderedWins and pays each
 * pool from its net after takeout.
 */
#include "market.h"

#include <algorithm>
#include <cmath>

namespace zk::gen {

namespace {

// Place bettors back the runners most likely to place beyond their chances: each runner's share of
// the place money follows its chance of a place raised to this power, so that short-priced
// runners return less on a place bet than longer ones, as they do on a win bet.
constexpr double kPlaceFavouriteBias = 1.3;

// Sizes: 36 bracket pairs (a ≤ b, so same-bracket pairs exist), 153 pairs, 306 ordered pairs, 816
// triples and 4896 ordered triples, each in lexicographic order.
Combos MakeCombos() {
  Combos c;
  for (int a = 1; a <= 8; ++a) {
    for (int b = a; b <= 8; ++b) c.bracketPairs.push_back({a, b});
  }
  for (int a = 1; a <= 18; ++a) {
    for (int b = a + 1; b <= 18; ++b) c.pairs.push_back({a, b});
  }
  for (int a = 1; a <= 18; ++a) {
    for (int b = 1; b <= 18; ++b) {
      if (a != b) c.ordered.push_back({a, b});
    }
  }
  for (int a = 1; a <= 18; ++a) {
    for (int b = a + 1; b <= 18; ++b) {
      for (int k = b + 1; k <= 18; ++k) c.triples.push_back({a, b, k});
    }
  }
  for (int a = 1; a <= 18; ++a) {
    for (int b = 1; b <= 18; ++b) {
      if (b == a) continue;
      for (int k = 1; k <= 18; ++k) {
        if (k != a && k != b) c.orderedTriples.push_back({a, b, k});
      }
    }
  }
  return c;
}

// Final odds in tenths from the pool and the combination's votes; payouts are the odds
// times ten yen, rounded down, never below 100 yen.
int OddsOf(std::int64_t net, std::int64_t votes) {
  // Zero votes give odds 0, which marks an unsold combination; a net of 800 over 100 votes gives
  // 80, that is 8.0, and the floor of 10 keeps odds at 1.0 or more.
  if (votes <= 0) return 0;
  std::int64_t o = net * 10 / votes;
  return static_cast<int>(std::clamp<std::int64_t>(o, 10, 99999999));
}

std::int64_t Net(const Pool& p) { return p.total * (1000 - p.takeoutPerMille) / 1000; }

// Popularity is one plus the count of combinations with strictly more votes, so ties share a rank:
// votes {50, 80, 80, 0} give {3, 1, 1, 0}; unbacked combinations keep 0.
void Rank(Pool& p) {
  std::vector<std::int64_t> sorted;
  for (auto v : p.votes) {
    if (v > 0) sorted.push_back(v);
  }
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  p.popularity.assign(p.votes.size(), 0);
  for (std::size_t i = 0; i < p.votes.size(); ++i) {
    if (p.votes[i] <= 0) continue;
    auto it = std::upper_bound(sorted.begin(), sorted.end(), p.votes[i], std::greater<>());
    // Number of combinations with strictly more votes.
    auto first = std::lower_bound(sorted.begin(), sorted.end(), p.votes[i], std::greater<>());
    (void)it;
    p.popularity[i] = static_cast<int>(first - sorted.begin()) + 1;
  }
}

// The takeout is stored before Net reads it, and the total is summed from the votes, so they must
// be final before this call.
void FinishPool(Pool& p, int takeout) {
  p.takeoutPerMille = takeout;
  p.total = 0;
  for (auto v : p.votes) p.total += v;
  std::int64_t net = Net(p);
  p.odds10.assign(p.votes.size(), 0);
  for (std::size_t i = 0; i < p.votes.size(); ++i) p.odds10[i] = OddsOf(net, p.votes[i]);
  Rank(p);
}

// Any positive chance gets at least one vote through the added max(1, pool·2e-6): a pool of
// 250000, chance 0.1 and a noise draw of 0 give 25000 + 1 = 25001. A zero chance gets none.
std::int64_t Votes(Rng& rng, double pool, double prob, double noise) {
  if (prob <= 0) return 0;
  double v = pool * prob * std::exp(rng.Normal(0, noise)) + std::max(1.0, pool * 2e-6);
  return static_cast<std::int64_t>(std::llround(v));
}

// The net is split among share winning combinations, rounded down to 10 yen, at least 100: a net
// of 800000, one winner and 20000 votes give 400 · 10 = 4000 yen.
std::int64_t PayOf(std::int64_t net, std::int64_t share, std::int64_t votes) {
  if (votes <= 0) return 0;
  std::int64_t y = net * 10 / (share * votes) * 10;
  return std::max<std::int64_t>(y, 100);
}

}  // namespace

const Combos& AllCombos() {
  static const Combos c = MakeCombos();
  return c;
}

// For a < b, row h holds 18 − h pairs, so (2, 5) follows the 17 pairs of row 1 at index 17 + 2 =
// 19.
int PairIndex(int a, int b) {
  int k = 0;
  for (int h = 1; h < a; ++h) k += 18 - h;
  return k + (b - a - 1);
}
// Each first horse owns 17 entries and the second skips the first: (3, 1) is 34, (3, 4) is 34 + 3
// − 1 = 36.
int OrderedIndex(int a, int b) { return 17 * (a - 1) + b - 1 - (a < b ? 1 : 0); }
int TripleIndex(int a, int b, int c) {
  // Lexicographic rank among a < b < c of 1..18.
  int k = 0;
  // Triples starting with x number (18 − x)(17 − x) / 2: (1, 3, 4) follows the 16 triples (1, 2,
  // c) at index 16.
  for (int x = 1; x < a; ++x) k += (18 - x) * (17 - x) / 2;
  for (int y = a + 1; y < b; ++y) k += 18 - y;
  return k + (c - b - 1);
}
// 272 = 17 · 16 entries per first horse, 16 per second; the subtractions skip used numbers, so (2,
// 1, 3) is 272.
int OrderedTripleIndex(int a, int b, int c) {
  return 272 * (a - 1) + 16 * (b - 1) - 16 * (a < b ? 1 : 0) + (c - 1) - (a < c ? 1 : 0) - (b < c ? 1 : 0);
}
// For w1 ≤ w2, row h holds 9 − h pairs, so (2, 2) is index 8.
int BracketPairIndex(int w1, int w2) {
  int k = 0;
  for (int h = 1; h < w1; ++h) k += 9 - h;
  return k + (w2 - w1);
}

int BracketOf(int number, int n) {
  if (n <= 8) return number;
  // Brackets 1..8 hold one horse each up to 16 − n (n ≤ 16), the rest two; above 16 the
  // last brackets hold three.
  int base = n / 8, extra = n % 8;  // extra brackets at the end hold base + 1
  int small = 8 - extra;
  if (number <= small * base) return (number - 1) / base + 1;
  return small + (number - small * base - 1) / (base + 1) + 1;
}

int Race::StartersCount() const {
  int n = 0;
  for (const auto& r : runners) n += r.Starts() ? 1 : 0;
  return n;
}

// Places are read from runners[number − 1], so runners must be in horse-number order. With A and B
// dead-heating first and C third, A–B and B–A win while A–C fails, since 3 exceeds 2.
bool OrderedWins(const Race& race, const int* numbers, int k) {
  auto placeOf = [&](int number) {
    const Runner& r = race.runners[static_cast<std::size_t>(number - 1)];
    return r.Finished() ? r.place : 0;
  };
  for (int j = 0; j < k; ++j) {
    int p = placeOf(numbers[j]);
    if (p <= 0 || p > j + 1) return false;
    for (const Runner& r : race.runners) {
      if (!r.Finished() || r.place <= 0 || r.place >= p) continue;
      bool earlier = false;
      for (int i = 0; i < j; ++i) earlier = earlier || numbers[i] == r.number;
      if (!earlier) return false;
    }
  }
  return true;
}

void BuildMarket(Race& race, double scale, Rng& rng) {
  const Combos& C = AllCombos();
  Market& m = race.market;
  m = Market{};
  const int n = static_cast<int>(race.runners.size());
  // Chances of the starters (by horse number); scratched runners have none.
  double q[19] = {};
  double sum = 0;
  int starters = 0;
  for (const auto& r : race.runners) {
    if (!r.Starts()) {
      m.refunded[r.number] = true;
      continue;
    }
    q[r.number] = std::max(1e-4, r.market);
    sum += q[r.number];
    ++starters;
  }
  for (double& x : q) x /= sum;
  // Brackets: refunds when a bracket lost every horse or a pair lost one.
  int inBracket[9] = {}, startingInBracket[9] = {};
  for (const auto& r : race.runners) {
    ++inBracket[r.bracket];
    if (r.Starts()) ++startingInBracket[r.bracket];
  }
  // A bracket with horses but no starter refunds its bets; one with fewer than two starters can no
  // longer give a same-bracket pair.
  for (int w = 1; w <= 8; ++w) {
    m.bracketRefund[w] = inBracket[w] > 0 && startingInBracket[w] == 0;
    m.sameBracketRefund[w] = inBracket[w] >= 2 && startingInBracket[w] < 2;
  }
  // Two places are paid with seven or fewer starters. sold is indexed like pays: win 0, place 1,
  // bracket 2, quinella 3, wide 4, exacta 6, trio 7, trifecta 8; brackets need nine or more
  // entries.
  m.placeCount = starters <= 7 ? 2 : 3;
  m.sold[0] = starters >= 2;
  m.sold[1] = starters >= 5;
  m.sold[2] = n >= 9 && starters >= 2;
  m.sold[3] = m.sold[6] = starters >= 2;
  m.sold[4] = m.sold[7] = m.sold[8] = starters >= 3;

  // Harville chances of every finishing order of the first three.
  std::vector<double> tri(C.orderedTriples.size(), 0.0), ex(C.ordered.size(), 0.0);
  // Harville: q = 0.5 and 0.2 give 0.5 · 0.2 / 0.5 = 0.2, and a third horse at 0.1 then 0.2 · 0.1
  // / 0.3 ≈ 0.067; the 1e-9 floor avoids dividing by zero.
  for (std::size_t i = 0; i < C.ordered.size(); ++i) {
    int a = C.ordered[i][0], b = C.ordered[i][1];
    if (q[a] > 0 && q[b] > 0) ex[i] = q[a] * q[b] / std::max(1e-9, 1 - q[a]);
  }
  for (std::size_t i = 0; i < C.orderedTriples.size(); ++i) {
    int a = C.orderedTriples[i][0], b = C.orderedTriples[i][1], c = C.orderedTriples[i][2];
    if (q[a] > 0 && q[b] > 0 && q[c] > 0) {
      tri[i] = ex[static_cast<std::size_t>(OrderedIndex(a, b))] * q[c] / std::max(1e-9, 1 - q[a] - q[b]);
    }
  }
  std::vector<double> quin(C.pairs.size(), 0.0), trio(C.triples.size(), 0.0), wide(C.pairs.size(), 0.0);
  for (std::size_t i = 0; i < C.pairs.size(); ++i) {
    int a = C.pairs[i][0], b = C.pairs[i][1];
    quin[i] = ex[static_cast<std::size_t>(OrderedIndex(a, b))] + ex[static_cast<std::size_t>(OrderedIndex(b, a))];
  }
  double place[19] = {};
  for (std::size_t i = 0; i < C.orderedTriples.size(); ++i) {
    if (tri[i] <= 0) continue;
    int h[3] = {C.orderedTriples[i][0], C.orderedTriples[i][1], C.orderedTriples[i][2]};
    int s[3] = {h[0], h[1], h[2]};
    std::sort(s, s + 3);
    trio[static_cast<std::size_t>(TripleIndex(s[0], s[1], s[2]))] += tri[i];
  }
  // Each trio adds to its three pairs and horses, so wide and three-place chances total 3 and
  // two-place chances from quinellas total 2; the pools divide by 3 and placeCount to get shares
  // summing to 1.
  for (std::size_t i = 0; i < C.triples.size(); ++i) {
    if (trio[i] <= 0) continue;
    int a = C.triples[i][0], b = C.triples[i][1], c = C.triples[i][2];
    wide[static_cast<std::size_t>(PairIndex(a, b))] += trio[i];
    wide[static_cast<std::size_t>(PairIndex(a, c))] += trio[i];
    wide[static_cast<std::size_t>(PairIndex(b, c))] += trio[i];
    if (m.placeCount == 3) {
      place[a] += trio[i];
      place[b] += trio[i];
      place[c] += trio[i];
    }
  }
  if (m.placeCount == 2) {
    for (std::size_t i = 0; i < C.pairs.size(); ++i) {
      place[C.pairs[i][0]] += quin[i];
      place[C.pairs[i][1]] += quin[i];
    }
  }
  {
    // The power shifts share to favourites while the rescale keeps the total: 0.8 and 0.2 become
    // about 0.86 and 0.14.
    double chances = 0, shares = 0;
    for (int h = 1; h <= 18; ++h) {
      chances += place[h];
      place[h] = place[h] > 0 ? std::pow(place[h], kPlaceFavouriteBias) : 0;
      shares += place[h];
    }
    for (double& p : place) p = shares > 0 ? p * chances / shares : 0;
  }
  std::vector<double> br(C.bracketPairs.size(), 0.0);
  // Two horses of one bracket feed the pair (w, w).
  for (std::size_t i = 0; i < C.pairs.size(); ++i) {
    if (quin[i] <= 0) continue;
    const Runner& ra = race.runners[static_cast<std::size_t>(C.pairs[i][0] - 1)];
    const Runner& rb = race.runners[static_cast<std::size_t>(C.pairs[i][1] - 1)];
    int w1 = std::min(ra.bracket, rb.bracket), w2 = std::max(ra.bracket, rb.bracket);
    br[static_cast<std::size_t>(BracketPairIndex(w1, w2))] += quin[i];
  }

  // Pools in votes of 100 yen: the win pool of an ordinary race is about 25 million yen.
  const double winPool = 250000 * scale;
  // The win pool follows the public's win shares closely; the other pools add their own
  // scatter around the chances derived from them.
  auto fill = [&](Pool& p, std::size_t size, double pool, auto chance, bool sold, int takeout) {
    // An unsold pool keeps zero votes but still goes through FinishPool, so its odds and
    // popularity are all 0.
    p.votes.assign(size, 0);
    const double noise = &p == &m.win ? 0.02 : 0.12;
    if (sold) {
      for (std::size_t i = 0; i < size; ++i) p.votes[i] = Votes(rng, pool, chance(i), noise);
    }
    FinishPool(p, takeout);
  };
  // Index i is horse i + 1; takeouts per mille are 200 for win and place, 225 for bracket,
  // quinella and wide, 250 for exacta and trio, 275 for trifecta.
  fill(m.win, 18, winPool, [&](std::size_t i) { return q[i + 1]; }, m.sold[0], 200);
  fill(m.place, 18, winPool * 1.2, [&](std::size_t i) { return place[i + 1] / m.placeCount; }, m.sold[1], 200);
  fill(m.bracket, C.bracketPairs.size(), winPool * 0.35, [&](std::size_t i) {
    int w1 = C.bracketPairs[i][0], w2 = C.bracketPairs[i][1];
    if (m.bracketRefund[w1] || m.bracketRefund[w2] || (w1 == w2 && m.sameBracketRefund[w1])) return 0.0;
    return br[i];
  }, m.sold[2], 225);
  fill(m.quinella, C.pairs.size(), winPool * 2.5, [&](std::size_t i) { return quin[i]; }, m.sold[3], 225);
  fill(m.wide, C.pairs.size(), winPool * 1.2, [&](std::size_t i) { return wide[i] / 3; }, m.sold[4], 225);
  fill(m.exacta, C.ordered.size(), winPool * 1.6, [&](std::size_t i) { return ex[i]; }, m.sold[6], 250);
  fill(m.trio, C.triples.size(), winPool * 3.5, [&](std::size_t i) { return trio[i]; }, m.sold[7], 250);
  fill(m.trifecta, C.orderedTriples.size(), winPool * 9.0, [&](std::size_t i) { return tri[i]; }, m.sold[8], 275);

  // Odds ranges of place and wide bets: the other placed horses the most and the least
  // backed ones.
  {
    Pool& p = m.place;
    const std::int64_t net = Net(p);
    const int k = m.placeCount;
    p.lower10.assign(18, 0);
    p.upper10.assign(18, 0);
    std::vector<std::int64_t> all;
    for (auto v : p.votes) {
      if (v > 0) all.push_back(v);
    }
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 18; ++i) {
      std::int64_t v = p.votes[static_cast<std::size_t>(i)];
      if (v <= 0) continue;
      // One copy of this horse's votes is removed; the k − 1 largest others give the lowest odds,
      // the k − 1 smallest the highest.
      std::vector<std::int64_t> others = all;
      others.erase(std::find(others.begin(), others.end(), v));
      std::int64_t big = 0, small = 0;
      for (int j = 0; j < k - 1 && j < static_cast<int>(others.size()); ++j) {
        small += others[static_cast<std::size_t>(j)];
        big += others[others.size() - 1 - static_cast<std::size_t>(j)];
      }
      // Odds 1.0 plus a share of what remains after all placed stakes, as in the place payouts:
      // net 800, v 100, k 3 and co-placers of 300 give 10 + 4000 / 300 = 23.
      auto odds = [&](std::int64_t rest) {
        std::int64_t rem = net - v - rest;
        return static_cast<int>(10 + std::max<std::int64_t>(0, rem * 10 / (k * v)));
      };
      p.lower10[static_cast<std::size_t>(i)] = std::min(9999, odds(big));
      p.upper10[static_cast<std::size_t>(i)] = std::min(9999, odds(small));
    }
  }
  {
    Pool& p = m.wide;
    const std::int64_t net = Net(p);
    p.lower10.assign(C.pairs.size(), 0);
    p.upper10.assign(C.pairs.size(), 0);
    for (std::size_t i = 0; i < C.pairs.size(); ++i) {
      std::int64_t v = p.votes[i];
      if (v <= 0) continue;
      int a = C.pairs[i][0], b = C.pairs[i][1];
      int lo = 0, hi = 0;
      bool any = false;
      // Each other starter c is tried as the third placed horse, whose pairs with a and b also
      // win; their stakes leave the remainder, split three ways. lo and hi stay 0 without a third
      // starter.
      for (int c = 1; c <= 18; ++c) {
        if (c == a || c == b || q[c] <= 0) continue;
        std::int64_t rem = net - v - p.votes[static_cast<std::size_t>(PairIndex(std::min(a, c), std::max(a, c)))] -
                           p.votes[static_cast<std::size_t>(PairIndex(std::min(b, c), std::max(b, c)))];
        int o = static_cast<int>(std::min<std::int64_t>(99999, 10 + std::max<std::int64_t>(0, rem * 10 / (3 * v))));
        if (!any || o < lo) lo = o;
        if (!any || o > hi) hi = o;
        any = true;
      }
      p.lower10[i] = lo;
      p.upper10[i] = hi;
    }
  }

  // Odds and ranges are set for every race; only a run race gets payouts.
  if (!race.run) return;

  // Payouts.
  auto payouts = [&](Pool& pool, const std::vector<int>& winners, auto numbersOf, std::vector<Payout>& out) {
    const std::int64_t net = Net(pool);
    for (int w : winners) {
      Payout pay;
      pay.numbers = numbersOf(w);
      pay.yen = PayOf(net, static_cast<std::int64_t>(winners.size()), pool.votes[static_cast<std::size_t>(w)]);
      pay.popularity = pool.popularity[static_cast<std::size_t>(w)];
      out.push_back(pay);
    }
  };
  // Runners in finishing order for the win and place lists.
  std::vector<const Runner*> byPlace;
  for (const auto& r : race.runners) {
    if (r.Finished() && r.place > 0) byPlace.push_back(&r);
  }
  // stable_sort keeps runner-list order within a dead heat.
  std::stable_sort(byPlace.begin(), byPlace.end(), [](const Runner* a, const Runner* b) { return a->place < b->place; });

  if (m.sold[0]) {
    std::vector<int> w;
    for (const Runner* r : byPlace) {
      // A dead heat for first gives several winners, each paid from a split net.
      if (r->place == 1) w.push_back(r->number - 1);
    }
    payouts(m.win, w, [](int i) { return std::vector<int>{i + 1}; }, m.pays[0]);
  }
  if (m.sold[1]) {
    std::vector<int> w;
    std::int64_t sumV = 0;
    for (const Runner* r : byPlace) {
      if (r->place <= m.placeCount) {
        w.push_back(r->number - 1);
        sumV += m.place.votes[static_cast<std::size_t>(r->number - 1)];
      }
    }
    const std::int64_t rem = Net(m.place) - sumV;
    for (int i : w) {
      Payout pay;
      pay.numbers = {i + 1};
      std::int64_t v = m.place.votes[static_cast<std::size_t>(i)];
      // Stake back plus an equal part of the remainder: net 800 with winners of 100, 200 and 100
      // votes leaves 400, so the first gets 100 + 13 · 10 = 230 yen.
      pay.yen = 100 + std::max<std::int64_t>(0, rem * 10 / (static_cast<std::int64_t>(w.size()) * v)) * 10;
      pay.popularity = m.place.popularity[static_cast<std::size_t>(i)];
      m.pays[1].push_back(pay);
    }
  }
  // Winning pairs and triples.
  std::vector<int> exW, quinW, trioW, trifW, wideW, brW;
  for (std::size_t i = 0; i < C.ordered.size(); ++i) {
    if (m.exacta.votes[i] > 0 && OrderedWins(race, C.ordered[i].data(), 2)) exW.push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < C.orderedTriples.size(); ++i) {
    if (m.trifecta.votes[i] > 0 && OrderedWins(race, C.orderedTriples[i].data(), 3)) trifW.push_back(static_cast<int>(i));
  }
  {
    // Quinella and bracket winners come from winning exactas, trio and wide winners from winning
    // trifectas, so OrderedWins rules dead heats for all; a winner also needs votes in its own
    // pool.
    std::vector<bool> q2(C.pairs.size()), t3(C.triples.size()), w2(C.pairs.size()), b2(C.bracketPairs.size());
    for (int i : exW) {
      int a = C.ordered[static_cast<std::size_t>(i)][0], b = C.ordered[static_cast<std::size_t>(i)][1];
      q2[static_cast<std::size_t>(PairIndex(std::min(a, b), std::max(a, b)))] = true;
      int w1 = race.runners[static_cast<std::size_t>(a - 1)].bracket, w2b = race.runners[static_cast<std::size_t>(b - 1)].bracket;
      b2[static_cast<std::size_t>(BracketPairIndex(std::min(w1, w2b), std::max(w1, w2b)))] = true;
    }
    for (int i : trifW) {
      const auto& t = C.orderedTriples[static_cast<std::size_t>(i)];
      int s[3] = {t[0], t[1], t[2]};
      std::sort(s, s + 3);
      t3[static_cast<std::size_t>(TripleIndex(s[0], s[1], s[2]))] = true;
      w2[static_cast<std::size_t>(PairIndex(s[0], s[1]))] = true;
      w2[static_cast<std::size_t>(PairIndex(s[0], s[2]))] = true;
      w2[static_cast<std::size_t>(PairIndex(s[1], s[2]))] = true;
    }
    for (std::size_t i = 0; i < q2.size(); ++i) {
      if (q2[i] && m.quinella.votes[i] > 0) quinW.push_back(static_cast<int>(i));
      if (w2[i] && m.wide.votes[i] > 0) wideW.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < t3.size(); ++i) {
      if (t3[i] && m.trio.votes[i] > 0) trioW.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < b2.size(); ++i) {
      if (b2[i] && m.bracket.votes[i] > 0) brW.push_back(static_cast<int>(i));
    }
  }
  auto pairNumbers = [&](int i) {
    return std::vector<int>{C.pairs[static_cast<std::size_t>(i)][0], C.pairs[static_cast<std::size_t>(i)][1]};
  };
  if (m.sold[2]) {
    payouts(m.bracket, brW, [&](int i) {
      return std::vector<int>{C.bracketPairs[static_cast<std::size_t>(i)][0], C.bracketPairs[static_cast<std::size_t>(i)][1]};
    }, m.pays[2]);
  }
  if (m.sold[3]) payouts(m.quinella, quinW, pairNumbers, m.pays[3]);
  if (m.sold[4]) {
    // Paid like place: every winning pair's stake comes back first.
    std::int64_t sumV = 0;
    for (int i : wideW) sumV += m.wide.votes[static_cast<std::size_t>(i)];
    const std::int64_t rem = Net(m.wide) - sumV;
    for (int i : wideW) {
      Payout pay;
      pay.numbers = pairNumbers(i);
      std::int64_t v = m.wide.votes[static_cast<std::size_t>(i)];
      pay.yen = 100 + std::max<std::int64_t>(0, rem * 10 / (static_cast<std::int64_t>(wideW.size()) * v)) * 10;
      pay.popularity = m.wide.popularity[static_cast<std::size_t>(i)];
      m.pays[4].push_back(pay);
    }
  }
  if (m.sold[6]) {
    payouts(m.exacta, exW, [&](int i) {
      return std::vector<int>{C.ordered[static_cast<std::size_t>(i)][0], C.ordered[static_cast<std::size_t>(i)][1]};
    }, m.pays[6]);
  }
  if (m.sold[7]) {
    payouts(m.trio, trioW, [&](int i) {
      const auto& t = C.triples[static_cast<std::size_t>(i)];
      return std::vector<int>{t[0], t[1], t[2]};
    }, m.pays[7]);
  }
  if (m.sold[8]) {
    payouts(m.trifecta, trifW, [&](int i) {
      const auto& t = C.orderedTriples[static_cast<std::size_t>(i)];
      return std::vector<int>{t[0], t[1], t[2]};
    }, m.pays[8]);
  }
}

}  // namespace zk::gen
