// The explanation of the confidence label: the hint before any prediction, the five standout
// lines, and the warning lines of ◎ and ○ by confidence letter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "predict/prediction_explanation.h"

namespace zk::test {
namespace {

// A three-runner card whose prediction ranks horse 1 then horse 2, both marked, at confidence 85;
// the fifth standout value starts at zero.
struct Fixture {
  EngineCard card;
  Prediction p;
  Fixture() {
    card.runnerCount = 3;
    p.ranked[0] = 1;
    p.ranked[1] = 2;
    p.markedCount = 2;
    p.confidence = 85;
    p.standout = {12, 8, 5, 3, 0, 0};
  }
};

TEST(PredictionExplanation, HintBeforeAnyPrediction) {
  Fixture f;
  // With no prediction made yet (false), the explanation is a four-line hint whatever the grade
  // mark.
  const std::vector<std::string> lines = PredictionExplanationLines(f.card, f.p, false, J("*Ａ*"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], J("指数計算をして、ここに、「◎突出度」（連軸として、◎馬"));
}

TEST(PredictionExplanation, LinesByLetterAndWarnings) {
  struct Case {
    const char* mark;
    bool firstWarned, secondWarned;
    int standout5;
    std::size_t lines;
    const char* last;
  };
  const Case cases[] = {
      {" 　 ", true, true, 0, 5, "「３着としての」○突出度…０pts"},
      {"*Ａ*", true, false, 0, 8, "　が、データ上での◎不安材料です。"},
      {"*Ａ*", false, false, 0, 7, " データ上では ◎に不安な点は見つかりません。"},
      {"*Ａ*", false, false, 4, 8, " データ上では ○に不安な点は見つかりません。"},
      {"*Ａ*", true, false, 4, 9, " ○には、データ上で不安な点は見つかりません。"},
      {"+Ｗ+", true, true, 0, 10, "　が、データ上での○不安材料です。"},
      {"*穴*", false, true, 0, 9, "　が、データ上での○不安材料です。"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Eight months' rest raises the 休み明け warning for that runner; zero raises none.
    f.card.runners[0].restMonths = c.firstWarned ? 8 : 0;
    f.card.runners[1].restMonths = c.secondWarned ? 8 : 0;
    // A nonzero fifth standout value adds lines about ○, as the cases with 4 show by their longer
    // line counts.
    f.p.standout[4] = c.standout5;
    const std::vector<std::string> lines = PredictionExplanationLines(f.card, f.p, true, J(c.mark));
    ASSERT_EQ(lines.size(), c.lines) << c.mark << c.firstWarned << c.secondWarned << c.standout5;
    EXPECT_EQ(lines.back(), J(c.last)) << c.mark;
    EXPECT_EQ(lines[0], J("「単勝としての」◎突出度…１２pts"));
    // When the first runner is warned and more than the five standout lines come back, the warning
    // heading is expected at index 6.
    if (c.firstWarned && c.lines > 5) {
      EXPECT_EQ(lines[6], J("【休み明け】"));
    }
  }
}

}  // namespace
}  // namespace zk::test
