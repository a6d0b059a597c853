// The fund distribution: the combination list of each type and mode, the allocation of the
// budget, the window's text and every refusal.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "betting/distribution.h"
#include "card/card_state.h"
#include "card/odds.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

std::unique_ptr<CardState> Race(int runners) {
  auto card = std::make_unique<CardState>();
  card->RunnerCount = runners;
  return card;
}

BetSelection Pick(BetType type, std::vector<int> l1, std::vector<int> l2 = {}, std::vector<int> l3 = {},
                  bool box = false, bool multi = false) {
  BetSelection s;
  s.type = type;
  s.box = box;
  s.multi = multi;
  s.lists = {std::move(l1), std::move(l2), std::move(l3)};
  return s;
}

std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(Cp932ToUtf8(l));
  return out;
}

std::vector<std::array<int, 3>> Combinations(const Distribution& d) {
  std::vector<std::array<int, 3>> out;
  for (const DistributionEntry& e : d.entries) out.push_back(e.horses);
  return out;
}

std::vector<std::int64_t> Units(const Distribution& d) {
  std::vector<std::int64_t> out;
  for (const DistributionEntry& e : d.entries) out.push_back(e.units);
  return out;
}

void AllTrifecta(CardState& card, const char* odds) {
  for (std::size_t i = 1; i < card.TrifectaOdds.size(); ++i) card.TrifectaOdds[i] = odds;
}

TEST(Distribution, TwoWinHorsesShareFiveUnitsSoThatBothPayTheSame) {
  auto card = Race(10);
  card->WinOddsRaw[1] = "0020";
  card->WinOddsRaw[2] = "0030";
  const DistributionOutcome out = ComputeDistribution(Pick(BetType::kWin, {1, 2}), "5", *card, 0, {});
  ASSERT_TRUE(out.ok) << (out.refusal.empty() ? "" : Cp932ToUtf8(out.refusal[0]));
  EXPECT_EQ(Units(out.result), (std::vector<std::int64_t>{3, 2}));
  EXPECT_EQ(out.result.minimum, 600);
  EXPECT_EQ(Utf8(out.result.text), (std::vector<std::string>{"資金 500円", "", "合成オッズ 1.2倍", "",
                                                             "単勝１番に300円掛けて 600円の予定配当",
                                                             "単勝２番に200円掛けて 600円の予定配当"}));
}

