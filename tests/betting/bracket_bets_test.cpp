// The bracket-quinella dialog's bets: codes and their display lines, the single-horse bracket
// guard by the field size, "全通り" and the refusals.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "betting/bet_codes.h"
#include "betting/bracket_bets.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// Of marks brackets by their number as the index, so index 0 stays false and brackets run 1 to 8.
BracketChoice Of(std::initializer_list<int> brackets) {
  BracketChoice c{};
  for (int b : brackets) c[static_cast<std::size_t>(b)] = true;
  return c;
}

// Each case gives either a code with its bet-window line or an empty code. With an empty code, the
// display column holds the first line of the refusal.
TEST(BracketBets, SelectionsGiveTheirCodeAndLineOrOneRefusal) {
  struct Case {
    const char* what;
    bool box;
    BracketChoice first, second;
    int runners;
    const char* code;     // UTF-8, empty when refused
    const char* display;  // the refusal's first line when refused
  };
  // The 9-runner cases turn on the field size: there bracket 8 holds two horses and bracket 7 only
  // one, so 8-8 builds and 7-7 is refused. With 18 runners, 1-1 builds.
  const Case cases[] = {
      {"axis 5, partner 2", false, Of({5}), Of({2}), 12, "枠連　普0205", "枠連:２－５"},
      {"box 1, 3, 8", true, Of({1, 3, 8}), {}, 12, "枠連　ボ03010308", "枠連:ボックス１,３,８[３点]"},
      {"wheel 2 to 1, 4, 6", false, Of({2}), Of({1, 4, 6}), 12, "枠連　流0203010406", "枠連:２流し１,４,６へ"},
      {"9 runners: 8-8 holds two horses", false, Of({8}), Of({8}), 9, "枠連　普0808", "枠連:８－８"},
      {"9 runners: 7-7 is one horse", false, Of({7}), Of({7}), 9, "", "単枠（１頭の枠）のゾロ目が選択されています。"},
      {"18 runners: 1-1", false, Of({1}), Of({1}), 18, "枠連　普0101", "枠連:１－１"},
      {"box of one", true, Of({4}), {}, 12, "", "枠が選択されていません。"},
      {"no axis", false, {}, Of({4}), 12, "", "軸枠が選択されていません。"},
      {"no partner", false, Of({4}), {}, 12, "", "相手枠が選択されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BracketBet bet = BuildBracketBet(c.box, c.first, c.second, c.runners);
    // An empty expected code means a refusal of exactly two lines and no code at all.
    if (*c.code == '\0') {
      EXPECT_TRUE(bet.code.empty());
      ASSERT_EQ(bet.refusal.size(), 2u);
      EXPECT_EQ(Cp932ToUtf8(bet.refusal[0]), c.display);
      continue;
    }
    EXPECT_TRUE(bet.refusal.empty());
    EXPECT_EQ(Cp932ToUtf8(bet.code), c.code);
    // The code is turned back into its display line through FormatBetLine with kBetTextBetWindow,
    // and both are compared as UTF-8.
    EXPECT_EQ(Cp932ToUtf8(FormatBetLine(bet.code, kBetTextBetWindow, {})), c.display);
  }
}

// SingleHorseBracket takes a bracket and the field size. Bracket 7 of 9 and bracket 1 of 15 hold
// one horse, while bracket 8 of 9 and bracket 1 of 16 do not.
TEST(BracketBets, AllPartnersLeaveOutASingleHorseAxis) {
  EXPECT_TRUE(SingleHorseBracket(7, 9));
  EXPECT_FALSE(SingleHorseBracket(8, 9));
  EXPECT_FALSE(SingleHorseBracket(1, 16));
  EXPECT_TRUE(SingleHorseBracket(1, 15));
  BracketChoice first = Of({3}), second{};
  // With axis 3 in a ten-runner field, choosing all partners leaves out bracket 3, since 3-3 would
  // need two horses there. With 16 runners every bracket becomes a partner.
  ChooseAllBrackets(false, 10, first, second);
  EXPECT_EQ(second, Of({1, 2, 4, 5, 6, 7, 8})) << "bracket 3 holds one horse of ten";
  second = {};
  ChooseAllBrackets(false, 16, first, second);
  EXPECT_EQ(second, Of({1, 2, 3, 4, 5, 6, 7, 8}));
  first = {};
  // In box mode, choosing all fills the first list with all eight brackets.
  ChooseAllBrackets(true, 9, first, second);
  EXPECT_EQ(first, Of({1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace zk
