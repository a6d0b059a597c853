// Bet codes: tickets, formation combinations and display texts of every type and mode, the
// stake and total texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "betting/bet_codes.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

BetRunnerNames Names() {
  BetRunnerNames names;
  names[5] = J("サンプルホース　　");
  return names;
}

TEST(BetCodes, TicketsAndTextsOfEveryTypeAndMode) {
  struct Case {
    const char* code;
    std::int64_t tickets;  // for a stake of 1
    const char* text;      // in the bet window
    bool each;             // "各" before the stake
  } cases[] = {
      {"単勝　05", 1, "単勝:５サンプルホース", false},
      {"複勝　12", 1, "複勝:12", false},
      {"馬連　普0307", 1, "馬連:３－７", false},
      {"枠連　普0404", 1, "枠連:４－４", false},
      {"馬単　普0503", 1, "馬単:５－３", false},
      {"ワイド流0102030405", 2, "ワイド:１流し３,４へ", true},
      {"馬単　流１0503020611", 3, "馬単:５[１着流し]２,６,11へ", true},
      {"馬単　流２0502020611", 2, "馬単:５[２着流し]２,６へ", true},
      {"馬単　マ１0503020611", 6, "馬単:５[ﾏﾙﾁ流し]２,６,11へ", true},
      {"枠連　ボ03010203", 3, "枠連:ボックス１,２,３[３点]", true},
      {"馬連　ボ03010203", 3, "馬連:ボックス１,２,３[３頭３点]", true},
      {"馬単　ボ03010203", 6, "馬単:ボックス１,２,３[３頭６点(表＆裏)]", true},
      {"３連複ボ0401020304", 4, "３連複:ボックス１,２,３,４[４頭４点]", true},
      {"３連単ボ0401020304", 24, "３連単:ボックス１,２,３,４[４頭24点]", true},
      {"３連複普010203", 1, "３連複:１-２-３", false},
      {"３連単普100203", 1, "３連単:10-２-３", false},
      {"３連複流010203040506", 3, "３連複:１,２流し４,５,６へ", true},
      {"３連単流0102020304", 2, "３連単:１,２[１･２着流し]３,４へ", true},
      {"３連単M2010203040506", 18, "３連単:１,２[ﾏﾙﾁ流し]４,５,６へ[18点]", true},
      {"３連単M10103050607", 18, "３連単:１[ﾏﾙﾁ流し]５,６,７へ[18点]", true},
      {"３連複F10103050607", 3, "３連複:１流し５,６,７へ[３点]", true},
      {"３連単T10403010210", 6, "３連単:４[１着流し]１,２,10へ[６点]", true},
      {"３連単T20403010203", 6, "３連単:４[２着流し]１,２,３へ[６点]", true},
      {"馬連　フ0203000102030405", 6, "馬連:ﾌｫｰﾒｰｼｮﾝ[１着]１,２[２着]３,４,５[6点]", true},
      {"馬連　フ0203000102010203", 3, "馬連:ﾌｫｰﾒｰｼｮﾝ[１着]１,２[２着]１,２,３[3点]", true},
      {"馬単　フ0203000102010203", 4, "馬単:ﾌｫｰﾒｰｼｮﾝ[１着]１,２[２着]１,２,３[4点]", true},
      {"３連複フ010101010202", 0, "３連複:ﾌｫｰﾒｰｼｮﾝ[１着]１[２着]２[３着]２[0点]", true},
      // An unknown mode buys one ticket and shows no "各"; damaged numbers read as 0.
      {"馬連　ZZ0102", 1, "馬連:ZZ0102", false},
      {"馬連　流01", 0, "馬連:１流しへ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CountBetTickets(J(c.code), 1), c.tickets);
    EXPECT_EQ(CountBetTickets(J(c.code), 7), 7 * c.tickets);
    EXPECT_EQ(FormatBetLine(J(c.code), kBetTextBetWindow, Names()), J(c.text));
    EXPECT_EQ(StakePrefix(J(c.code)), c.each ? J("各") : "");
  }
  // The builder shows win and place names as the card holds them.
  EXPECT_EQ(FormatBetLine(J("単勝　05"), kBetTextBetWindow, Names(), false), J("単勝:５サンプルホース　　"));
}

// Trio formations count each set of three horses once: legs that overlap in a cycle name the
// same trio from several orders.
TEST(BetCodes, TrioFormationsCountDistinctTrios) {
  EXPECT_EQ(CountBetCombinations(J("３連複フ020202") + "010201030203"), 1);
  EXPECT_EQ(CountBetCombinations(J("３連複フ040504") + "01030405" + "0203040506" + "01020306"), 20);
  EXPECT_EQ(CountBetTickets(J("３連複フ020202") + "010201030203", 100), 100);
}

// The three skip rules of the stored counting, as a reference for the legs users build: nested
// legs (every leg within the next) and disjoint legs count the same either way.
std::int64_t CountBySkipRules(const std::array<std::vector<int>, 3>& l) {
  const auto in = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  std::int64_t n = 0;
  for (int p : l[0])
    for (int q : l[1]) {
      if (q == p || (in(l[1], p) && in(l[0], q) && q < p)) continue;
      for (int r : l[2]) {
        if (r == p || r == q) continue;
        if (in(l[2], p) && in(l[0], r) && r < p) continue;
        if (in(l[2], q) && in(l[1], r) && r < q) continue;
        ++n;
      }
    }
  return n;
}

TEST(BetCodes, NestedTrioLegsCountAsTheSkipRulesCount) {
  const std::array<std::vector<int>, 3> cases[] = {
      {{{1}, {1, 2}, {1, 2, 3, 4}}},
      {{{1, 2}, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}}},
      {{{3}, {3, 5, 7}, {3, 5, 7, 9, 11}}},
      {{{1, 2}, {3, 4}, {5, 6, 7}}},
      {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4, 5}}},
  };
  for (const auto& legs : cases) {
    EXPECT_EQ(CountFormationCombinations(BetType::kTrio, legs), CountBySkipRules(legs));
    std::set<std::array<int, 3>> seen;
    ForEachFormationCombination(BetType::kTrio, legs, [&](const std::array<int, 3>& t) {
      EXPECT_TRUE(t[0] < t[1] && t[1] < t[2]);
      EXPECT_TRUE(seen.insert(t).second);
    });
  }
}

