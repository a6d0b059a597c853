#include "tools/gen/market.h"

#include <gtest/gtest.h>

namespace zk::gen {
namespace {

TEST(Combos, IndexFormulasFollowTheLexicographicTables) {
  const Combos& c = AllCombos();
  ASSERT_EQ(c.bracketPairs.size(), 36u);
  ASSERT_EQ(c.pairs.size(), 153u);
  ASSERT_EQ(c.ordered.size(), 306u);
  ASSERT_EQ(c.triples.size(), 816u);
  ASSERT_EQ(c.orderedTriples.size(), 4896u);
  for (std::size_t i = 0; i < c.bracketPairs.size(); ++i) EXPECT_EQ(BracketPairIndex(c.bracketPairs[i][0], c.bracketPairs[i][1]), static_cast<int>(i));
  for (std::size_t i = 0; i < c.pairs.size(); ++i) EXPECT_EQ(PairIndex(c.pairs[i][0], c.pairs[i][1]), static_cast<int>(i));
  for (std::size_t i = 0; i < c.ordered.size(); ++i) EXPECT_EQ(OrderedIndex(c.ordered[i][0], c.ordered[i][1]), static_cast<int>(i));
  for (std::size_t i = 0; i < c.triples.size(); ++i) {
    EXPECT_EQ(TripleIndex(c.triples[i][0], c.triples[i][1], c.triples[i][2]), static_cast<int>(i));
  }
  for (std::size_t i = 0; i < c.orderedTriples.size(); ++i) {
    const auto& t = c.orderedTriples[i];
    ASSERT_EQ(OrderedTripleIndex(t[0], t[1], t[2]), static_cast<int>(i));
  }
}

TEST(Brackets, PublishedDistribution) {
  // Field size → horses per bracket 1..8.
  struct Case {
    int n;
    int perBracket[8];
  } cases[] = {
      {5, {1, 1, 1, 1, 1, 0, 0, 0}},  {8, {1, 1, 1, 1, 1, 1, 1, 1}},  {9, {1, 1, 1, 1, 1, 1, 1, 2}},
      {12, {1, 1, 1, 1, 2, 2, 2, 2}}, {16, {2, 2, 2, 2, 2, 2, 2, 2}}, {17, {2, 2, 2, 2, 2, 2, 2, 3}},
      {18, {2, 2, 2, 2, 2, 2, 3, 3}},
  };
  for (const auto& c : cases) {
    int count[9] = {};
    int prev = 1;
    for (int h = 1; h <= c.n; ++h) {
      int b = BracketOf(h, c.n);
      ASSERT_GE(b, prev) << c.n;  // brackets never go down with the horse number
      prev = b;
      ++count[b];
    }
    for (int b = 1; b <= 8; ++b) EXPECT_EQ(count[b], c.perBracket[b - 1]) << "field " << c.n << " bracket " << b;
  }
}

// A race of n starters finishing in the given places (0 = did not finish).
Race Finished(const std::vector<int>& places) {
  Race r;
  r.run = true;
  const int n = static_cast<int>(places.size());
  for (int i = 0; i < n; ++i) {
    Runner x;
    x.number = i + 1;
    x.bracket = BracketOf(i + 1, n);
    x.place = places[static_cast<std::size_t>(i)];
    if (x.place == 0) x.abnormal = '4';
    x.market = 1.0 / n + 0.01 * i;
    r.runners.push_back(x);
  }
  r.registered = n;
  return r;
}

TEST(Payouts, OrderedBetsWithDeadHeats) {
  // Horse 2 first, horses 5 and 7 dead-heated for second, horse 1 fourth.
  Race r = Finished({4, 1, 6, 8, 2, 9, 2, 10, 5});
  struct Case {
    std::vector<int> pick;
    bool wins;
  } cases[] = {
      {{2}, true},       {{5}, false},     {{2, 5}, true},    {{2, 7}, true},   {{5, 2}, false},
      {{5, 7}, false},   {{2, 5, 7}, true}, {{2, 7, 5}, true}, {{2, 5, 1}, false}, {{7, 2, 5}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrderedWins(r, c.pick.data(), static_cast<int>(c.pick.size())), c.wins) << ::testing::PrintToString(c.pick);
  }
}

TEST(Payouts, FollowTheFinishAndTheOdds) {
  Rng rng(3);
  {
    // A clean finish: one payout per bet type, equal to the final odds of the combination.
    Race r = Finished({3, 1, 5, 2, 4, 6, 7, 8, 9, 10});
    BuildMarket(r, 1.0, rng);
    const Market& m = r.market;
    ASSERT_EQ(m.pays[0].size(), 1u);
    EXPECT_EQ(m.pays[0][0].numbers, std::vector<int>{2});
    EXPECT_EQ(m.pays[0][0].yen, m.win.odds10[1] * 10);
    ASSERT_EQ(m.pays[1].size(), 3u);  // ten starters: three place payouts, each in its odds range
    for (const auto& p : m.pays[1]) {
      std::size_t i = static_cast<std::size_t>(p.numbers[0] - 1);
      EXPECT_GE(p.yen, m.place.lower10[i] * 10);
      EXPECT_LE(p.yen, m.place.upper10[i] * 10);
    }
    ASSERT_EQ(m.pays[3].size(), 1u);
    EXPECT_EQ(m.pays[3][0].numbers, (std::vector<int>{2, 4}));
    EXPECT_EQ(m.pays[3][0].yen, m.quinella.odds10[static_cast<std::size_t>(PairIndex(2, 4))] * 10);
    ASSERT_EQ(m.pays[4].size(), 3u);  // wide: the three pairs of the first three
    ASSERT_EQ(m.pays[8].size(), 1u);
    EXPECT_EQ(m.pays[8][0].numbers, (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(m.pays[8][0].yen, m.trifecta.odds10[static_cast<std::size_t>(OrderedTripleIndex(2, 4, 1))] * 10);
    EXPECT_EQ(m.pays[2].size(), 1u);  // ten runners: bracket quinella sold
  }
  {
    // A dead heat for first: two win payouts, both exactas, and the pool is shared.
    Race r = Finished({1, 3, 1, 4, 5, 6, 7});
    BuildMarket(r, 1.0, rng);
    const Market& m = r.market;
    ASSERT_EQ(m.pays[0].size(), 2u);
    for (const auto& p : m.pays[0]) {
      EXPECT_LE(p.yen, std::max<std::int64_t>(100, m.win.odds10[static_cast<std::size_t>(p.numbers[0] - 1)] * 5 + 10));
    }
    EXPECT_EQ(m.pays[6].size(), 2u);
    EXPECT_EQ(m.pays[1].size(), 2u);  // seven starters: two place payouts
    EXPECT_FALSE(m.sold[2]);          // eight runners or fewer: no bracket quinella
    EXPECT_TRUE(m.pays[2].empty());
  }
  {
    // A scratched runner has no votes and is refunded.
    Race r = Finished({1, 2, 3, 4, 5, 6, 7, 8, 9});
    r.runners[4].abnormal = '1';
    r.runners[4].place = 0;
    BuildMarket(r, 1.0, rng);
    EXPECT_TRUE(r.market.refunded[5]);
    EXPECT_EQ(r.market.win.votes[4], 0);
    EXPECT_EQ(r.market.placeCount, 3);
    // Horse 5 is alone in bracket 5 of a nine-runner field: the bracket is refunded too.
    EXPECT_TRUE(r.market.bracketRefund[5]);
    for (int w = 1; w <= 8; ++w) {
      EXPECT_EQ(r.market.bracket.votes[static_cast<std::size_t>(BracketPairIndex(std::min(w, 5), std::max(w, 5)))], 0);
    }
    for (const auto& p : r.market.pays[3]) EXPECT_NE(p.numbers[0], 5);
  }
}

}  // namespace
}  // namespace zk::gen
