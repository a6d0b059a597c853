// The bet builder: the window's selections turned into codes, and each refusal adding nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/bet_builder.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

// One selection as the bet window holds it, with the codes it must build in order, or the refusal
// or exacta question it must give instead.
struct Case {
  const char* what;
  BetType type;
  bool formation, box, multi;
  // The three selection lists: the first and second legs or axes, then the third leg or the
  // partners, as the type and mode read them.
  std::vector<int> l1, l2, l3;
  std::vector<const char*> codes;  // UTF-8
  const char* refusal = nullptr;   // the first line shown, when refused
  int axisAnswer = -1;             // the exacta question's answer, -1 when it must not be asked
};

TEST(BetBuilder, SelectionsGiveTheirCodesOrOneRefusal) {
  // Pairs are written low number first, so 7/3 and 3/7 build the same quinella. In a quinella
  // wheel from 1 and 2 to 5, axis 1 takes 2 and 5 as partners while axis 2 takes only 5, so pair
  // 1-2 is bought once; exacta wheels give each axis all four other horses.
  const Case cases[] = {
      {"win, two horses", BetType::kWin, false, false, false, {3, 12}, {}, {}, {"単勝　03", "単勝　12"}},
      {"place, none", BetType::kPlace, false, false, false, {}, {}, {}, {}, "馬名が選択されていません。"},
      {"quinella 3/7", BetType::kQuinella, false, false, false, {3}, {7}, {}, {"馬連　普0307"}},
      {"quinella 7/3", BetType::kQuinella, false, false, false, {7}, {3}, {}, {"馬連　普0307"}},
      {"quinella wheels", BetType::kQuinella, false, false, false, {1, 2}, {5}, {}, {"馬連　流01020205", "馬連　流020105"}},
      {"wide without axis", BetType::kWide, false, false, false, {}, {5}, {}, {}, "軸馬が選択されていません。"},
      {"quinella overlap", BetType::kQuinella, false, false, false, {1, 2}, {2}, {}, {},
       "無効な買い目（ゾロ目など）が選択されています。"},
      {"exacta single", BetType::kExacta, false, false, false, {4}, {9}, {}, {"馬単　普0409"}},
      {"exacta multi single", BetType::kExacta, false, false, true, {4}, {9}, {}, {"馬単　マ１040109"}},
      {"exacta wheels", BetType::kExacta, false, false, false, {1, 2}, {3, 4, 5}, {},
       {"馬単　流１010402030405", "馬単　流１020401030405"}},
      {"exacta multi wheels", BetType::kExacta, false, false, true, {1, 2}, {3, 4, 5}, {},
       {"馬単　マ１010402030405", "馬単　マ１0203030405"}},
      {"exacta fewer seconds", BetType::kExacta, false, false, false, {1, 2, 3}, {4}, {}, {"馬単　流２0403010203"}},
      {"exacta axis asked: second", BetType::kExacta, false, false, false, {1, 2}, {3, 4}, {},
       {"馬単　流２0303010204", "馬単　流２0403010203"}, nullptr, 1},
      {"exacta axis asked: first", BetType::kExacta, false, false, false, {1, 2}, {3, 4}, {},
       {"馬単　流１0103020304", "馬単　流１0203010304"}, nullptr, 2},
      {"exacta axis closed", BetType::kExacta, false, false, false, {1, 2}, {3, 4}, {}, {}, nullptr, 0},
      {"quinella formation", BetType::kQuinella, true, false, false, {1, 2}, {1, 2, 3}, {}, {"馬連　フ0203000102010203"}},
      {"formation only doubles", BetType::kWide, true, false, false, {1}, {1}, {}, {}, "有効な買い目がありません。"},
      {"trifecta formation, no third", BetType::kTrifecta, true, false, false, {1}, {2}, {}, {},
       "３着馬名が選択されていません。"},
      {"trio formation", BetType::kTrio, true, false, false, {1}, {2}, {3, 4}, {"３連複フ01010201020304"}},
      {"box too small", BetType::kTrio, false, true, false, {1, 2}, {}, {}, {}, "馬名が選択されていません。"},
      {"box", BetType::kExacta, false, true, false, {2, 5}, {}, {}, {"馬単　ボ020205"}},
      {"trio single", BetType::kTrio, false, false, false, {9}, {2}, {5}, {"３連複普020509"}},
      {"trio two axes", BetType::kTrio, false, false, false, {9}, {2}, {5, 6}, {"３連複流0209020506"}},
      {"trio keeps the lowest second axis", BetType::kTrio, false, false, false, {9}, {2, 3}, {5, 6},
       {"３連複流0209020506"}},
      {"trio axes ambiguous", BetType::kTrio, false, false, false, {1, 3}, {2}, {5}, {},
       "軸馬１と軸馬２が複数選択されています。"},
      {"trio F1 drops a lone axis", BetType::kTrio, false, false, false, {1, 2}, {}, {5}, {"３連複F101020205"}},
      {"trio too few", BetType::kTrio, false, false, false, {1}, {}, {5}, {}, "軸馬と相手馬の頭数が足りません。"},
      {"trifecta in both axis lists", BetType::kTrifecta, false, false, false, {4}, {4}, {1, 2, 3},
       {"３連単T10403010203", "３連単T20403010203"}},
      {"trifecta two axes", BetType::kTrifecta, false, false, false, {4}, {7}, {1}, {"３連単普040701"}},
      {"trifecta two axes multi", BetType::kTrifecta, false, false, true, {4}, {7}, {1, 2}, {"３連単M20407020102"}},
      {"trifecta ambiguous", BetType::kTrifecta, false, false, false, {1, 2}, {3}, {5}, {},
       "１着軸馬と２着軸馬が複数選択されています。"},
      {"trifecta no axis", BetType::kTrifecta, false, false, false, {}, {}, {5}, {}, "軸馬が選択されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BetSelection s;
    s.type = c.type;
    s.formation = c.formation;
    s.box = c.box;
    s.multi = c.multi;
    s.lists = {c.l1, c.l2, c.l3};
    int asked = 0;
    // The callback stands for the exacta question of which list is the axis. In these cases it is
    // asked only for the lists {1, 2} and {3, 4}, where answer 1 makes the second place the axis,
    // answer 2 the first place, and answer 0 cancels.
    const BetBuild build = BuildBets(s, [&] {
      ++asked;
      return c.axisAnswer;
    });
    // The question must be asked exactly once where the case gives an answer, and never otherwise.
    EXPECT_EQ(asked, c.axisAnswer >= 0 ? 1 : 0);
    std::vector<std::string> expected;
    for (const char* code : c.codes) expected.push_back(J(code));
    EXPECT_EQ(build.codes, expected);
    // Only the first line of a refusal is checked; a refused case must also build no codes, which
    // the codes check above covers, since those cases expect none.
    if (c.refusal) {
      ASSERT_FALSE(build.refusal.empty());
      EXPECT_EQ(build.refusal[0], J(c.refusal));
    } else {
      EXPECT_TRUE(build.refusal.empty());
    }
    // Cancelling is expected only for answer 0; it builds nothing and shows no refusal.
    EXPECT_EQ(build.cancelled, c.axisAnswer == 0);
  }
}

}  // namespace
}  // namespace zk
