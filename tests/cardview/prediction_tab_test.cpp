// The prediction page's headings, clicks and summary.

#include "cardview/prediction_tab.h"

#include <gtest/gtest.h>

#include <vector>

#include "cardview/card_templates.h"
#include "platform/text/cp932.h"
#include "support/sample_card.h"

namespace zk {
namespace {

// Each test starts from a five-runner sample card and a prediction built from it, then changes
// only the fields it needs.
class PredictionTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::FillSampleCard(card_, 5);
    // Runner 5 is set back to not scratched so that every test sees five active rows unless it
    // scratches the runner again, as the sort test does.
    card_.ScratchCode[5] = 0;
    pred_ = testing::SamplePrediction(card_);
  }
  // Sorts the rows and then copies the order from slot 1 through RunnerCount, because slot 0 is
  // never a row. With five runners that is elements 1 to 5.
  std::vector<int> Rows() {
    SortPredictionRows(card_, pred_);
    return std::vector<int>(pred_.rowOrder.begin() + 1, pred_.rowOrder.begin() + 1 + card_.RunnerCount);
  }
  CardState card_;
  PredictionView pred_;
};

// Each case whose index, cache or finish flag is off expects the plain order 1 to 5. Key 3 takes
// closingOrder slots 1 to 5 as given. Key 9 orders by finish: the texts for horses 1 to 5 are
// ３,１,５,２,４, which gives 2,4,1,5,3.
TEST_F(PredictionTabTest, SortKeysOrderTheRows) {
  // Styles 逃 先 差 追 逃; user marks: 2 ◎, 4 無, 5 scratched, 1 注; popularity 1..5; finish.
  card_.RunnerStyles[5] = J("逃");
  card_.UserMarks[1] = J("注");
  card_.UserMarks[4] = J("無");
  card_.ScratchCode[5] = 1;
  card_.FinishPositionText = {"", J("３"), J("１"), J("５"), J("２"), J("４")};
  pred_.closingOrder = {0, 3, 1, 2, 5, 4};
  pred_.rankedNumbers = {0, 4, 2};
  pred_.markedCount = 2;
  card_.ProgramMarks[5] = J("？");
  struct Case {
    int key;
    bool indices, fromCache, finishKnown;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {0, true, true, false, {1, 2, 3, 4, 5}},
      {1, true, true, false, {1, 5, 2, 3, 4}},
      {3, true, true, false, {3, 1, 2, 5, 4}},
      {3, false, true, false, {1, 2, 3, 4, 5}},  // before the indices exist
      {6, true, true, false, {4, 2, 5, 1, 3}},
      {6, true, false, false, {1, 2, 3, 4, 5}},
      {7, true, true, false, {2, 1, 3, 4, 5}},
      {8, true, true, false, {1, 2, 3, 4, 5}},
      {9, true, true, true, {2, 4, 1, 5, 3}},
      {9, true, true, false, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    pred_.sortKey = c.key;
    pred_.indicesComputed = c.indices;
    pred_.fromCache = c.fromCache;
    card_.FinishKnown = c.finishKnown;
    EXPECT_EQ(Rows(), c.rows);
  }
}

// Key 4 lights all three speed headings. Of those three, key 5 lights only YMBestSPPnl.
TEST_F(PredictionTabTest, HeadingsLitByTheKey) {
  EXPECT_TRUE(SortHeadingLit(0, "YMWakuPnl"));
  EXPECT_FALSE(SortHeadingLit(0, "YMBameiPnl"));
  for (const char* panel : {"YMSpeedPnl", "YMSPAidaPnl", "YMBestSPPnl"}) EXPECT_TRUE(SortHeadingLit(4, panel)) << panel;
  EXPECT_TRUE(SortHeadingLit(5, "YMBestSPPnl"));
  EXPECT_FALSE(SortHeadingLit(5, "YMSpeedPnl"));
}

// The expectations imply that rows start at y 18 and are 27 high. With five rows, y 18 + 135 falls
// below the last row. With ten rows, 18 + 269 is the last pixel inside and 18 + 270 is outside.
// Row 3 covers y 72 to 98, so y 75 maps to row 3. An x outside the grid gives row 0.
TEST_F(PredictionTabTest, ClickedColumns) {
  const CardTemplates& t = DesignCardTemplates();
  struct Case {
    int x, y;
    PredictionColumn column;
  };
  const Case cases[] = {
      {900, 20, PredictionColumn::Comment},   {650, 40, PredictionColumn::UserMark},
      {260, 18, PredictionColumn::Trainer},   {195, 100, PredictionColumn::Jockey},
      {21, 60, PredictionColumn::HorseName},  {194, 60, PredictionColumn::HorseName},
      {10, 60, PredictionColumn::None},       {500, 60, PredictionColumn::None},
      {900, 18 + 27 * 5, PredictionColumn::None},  // below the last of five rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PredictionColumnAt(t, 5, c.x, c.y), c.column) << c.x << "," << c.y;
  }
  EXPECT_EQ(PredictionColumnAt(t, 10, 900, 18 + 269), PredictionColumn::Comment);
  EXPECT_EQ(PredictionColumnAt(t, 10, 900, 18 + 270), PredictionColumn::None);
  EXPECT_EQ(PredictionRowAt(t, 5, 100, 18 + 27 * 2 + 3), 3);
  EXPECT_EQ(PredictionRowAt(t, 5, 10, 30), 0);
  EXPECT_EQ(PredictionRowAt(t, 5, 991, 30), 0);
}

// The summary's ◎ figures are 0p and 12p taken from these standout values.
TEST_F(PredictionTabTest, SummaryAndConfidence) {
  pred_.standout = {0, -1, 12, 5, 5, -1};
  struct Case {
    std::uint8_t kind;
    bool indices;
    const char* rate;
    const char* central;
    int mode;
    const char* text;
  };
  // A rate below 100 adds the central rate in brackets. Card kind 3 without indices shows the
  // virtual-number note instead of the rate. Mode 2 gives no text.
  const Case cases[] = {
      {1, true, "100", "100", 1, "【成績参照率…100％，◎突出…０p，◎複突…１２p】"},
      {1, true, "85", "100", 1, "【成績参照率…85％［中央100％］，◎突出…０p，◎複突…１２p】"},
      {3, false, "", "", 1, "【※仮想馬番 指数未計算，◎突出…０p，◎複突…１２p】"},
      {1, true, "100", "100", 2, ""},
  };
  for (const Case& c : cases) {
    card_.CardKind = c.kind;
    pred_.indicesComputed = c.indices;
    EXPECT_EQ(PredictionSummaryText(card_, pred_, c.mode, c.rate, c.central), J(c.text));
  }
  // A blank rating becomes the default label only when the flag is set. A non-blank rating passes
  // through unchanged.
  const std::string unrated = " " + J("　") + " ";
  EXPECT_EQ(ConfidenceLabelText(unrated, true), J("普通"));
  EXPECT_EQ(ConfidenceLabelText(unrated, false), unrated);
  EXPECT_EQ(ConfidenceLabelText(J("*Ａ*"), true), J("*Ａ*"));
  // The mode toggles between 1 and 2. Any other value goes to 1.
  EXPECT_EQ(NextPredictionColumnMode(1), 2);
  EXPECT_EQ(NextPredictionColumnMode(2), 1);
  EXPECT_EQ(NextPredictionColumnMode(0), 1);
}

}  // namespace
}  // namespace zk
