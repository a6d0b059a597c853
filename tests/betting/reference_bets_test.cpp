// The bet panel's reference bets: the three labels by confidence, marked count, kind and field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betting/reference_bets.h"
#include "platform/text/cp932.h"

namespace zk {
namespace {

TEST(ReferenceBets, LabelsByConfidenceMarksKindAndField) {
  struct Case {
    const char* what;
    int confidence, marked, kind, runners, boundary;
    std::array<const char*, 3> labels;  // UTF-8
    int count;
  };
  const Case cases[] = {
      {"c 70, five marked", 70, 5, 1, 12, 5,
       {"馬連　〔３－５〕〔５－７〕〔１－５〕 〔５－12〕 （◎を連軸に）", "",
        "ワイド〔３－５〕〔５－７〕〔１－５〕　単勝〔５〕　複勝〔５〕"},
       4},
      {"c 30, five marked, kind 2: a box", 30, 5, 2, 12, 5,
       {"馬単　〔５,３,７,１,12〕５頭のボックス買い （表＆裏）", "", "３連複＆単1･2着〔５,３,７,１,12〕５頭のボックス買い"},
       10},
      {"c 40, six marked: ◎＆○流し", 40, 6, 1, 12, 6,
       {"馬連　〔３－５〕〔５－７〕〔３－７〕 〔１－５〕〔１－３〕〔５－12〕〔３－12〕〔５－９〕〔３－９〕 （◎＆○流し）", "",
        "ワイド〔３－５〕〔５－７〕〔３－７〕　単勝〔５〕〔３〕　複勝〔５〕"},
       9},
      {"c 40, exacta: the higher rank first; the trio wheel to the boundary", 40, 6, 2, 12, 4,
       {"馬単　〔５－３〕〔５－７〕〔３－７〕 〔５－１〕〔３－１〕〔５－12〕〔３－12〕〔５－９〕〔３－９〕 （◎＆○流し）", "",
        "３連複＆単1･2着〔５〕から〔３,７,１〕へ流し"},
       9},
      {"three runners", 70, 3, 1, 3, 3,
       {"馬連　〔３－５〕〔５－７〕 （◎を連軸に）", "", "ワイド 発売なし　単勝〔５〕　複勝〔５〕"}, 2},
      {"two runners", 70, 2, 1, 2, 2, {"馬連　 発売なし", "", "ワイド 発売なし　単勝〔５〕　複勝〔５〕"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReferenceBetInput in;
    in.predicted = true;
    in.kind = c.kind;
    in.confidence = c.confidence;
    in.marked = c.marked;
    in.boundary = c.boundary;
    in.runners = c.runners;
    in.ranked = {5, 3, 7, 1, 12, 9, 2, 4};
    in.axisMarks = J("◎＆○");
    const ReferenceBets out = MakeReferenceBets(in);
    EXPECT_EQ(out.count, c.count);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Cp932ToUtf8(out.labels[i]), c.labels[i]) << i;
  }
}

TEST(ReferenceBets, ALongListIsCutAt97BytesBetweenPairs) {
  ReferenceBetInput in;
  in.predicted = true;
  in.confidence = 30;
  in.marked = 8;
  in.boundary = 8;
  in.runners = 16;
  in.ranked = {1, 2, 3, 4, 5, 6, 7, 8};
  const ReferenceBets out = MakeReferenceBets(in);
  EXPECT_EQ(out.count, 10);
  EXPECT_EQ(out.labels[0].size(), 97u);
  EXPECT_EQ(Cp932ToUtf8(out.labels[0]),
            "馬連　〔１－２〕〔１－３〕〔２－３〕 〔１－４〕〔２－４〕〔３－４〕〔１－５〕〔２－５〕〔３－５〕");
  const std::string second = Cp932ToUtf8(out.labels[1]);
  EXPECT_TRUE(second.ends_with("〔４－５〕（ボックス買い）")) << second;
  EXPECT_EQ(out.labels[1].size(), 3u + 94u + std::string(J("（ボックス買い）")).size());
}

TEST(ReferenceBets, HintsWithoutAPrediction) {
  ReferenceBetInput in;
  EXPECT_EQ(Cp932ToUtf8(MakeReferenceBets(in).labels[0]), "(右下の「指数計算」ボタンを押すと、参考買い目が表示されます)");
  in.predicted = true;
  in.marked = 1;
  in.ranked = {4};
  const ReferenceBets one = MakeReferenceBets(in);
  EXPECT_EQ(Cp932ToUtf8(one.labels[0]), "(評価できない馬が多いため、予想印＆参考買い目は表示しません)");
  EXPECT_TRUE(one.labels[1].empty());
  EXPECT_TRUE(one.labels[2].empty());
}

TEST(ReferenceBets, CountByConfidence) {
  EXPECT_EQ(ReferenceBetCountFor(30, 5, 15, 0), 10);
  EXPECT_EQ(ReferenceBetCountFor(30, 8, 15, 0), 10);  // 28 above the limit
  EXPECT_EQ(ReferenceBetCountFor(30, 8, 5, 0), 3);
  EXPECT_EQ(ReferenceBetCountFor(40, 10, 15, 0), 15);  // 17 above: ((15 + 1) / 2) × 2 − 1
  EXPECT_EQ(ReferenceBetCountFor(60, 2, 15, 0), 1);
  EXPECT_EQ(ReferenceBetCountFor(60, 7, 15, 0), 7);
  EXPECT_EQ(ReferenceBetCountFor(85, 7, 15, 0), 6);
  EXPECT_EQ(ReferenceBetCountFor(100, 7, 15, 4), 4);
}

}  // namespace
}  // namespace zk
