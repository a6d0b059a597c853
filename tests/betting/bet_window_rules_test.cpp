// The bet window's horse lists: headings and buttons by type and option, the list lines with
// marks and scratches, and what the selections become when options change or a horse is clicked.

#include <gtest/gtest.h>

#include <string>

#include "betting/bet_window_rules.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

HorseChoices Chosen(std::initializer_list<int> l1, std::initializer_list<int> l2, std::initializer_list<int> l3) {
  HorseChoices c{};
  for (int h : l1) c[0][static_cast<std::size_t>(h)] = true;
  for (int h : l2) c[1][static_cast<std::size_t>(h)] = true;
  for (int h : l3) c[2][static_cast<std::size_t>(h)] = true;
  return c;
}

TEST(BetWindowRules, HeadingsAndButtonsFollowTheTypeAndOptions) {
  struct Case {
    int button;
    bool formation, box, multi;
    int runners;
    const char* h1;
    const char* h2;
    const char* h3;
    bool all1, swap, all2;
    const char* mode;
  } cases[] = {
      {1, false, false, false, 12, "１着馬", "", "", false, false, false, ""},
      {2, false, false, false, 8, "２着以内馬", "", "", false, false, false, ""},
      {2, false, false, false, 9, "３着以内馬", "", "", false, false, false, ""},
      {3, true, false, false, 12, "１着馬", "２着馬", "", true, true, true, "フォーメー"},
      {7, true, false, false, 12, "１着馬", "２着馬", "３着馬", true, true, true, "フォーメー"},
      {6, false, true, false, 12, "ボックス(18頭まで)", "", "", true, false, false, "ボックス"},
      {5, false, false, false, 12, "軸馬(複数可)", "相手馬", "", false, false, true, "流し"},
      {4, false, false, true, 12, "１着馬(軸or相手)", "２着馬(軸or相手)", "", true, true, true, "マルチ"},
      {6, false, false, true, 12, "軸馬１(複数可)", "軸馬２(空…軸１頭)", "相手馬", false, false, false, "流し"},
      {7, false, false, true, 12, "１着軸(複数可)", "２着軸(空…軸１頭)", "相手馬", false, true, false, "マルチ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + c.h1);
    const BetListLayout l = BetListLayoutFor({c.button, c.formation, c.box, c.multi}, c.runners);
    EXPECT_EQ(l.headings, (std::array<std::string, 3>{J(c.h1), J(c.h2), J(c.h3)}));
    EXPECT_EQ(l.allOfList1, c.all1);
    EXPECT_EQ(l.swap, c.swap);
    EXPECT_EQ(l.allOfList2, c.all2);
    EXPECT_EQ(l.modeLabel1, J(c.mode));
  }
}

TEST(BetWindowRules, SelectionsFollowTheLayout) {
  // From a formation to a plain quinella: list 1 stays, list 2 loses list 1's horses, list 3 goes.
  HorseChoices c = Chosen({1, 2}, {1, 2, 3}, {1, 2, 3, 4});
  const BetListLayout quinella = BetListLayoutFor({3, false, false, false}, 12);
  FormationToggled(false, quinella, c);
  ApplyLayoutToChoices(quinella, false, c);
  EXPECT_EQ(c, Chosen({1, 2}, {3}, {}));
  // Turning the formation on copies list 1 down the lists.
  c = Chosen({4, 5}, {}, {});
  const BetListLayout trio = BetListLayoutFor({6, true, false, false}, 12);
  FormationToggled(true, trio, c);
  EXPECT_EQ(c, Chosen({4, 5}, {4, 5}, {4, 5}));
  // A trio's second axis keeps its lowest horse.
  c = Chosen({1}, {7, 3, 9}, {2});
  ApplyLayoutToChoices(BetListLayoutFor({6, false, false, false}, 12), false, c);
  EXPECT_EQ(c, Chosen({1}, {3}, {2}));
}

TEST(BetWindowRules, ScratchedHorsesShowTheirReasonAndAreNeverChosen) {
  BetHorseSource s;
  s.runnerCount = 10;
  for (int n = 1; n <= 10; ++n) s.names[static_cast<std::size_t>(n)] = J("ホース");
  s.scratch[3] = 1;
  s.scratch[10] = 3;
  s.programMarks[1] = J("◎");
  s.userMarks[2] = J("○");
  s.showProgramMarks = true;
  s.userMarksPresent = true;
  const auto lines = BetHorseLines(s);
  EXPECT_EQ(lines[0][0], J("◎　１ホース"));
  EXPECT_EQ(lines[0][1], J("　○２ホース"));
  EXPECT_EQ(lines[0][2], J("　　３(出 走 取 消)"));
  EXPECT_EQ(lines[1][9], J("10(競 走 除 外)"));
  s.showProgramMarks = false;  // 翠駆の印を表示しない: the user's marks only
  EXPECT_EQ(BetHorseLines(s)[0][1], J("○２ホース"));

  const BetListLayout formation = BetListLayoutFor({7, true, false, false}, 10);
  HorseChoices c = Chosen({3}, {}, {});
  HorseClicked(0, 3, true, formation, s, c);
  EXPECT_EQ(c, Chosen({}, {}, {}));
  c = Chosen({5}, {}, {});
  HorseClicked(0, 5, true, formation, s, c);  // a formation's first leg carries down
  EXPECT_EQ(c, Chosen({5}, {5}, {5}));
  c = Chosen({}, {}, {});
  ChooseAllOfList(0, false, BetListLayoutFor({4, false, false, false}, 10), s, c);
  EXPECT_EQ(c, Chosen({1, 2, 4, 5, 6, 7, 8, 9}, {}, {}));
  c = Chosen({1}, {2}, {});
  ChooseAllOfList(2, false, BetListLayoutFor({7, false, false, false}, 10), s, c);
  EXPECT_EQ(c, Chosen({1}, {2}, {4, 5, 6, 7, 8, 9}));
  // A click on a single second axis leaves only that horse.
  c = Chosen({}, {2, 6}, {});
  HorseClicked(1, 6, false, BetListLayoutFor({6, false, false, false}, 10), s, c);
  EXPECT_EQ(c, Chosen({}, {6}, {}));
}

}  // namespace
}  // namespace zk