TEST(Distribution, AllocationCases) {
  struct Case {
    const char* what;
    BetSelection selection;
    const char* budget;
    std::vector<std::int64_t> units;
    std::vector<const char*> lines;  // the text from its third line, when given
  };
  auto card = Race(12);
  for (int h = 1; h <= 12; ++h) {
    card->WinOddsRaw[static_cast<std::size_t>(h)] = "0050";
    card->PlaceOddsMinRaw[static_cast<std::size_t>(h)] = "0011";
    card->PlaceOddsMaxRaw[static_cast<std::size_t>(h)] = "0014";  // mean 12 (remainder dropped)
  }
  for (std::size_t i = 1; i < card->QuinellaOdds.size(); ++i) {
    card->QuinellaOdds[i] = "000100";
    card->WideOddsMin[i] = "00030";
    card->WideOddsMax[i] = "00041";
  }
  for (std::size_t i = 1; i < card->ExactaOdds.size(); ++i) card->ExactaOdds[i] = "000100";
  const Case cases[] = {
      {"equal odds: the first B mod D entries get one more", Pick(BetType::kWin, {1, 2, 3, 4}), "10", {3, 3, 2, 2}, {}},
      {"empty budget is 30 units", Pick(BetType::kWin, {1, 2, 3, 4}), "", {8, 8, 7, 7}, {}},
      {"place by the integer mean", Pick(BetType::kPlace, {1, 2}), "2", {1, 1},
       {"合成オッズ 0.6倍", "", "複勝１番に100円掛けて 120円の予定配当", "複勝２番に100円掛けて 120円の予定配当"}},
      {"budget below the entry count", Pick(BetType::kQuinella, {1}, {2, 3, 4, 5, 6}), "3", {1, 1, 1, 0, 0},
       {"この資金では、全ての買い目に掛け金が掛けられません。",
        "「分配」ボタンの上にある金額欄に合計資金を入力なさるか、買い目数を減らしてください。", "", "馬連：軸馬１番から",
        "相手馬２番に100円掛けて 1000円の予定配当", "相手馬３番に100円掛けて 1000円の予定配当",
        "相手馬４番に100円掛けて 1000円の予定配当", "相手馬５番に000円掛けて 0円の予定配当",
        "相手馬６番に000円掛けて 0円の予定配当"}},
      {"wide box of two: the 3-hit part", Pick(BetType::kWide, {1, 2}, {}, {}, true), "1", {1},
       {"合成オッズ 3.5倍 （３点的中 10.5倍）", "", "ワイド：軸馬１番から", "相手馬２番に100円掛けて 350円の予定配当"}},
      {"wide wheel of one axis and two partners: the 2-hit part", Pick(BetType::kWide, {1}, {2, 3}), "2", {1, 1},
       {"合成オッズ 1.8倍 （２点的中 3.5倍）"}},
      {"exacta of one horse in each list: the first list holds the axis", Pick(BetType::kExacta, {1}, {2}), "1", {1},
       {"合成オッズ 10.0倍", "", "馬単：１着軸馬１番から", "相手馬２番に100円掛けて 1000円の予定配当"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DistributionOutcome out = ComputeDistribution(c.selection, c.budget, *card, 0, {});
    ASSERT_TRUE(out.ok) << (out.refusal.empty() ? "" : Cp932ToUtf8(out.refusal[0]));
    EXPECT_EQ(Units(out.result), c.units);
    if (c.lines.empty()) continue;
    const std::vector<std::string> text = Utf8(out.result.text);
    ASSERT_GE(text.size(), c.lines.size() + 2);
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(text[i + 2], c.lines[i]) << i;
  }
}

TEST(Distribution, CompositeOddsText) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0.0"}, {9, "0.9"}, {10, "1.0"}, {123, "12.3"}, {999, "99.9"}, {1000, "100"}, {12345, "1234"}};
  for (const auto& [c, text] : cases) EXPECT_EQ(CompositeOddsText(c), text) << c;
}

TEST(Distribution, CombinationListsInTheirFixedOrder) {
  struct Case {
    const char* what;
    BetSelection selection;
    std::vector<std::array<int, 3>> combinations;
    int axisAnswer = -1;
  };
  auto card = Race(18);
  const Case cases[] = {
      {"quinella wheel: partners of list 1 above the axis, then list 2", Pick(BetType::kQuinella, {1, 3}, {2}),
       {{1, 2, 0}, {1, 3, 0}, {2, 3, 0}}},
      {"exacta multi wheel, side 1", Pick(BetType::kExacta, {1}, {2, 3}, {}, false, true),
       {{1, 2, 0}, {1, 3, 0}, {2, 1, 0}, {3, 1, 0}}},
      {"exacta wheel, fewer seconds: side 2", Pick(BetType::kExacta, {1, 2}, {3}), {{1, 3, 0}, {2, 3, 0}}},
      {"exacta question answered 1着馬", Pick(BetType::kExacta, {1, 2}, {3, 4}),
       {{1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {2, 1, 0}, {2, 3, 0}, {2, 4, 0}}, 2},
      {"exacta box", Pick(BetType::kExacta, {1, 2, 3}, {}, {}, true),
       {{1, 2, 0}, {1, 3, 0}, {2, 1, 0}, {2, 3, 0}, {3, 1, 0}, {3, 2, 0}}},
      {"trio two axes", Pick(BetType::kTrio, {5}, {2, 9}, {1, 7}), {{1, 2, 5}, {2, 5, 7}}},
      {"trio one axis", Pick(BetType::kTrio, {1, 2}, {}, {5}), {{1, 2, 5}}},
      {"trifecta box of three with multi: six", Pick(BetType::kTrifecta, {1, 2, 3}, {}, {}, true, true),
       {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}}},
      {"trifecta two axes with multi", Pick(BetType::kTrifecta, {1}, {2}, {3}, false, true),
       {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {3, 1, 2}, {2, 3, 1}, {3, 2, 1}}},
      {"trifecta 1st-and-2nd wheel: side 1", Pick(BetType::kTrifecta, {4}, {4}, {1, 2}),
       {{4, 1, 2}, {4, 2, 1}, {1, 4, 2}, {2, 4, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    const DistributionOutcome out =
        ComputeDistribution(c.selection, "", *card, 0, [&] { return ++asked, c.axisAnswer; });
    EXPECT_EQ(asked, c.axisAnswer >= 0 ? 1 : 0);
    ASSERT_FALSE(out.ok) << "no odds: refused at the first unit";
    EXPECT_EQ(Cp932ToUtf8(out.refusal[0]), "オッズが取り込まれていないか、");
  }
  // The same lists with odds: the combinations themselves.
  for (std::size_t i = 1; i < card->QuinellaOdds.size(); ++i) card->QuinellaOdds[i] = "000050";
  for (std::size_t i = 1; i < card->ExactaOdds.size(); ++i) card->ExactaOdds[i] = "000050";
  for (std::size_t i = 1; i < card->TrioOdds.size(); ++i) card->TrioOdds[i] = "000050";
  AllTrifecta(*card, "0000500");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DistributionOutcome out = ComputeDistribution(c.selection, "", *card, 0, [&] { return c.axisAnswer; });
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(Combinations(out.result), c.combinations);
  }
}

TEST(Distribution, TrifectaSideOneMultiIsEnteredThirdHorseByThirdHorse) {
  auto card = Race(8);
  AllTrifecta(*card, "0000100");
  card->TrifectaOdds[static_cast<std::size_t>(TrifectaIndex(1, 2, 3))] = "0000500";
  const DistributionOutcome out =
      ComputeDistribution(Pick(BetType::kTrifecta, {1}, {}, {2, 3, 4}, false, true), "40", *card, 0, {});
  ASSERT_TRUE(out.ok);
  const Distribution& d = out.result;
  std::vector<std::array<int, 3>> entered;
  for (int i : d.entryOrder) entered.push_back(d.entries[static_cast<std::size_t>(i)].horses);
  ASSERT_GE(entered.size(), 6u);
  const std::vector<std::array<int, 3>> first6(entered.begin(), entered.begin() + 6);
  const std::vector<std::array<int, 3>> expected{{1, 2, 3}, {2, 1, 3}, {2, 3, 1}, {1, 2, 4}, {2, 1, 4}, {2, 4, 1}};
  EXPECT_EQ(first6, expected);
  // (1, 2, 3) pays five times the others: it has the fewest units, and its line says so.
  const std::vector<std::string> text = Utf8(d.text);
  EXPECT_EQ(text[4], "３連単：１着１番と２着２番から");
  EXPECT_TRUE(text[5].starts_with("相手馬３番に")) << text[5];
  EXPECT_LT(d.entries[0].units, d.entries[1].units);
  EXPECT_EQ(text[5], "相手馬３番に" + std::to_string(d.entries[0].units) + "00円掛けて " +
                         std::to_string(d.entries[0].payout) + "円の予定配当");
}

TEST(Distribution, EveryRefusalWithItsTrigger) {
  struct Case {
    BetSelection selection;
    const char* first;
    std::size_t lines;
  };
  auto card = Race(10);
  BetSelection formation = Pick(BetType::kQuinella, {1}, {2});
  formation.formation = true;
  const Case cases[] = {
      {Pick(BetType::kWin, {1}), "馬名が選択されていません。", 2},                           // M1
      {Pick(BetType::kTrio, {1, 2}, {}, {}, true), "馬名が選択されていません。", 2},          // M2
      {formation, "フォーメーションの分配には現在対応していません。", 2},                     // M3
      {Pick(BetType::kQuinella, {1}, {1}), "無効な買い目（ゾロ目など）が選択されています。", 3},  // M4
      {Pick(BetType::kWide, {}, {2}), "軸馬が選択されていません。", 2},                       // M5
      {Pick(BetType::kQuinella, {1}, {}), "相手馬が選択されていません。", 2},                 // M6
      {Pick(BetType::kExacta, {}, {2}), "１着馬が選択されていません。", 2},                   // M7
      {Pick(BetType::kExacta, {1}, {}), "２着馬が選択されていません。", 2},                   // M8
      {Pick(BetType::kTrifecta, {}, {}, {3}), "軸馬が選択されていません。", 2},               // M9
      {Pick(BetType::kTrio, {1}, {}, {3}), "軸馬と相手馬の頭数が足りません。", 2},             // M10
      {Pick(BetType::kTrifecta, {1, 2}, {2, 3}, {4}), "１着軸馬と２着軸馬が複数選択されています。", 5},  // M11
      {Pick(BetType::kWin, {11, 12}), "馬名が選択されていません。", 2},  // horses beyond the field are not picks
      {Pick(BetType::kWin, {1, 2}), "オッズが取り込まれていないか、", 4},  // M13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const DistributionOutcome out = ComputeDistribution(c.selection, "", *card, 0, {});
    ASSERT_FALSE(out.ok);
    ASSERT_EQ(out.refusal.size(), c.lines);
    EXPECT_EQ(Cp932ToUtf8(out.refusal[0]), c.first);
  }
  // The exacta question closed: nothing shown.
  const DistributionOutcome closed =
      ComputeDistribution(Pick(BetType::kExacta, {1, 2}, {3, 4}), "", *card, 0, [] { return 0; });
  EXPECT_FALSE(closed.ok);
  EXPECT_TRUE(closed.cancelled);
  EXPECT_TRUE(closed.refusal.empty());
  // A zero odds value is noticed only when its entry is due a unit.
  card->WinOddsRaw[1] = "0020";
  EXPECT_TRUE(ComputeDistribution(Pick(BetType::kWin, {1, 2}), "1", *card, 0, {}).ok);
}

// Payouts beyond 999,999,999 yen: one long-odds trifecta entry with a large budget finishes, and a
// budget whose payout would pass the largest amount is refused.
TEST(Distribution, LongOddsWithALargeBudgetFinishOrAreRefused) {
  auto card = Race(3);
  AllTrifecta(*card, "0010000");  // 1000.0: 100,000 yen a unit
  const DistributionOutcome big = ComputeDistribution(Pick(BetType::kTrifecta, {1}, {2}, {3}), "20000", *card, 0, {});
  ASSERT_TRUE(big.ok);
  ASSERT_EQ(big.result.entries.size(), 1u);
  EXPECT_EQ(big.result.entries[0].units, 20000);
  EXPECT_EQ(big.result.entries[0].payout, 2'000'000'000);
  EXPECT_EQ(Cp932ToUtf8(big.result.text[2]), "合成オッズ 1000倍");

  AllTrifecta(*card, "9999999");
  const DistributionOutcome over =
      ComputeDistribution(Pick(BetType::kTrifecta, {1}, {2}, {3}), "9999999", *card, 0, {});
  ASSERT_FALSE(over.ok);
  EXPECT_EQ(Cp932ToUtf8(over.refusal[0]), "予定配当が大きくなりすぎるため、この資金では分配できません。");
}

// Overlapping trifecta lists with multi give more combinations than the race has; every one is
// an entry of its own.
TEST(Distribution, MoreCombinationsThanTheRaceHasAreAllDistributed) {
  auto card = Race(18);
  AllTrifecta(*card, "0001000");
  const std::vector<int> axes{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const DistributionOutcome out = ComputeDistribution(
      Pick(BetType::kTrifecta, axes, axes, {10, 11, 12, 13, 14, 15, 16, 17, 18}, false, true), "30000", *card, 0, {});
  ASSERT_TRUE(out.ok) << (out.refusal.empty() ? "" : Cp932ToUtf8(out.refusal[0]));
  EXPECT_EQ(out.result.entries.size(), 9u * 17u * 16u * 6u);
  EXPECT_GT(out.result.entries.size(), 4896u);
  EXPECT_EQ(out.result.entryOrder.size(), out.result.entries.size());
  std::int64_t given = 0;
  for (const DistributionEntry& e : out.result.entries) given += e.units;
  EXPECT_EQ(given, 30000);
}

TEST(Distribution, TenThousandUnitsOverEveryTrifectaOfEighteenRunners) {
  auto card = Race(18);
  for (std::size_t i = 1; i < card->TrifectaOdds.size(); ++i)
    card->TrifectaOdds[i] = std::to_string(1000000 + static_cast<int>(i) * 97 % 50000);
  std::vector<int> all;
  for (int h = 1; h <= 18; ++h) all.push_back(h);
  const auto start = std::chrono::steady_clock::now();
  const DistributionOutcome out = ComputeDistribution(Pick(BetType::kTrifecta, all, {}, {}, true), "10000", *card, 0, {});
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.result.entries.size(), 4896u);
  // Every unit went to a smallest payout: no entry pays more than the smallest plus its odds.
  for (const DistributionEntry& e : out.result.entries) EXPECT_LE(e.payout - e.odds, out.result.minimum);
  EXPECT_LT(ms.count(), 500) << "the allocation is far from the speed it needs";
}

}  // namespace
}  // namespace zk
