// The painted card pages on the main window: the layout the painters read from the window's
// templates, the pages painted on their images, and pictures of full pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/forms/card_views.h"
#include "app/forms/main_form.h"
#include "app/forms/pending_services.h"
#include "card/card_state.h"
#include "cardview/card_templates.h"
#include "platform/vcl/testing/testing.h"
#include "settings/settings.h"
#include "support/sample_card.h"

namespace zk {
namespace {

class CardViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettings = Settings{};
    MainForm = &form_;
    testing::FillSampleCard(Card, 18);
    CardPrediction = testing::SamplePrediction(Card);
  }
  void TearDown() override {
    MainForm = nullptr;
    Card.Reset();
    CardPrediction = {};
    gSettings = Settings{};
  }
  void Show(TTabSheet* inner) {
    form_.MainPage->SetActivePage(form_.ShutsuSht);
    form_.ShutsuPage->SetActivePage(inner);
    form_.ImageCursor = inner == form_.YosouSht ? form_.YosouImg : form_.GosouImg;
  }
  TMainForm form_{nullptr};
};

// The painters' layout without a window is the window's own: a moved template panel or label
// shows here.
TEST_F(CardViewsTest, WindowTemplatesAreTheDesign) {
  const CardTemplates read = ReadCardTemplates(form_);
  const CardTemplates& design = DesignCardTemplates();
  for (const auto& [name, panel] : design.panels) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(read.panels.contains(name));
    const TemplatePanel& got = read.Panel(name);
    EXPECT_EQ(std::tie(got.x, got.y, got.w, got.h), std::tie(panel.x, panel.y, panel.w, panel.h));
    for (const auto& [labelName, box] : panel.labels) {
      SCOPED_TRACE(labelName);
      ASSERT_TRUE(got.labels.contains(labelName));
      EXPECT_EQ(got.Label(labelName), box);
    }
  }
}

TEST_F(CardViewsTest, PastRunsPageIsPaintedOnItsImage) {
  Show(form_.GosouSht);
  Card.SelectedCardRow = 2;
  PaintActiveCardPage();
  EXPECT_EQ(testing::PixelAt(*form_.GosouImg, 1, 18 + 1), kBracketColours[1]);
  EXPECT_EQ(testing::PixelAt(*form_.GosouImg, 1, 18 + 27 * 14 + 1), kBracketColours[7]);
  EXPECT_EQ(testing::PixelAt(*form_.GosouImg, 300, 18 + 27 + 25), Hex(0xFFFFC0));  // the selected row

  DeselectCardRow();
  EXPECT_EQ(testing::PixelAt(*form_.GosouImg, 300, 18 + 27 + 25), clWhite);
  EXPECT_EQ(Card.SelectedCardRow, 0);
}

TEST_F(CardViewsTest, NoCardLeavesTheGreenGround) {
  Card.CardLoaded = 0;
  Show(form_.YosouSht);
  ClearCardImages();
  PaintActiveCardPage();
  EXPECT_EQ(testing::PixelAt(*form_.YosouImg, 300, 40), clGreen);
}

// Pictures of both pages with 18 runners, for a look at overlaps, cut texts and glyphs.
TEST_F(CardViewsTest, SnapshotsOfFullPages) {
  const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "ZERKA_SNAPSHOT_DIR not set";
  Card.SelectedCardRow = 3;
  Card.SelectedCardColumn = 1;
  Card.RunnerHorseRecords = std::string(1609, ' ');
  Card.RunnerHorseRecordOffsets[3] = 0;
  Show(form_.GosouSht);
  PaintActiveCardPage();
  testing::SavePng(*form_.GosouImg, std::string(dir) + "/card_past_runs.png");
  Card.SelectedCardRow = 0;
  Show(form_.YosouSht);
  PaintActiveCardPage();
  testing::SavePng(*form_.YosouImg, std::string(dir) + "/card_prediction.png");
  CardPrediction.columnMode = 2;
  PaintActiveCardPage();
  testing::SavePng(*form_.YosouImg, std::string(dir) + "/card_prediction_indices.png");
}

}  // namespace
}  // namespace zk