// A formation text of 78 bytes or less stays on one line; longer ones break at "//" with the
// second leg under the first.
TEST(BetCodes, LongFormationsBreakAtTheSeventyNinthByte) {
  const std::string first = "010203040506070809";
  const std::string seven = J("馬連　フ0907") + "00" + first + "10111213141516";
  const std::string eight = J("馬連　フ0908") + "00" + first + "1011121314151617";
  const std::string head = J("馬連:ﾌｫｰﾒｰｼｮﾝ[１着]１,２,３,４,５,６,７,８,９");
  const std::string second8 = J("[２着]") + "10,11,12,13,14,15,16,17";

  const std::string window7 = FormatBetLine(seven, kBetTextBetWindow, {});
  EXPECT_EQ(window7.size(), 77u);
  EXPECT_EQ(SplitBetText(window7).size(), 1u);
  const std::string memo7 = FormatBetLine(seven, kBetTextPredictionMemo, {});
  EXPECT_EQ(memo7.size(), 78u);  // exactly 78: one line
  EXPECT_EQ(SplitBetText(memo7).size(), 1u);

  EXPECT_EQ(SplitBetText(FormatBetLine(eight, kBetTextBetWindow, {})),
            (std::vector<std::string>{head, "[72" + J("点]") + "       " + second8}));
  EXPECT_EQ(SplitBetText(FormatBetLine(eight, kBetTextResultMemo, {})),
            (std::vector<std::string>{head, std::string(13, ' ') + second8 + " [72" + J("点]")}));

  // In the window a line of 78 bytes with its ticket count stays whole and one of 79 breaks.
  struct Edge {
    std::string code;
    std::size_t bytes;  // of the text on one line
    std::size_t lines;
  };
  const Edge edges[] = {
      {J("ワイドフ0907") + "00" + first + "10111213141516", 79, 2},             // 63 tickets
      {J("３連複フ040406") + "01020304" + "05060708" + "091011121314", 78, 1},  // 96 tickets
      {J("３連複フ050504") + "0102030405" + "0607080910" + "11121314", 79, 2},  // 100 tickets
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(Cp932ToUtf8(e.code));
    const std::vector<std::string> pieces = SplitBetText(FormatBetLine(e.code, kBetTextBetWindow, {}));
    std::size_t bytes = 0;  // of the pieces without the blanks that set a broken line's second leg
    for (const std::string& piece : pieces)
      bytes += piece.size() - static_cast<std::size_t>(std::ranges::count(piece, ' '));
    EXPECT_EQ(bytes, e.bytes);
    EXPECT_EQ(pieces.size(), e.lines);
  }

  // A trifecta with three long legs takes three lines in the window.
  const std::string legs = std::string("091011121314151617") + "101112131415161718" + "091011121314151617";
  const std::vector<std::string> three =
      SplitBetText(FormatBetLine(J("３連単フ090909") + legs, kBetTextBetWindow, {}));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].substr(0, 15), std::string(15, ' '));
  EXPECT_EQ(three[2].substr(0, 1), "[");
}

TEST(BetCodes, StakeAndTotalTextsKeepOneComma) {
  const std::pair<std::int64_t, const char*> stakes[] = {
      {1, "100円"}, {12, "1,200円"}, {100, "10,000円"}, {150, "15,000円"}, {12345, "1234,500円"}};
  for (const auto& [stake, text] : stakes) EXPECT_EQ(StakeText(stake), J(text)) << stake;
  EXPECT_EQ(YenText(999), J("999円"));
  EXPECT_EQ(YenText(12000), J("12,000円"));
  EXPECT_EQ(YenText(1000000), J("1000,000円"));
  // A large box at a large stake passes 32 bits without harm.
  const std::int64_t tickets = CountBetTickets(J("３連単ボ18") + "010203040506070809101112131415161718", 9999999);
  EXPECT_EQ(tickets, 4896LL * 9999999);
  EXPECT_EQ(YenText(tickets * 100), "4895999510,400" + J("円"));
}

}  // namespace
}  // namespace zk
