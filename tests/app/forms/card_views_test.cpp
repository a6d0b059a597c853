// The painted card pages on the main window: the layout the painters read from the window's
// templates, the pages painted on their images, and pictures of full pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_views.h"
#include "app/forms/main_form.h"
#include "card/card_state.h"
#include "cardview/card_templates.h"
#include "platform/vcl/testing/testing.h"
#include "cardview/forms/prediction_dialogs.h"
#include "card/card_pointer.h"
#include "card/card_tabs.h"
#include "card/forms/disregard_form.h"
#include "card/prediction_services.h"
#include "core/state.h"
#include "predict/day_prediction.h"
#include "predict/predict_state.h"
#include "settings/settings.h"
#include "support/sample_card.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

class CardViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSettings = Settings{};
    MainForm = &form_;
    testing::FillSampleCard(Card, 18);
    CardPrediction = testing::SamplePrediction(Card);
    Predict.Reset();
    Core.UiReady = 1;
    InstallCardViewHooks();
  }
  void TearDown() override {
    CardPointerHooks.Reset();
    CardTabHooks.Reset();
    Predict.Reset();
    Core.UiReady = 0;
    MainForm = nullptr;
    Card.Reset();
    CardPrediction = {};
    gSettings = Settings{};
  }
  void Show(TTabSheet* inner) {
    form_.MainPage->SetActivePage(form_.ShutsuSht);
    form_.ShutsuPage->SetActivePage(inner);
    form_.ImageCursor = inner == form_.YosouSht   ? form_.YosouImg
                        : inner == form_.ShisuSht ? form_.ShisuImg
                                                  : form_.GosouImg;
  }
  TMainForm form_{nullptr};
};

// The window builds its hidden templates from the design table and paints from what it reads
// back of them: that is the design, field for field (a box, font or background lost on the way
// shows here), and each template lies hidden on its page.
TEST_F(CardViewsTest, WindowPaintsTheDesignItBuiltItsTemplatesFrom) {
  const CardTemplates read = ReadCardTemplates(form_);
  const CardTemplates& design = DesignCardTemplates();
  EXPECT_EQ(read.panels, design.panels);
  for (const auto& [name, panel] : CardTemplateDesign()) {
    SCOPED_TRACE(name);
    auto* sheet = form_.Find<TTabSheet>(panel.page);
    ASSERT_NE(sheet, nullptr);
    if (name == panel.page) continue;  // the page's own fields
    auto* built = sheet->Find<TPanel>(name);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->Visible());
  }
  EXPECT_EQ(form_.InfoLbl->Caption(), CardTemplateDesign().find("GosouSht")->second.fields.at("InfoLbl").caption);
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

// The main window's repaint paints the card page shown, though the page control covers the
// window's whole client area.
TEST_F(CardViewsTest, RepaintOfTheMainWindowPaintsTheCardPageShown) {
  form_.Show();
  Show(form_.GosouSht);
  testing::ProcessEventsFor(50);
  ClearCardImages();
  ASSERT_NE(testing::PixelAt(*form_.GosouImg, 1, 18 + 1), kBracketColours[1]);
  form_.Repaint();
  EXPECT_EQ(testing::PixelAt(*form_.GosouImg, 1, 18 + 1), kBracketColours[1]);
}

TEST_F(CardViewsTest, NoCardLeavesTheGreenGround) {
  Card.CardLoaded = 0;
  Show(form_.YosouSht);
  ClearCardImages();
  PaintActiveCardPage();
  EXPECT_EQ(testing::PixelAt(*form_.YosouImg, 300, 40), clGreen);
}

TEST_F(CardViewsTest, PredictionPageHeadingsSortAndSwitch) {
  Show(form_.YosouSht);
  for (int n = 1; n <= 18; ++n) Card.PopularityText[n] = std::to_string(19 - n);  // the last runner is the favourite
  testing::ClickAt(*form_.YMTOddsPnl, 5, 5);
  EXPECT_EQ(Predict.CardSortKey, 8);
  EXPECT_EQ(CardPrediction.rowOrder[1], 18);
  EXPECT_EQ(form_.YMTOddsPnl->Color(), Hex(0xE0F0FF));
  EXPECT_EQ(form_.YMWakuPnl->Color(), Hex(0xB0C0FF));
  testing::ClickAt(*form_.YMWakuPnl, 5, 5);
  EXPECT_EQ(CardPrediction.rowOrder[1], 1);

  gSettings.PredictionColumnMode = 1;
  testing::ClickAt(*form_.YMPowerPnl, 5, 5, mbRight);  // a right press switches the last column
  EXPECT_EQ(gSettings.PredictionColumnMode, 2);
  EXPECT_EQ(form_.YKirikaeLbl->Caption(), J("先行指数 複勝ｵｯｽﾞ 馬体重"));
  EXPECT_EQ(Predict.CardSortKey, 0);
}

TEST_F(CardViewsTest, PointerOverThePredictionRowsSelectsThem) {
  Show(form_.YosouSht);
  PaintActiveCardPage();
  testing::MouseMoveTo(*form_.YosouImg, 300, 18 + 27 * 2 + 5);
  EXPECT_EQ(Card.SelectedCardRow, 3);
  EXPECT_EQ(testing::PixelAt(*form_.YosouImg, 320, 18 + 27 * 2 + 25), Hex(0xFFFFC0));
  testing::MouseMoveTo(*form_.YosouImg, 10, 18 + 27 * 2 + 5);  // the bracket column is outside
  EXPECT_EQ(Card.SelectedCardRow, 0);
  EXPECT_EQ(testing::PixelAt(*form_.YosouImg, 320, 18 + 27 * 2 + 25), clWhite);
}

TEST_F(CardViewsTest, ClicksOnTheCommentAndUserMarkColumnsOpenTheirWindows) {
  Show(form_.YosouSht);
  PaintActiveCardPage();
  testing::ModalDriver driver;
  driver.Answer("YCommentForm").SetText("CommentEdit", J("次走狙い")).Click("KetteiBtn");
  testing::MouseMoveTo(*form_.YosouImg, 900, 18 + 27 + 5);
  testing::ClickAt(*form_.YosouImg, 900, 18 + 27 + 5);
  EXPECT_EQ(Card.UserComments[2], J("次走狙い"));

  driver.Answer("YUserForm").Do([](TForm& f) {
    auto& list = *f.Find<TListBox>("ShirushiLst");
    list.SetItemIndex(2);
    testing::DoubleClickAt(list, 10, 10 + 2 * list.ItemHeight());
  });
  testing::MouseMoveTo(*form_.YosouImg, 650, 18 + 27 * 3 + 5);
  testing::ClickAt(*form_.YosouImg, 650, 18 + 27 * 3 + 5);
  EXPECT_EQ(Card.UserMarks[4], J("▲"));
  EXPECT_TRUE(Predict.UserMarksPresent);
  EXPECT_EQ(driver.Pending(), 0);
}

// After a whole-day run the race's row on the one-day page shows whether the user marked it.
TEST_F(CardViewsTest, UserMarksOfARaceShowInItsRowOfTheOneDayPage) {
  Show(form_.YosouSht);
  PaintActiveCardPage();
  Card.CurrentCourseIndex = Card.SelectedCourse = 2;
  Card.CurrentRaceIndex = Card.SelectedRace = 5;
  Predict.DayPredictionDone = true;
  for (std::string& mark : Card.UserMarks) mark.clear();
  DayRow& row = DayRun.Rows[2][5];
  row[1] = J("１");
  row[25] = J("　");
  auto chooseMark = [&](int item) {
    testing::ModalDriver driver;
    driver.Answer("YUserForm").Do([item](TForm& f) {
      auto& list = *f.Find<TListBox>("ShirushiLst");
      list.SetItemIndex(item);
      testing::DoubleClickAt(list, 10, 10 + item * list.ItemHeight());
    });
    testing::MouseMoveTo(*form_.YosouImg, 650, 18 + 27 * 3 + 5);
    testing::ClickAt(*form_.YosouImg, 650, 18 + 27 * 3 + 5);
  };
  chooseMark(0);  // ◎
  EXPECT_EQ(form_.AYosouGrid2->Cells(25, 5), J(" 印"));
  EXPECT_EQ(form_.AYosouGrid2->Cells(1, 5), J(" １"));
  chooseMark(8);  // no mark: the race has none left
  EXPECT_FALSE(Predict.UserMarksPresent);
  EXPECT_EQ(form_.AYosouGrid2->Cells(25, 5), J(" 　"));
  DayRun.Reset();
}

// The race's output button offers the computation while the indices are not computed, and
// opens the output window whatever the answer.
TEST_F(CardViewsTest, RaceOutputOffersTheComputationAndOpensTheWindowEitherWay) {
  testing::ScriptedDialogs dialogs;
  testing::ModalDriver driver;
  int computed = 0;
  std::uint8_t readyWhileComputing = 1;
  PredictionHooks.ComputeIndices = [&] {
    ++computed;
    readyWhileComputing = Core.UiReady;
    Predict.IndicesComputed = true;
    return true;
  };
  Show(form_.YosouSht);
  Predict.IndicesComputed = false;
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    dialogs.Answer(answer);
    driver.Answer("OutputForm").Click("TojiruBtn");
    testing::Click(*form_.OutputBtn);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().lines,
              (std::vector<std::string>{J("まだ、指数が計算されていません。"), J("計算をしてから、出力しますか？")}));
    ASSERT_FALSE(driver.Shown().empty());
    EXPECT_EQ(driver.Shown().back().caption, J("予想結果の出力"));
    EXPECT_EQ(computed, answer == 1 ? 1 : 0);
  }
  EXPECT_EQ(readyWhileComputing, 0);
  EXPECT_EQ(Core.UiReady, 1);
  // Computed: straight to the window.
  driver.Answer("OutputForm").Click("TojiruBtn");
  testing::Click(*form_.OutputBtn);
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(driver.Shown().size(), 3u);
  PredictionHooks.Reset();
}

TEST_F(CardViewsTest, PrizeMoneyShowsWhileThePointerRestsOnTheHeadersPrize) {
  Show(form_.GosouSht);
  PaintActiveCardPage();
  testing::MouseMoveTo(*form_.ShoukinPnl, 10, 10);
  EXPECT_EQ(Card.PrizePanelShown, 1);
  Card.PrizePanelShown = 0;
  Show(form_.YosouSht);
  testing::MouseMoveTo(*form_.ShoukinPnl, 12, 12);
  EXPECT_EQ(Card.PrizePanelShown, 0);  // the prediction page has no such strip
}

// The index page on its image: its best runs coloured, the pointer's row and run followed with
// the runner's graph and the run's panel beside it, and the hover ended by the shared handler
// of the window's other controls.
TEST_F(CardViewsTest, IndexPageFollowsThePointerAndTheWindowEndsTheHover) {
  testing::FillSampleEngineResults(Card);
  Predict.Runs.speed[1] = {500, 560, 480, 560, 0};  // runner 2: runs 2 and 4 are its best
  Card.RunnerHorseRecords = std::string(1609, ' ');
  Card.RunnerHorseRecordOffsets[2] = 0;
  Show(form_.ShisuSht);
  PaintActiveCardPage();
  TImage& image = *form_.ShisuImg;
  const int row2 = 18 + 27, y0 = 18 + 27 * 18 + 1;
  EXPECT_EQ(testing::PixelAt(image, 764 + 45, row2 + 24), Hex(0xFFD0D0));  // ２走前
  EXPECT_EQ(testing::PixelAt(image, 578 + 45, row2 + 24), Hex(0xFFD0D0));  // ４走前
  EXPECT_EQ(testing::PixelAt(image, 857 + 45, row2 + 24), clWhite);

  testing::MouseMoveTo(image, 100, row2 + 5);
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(2, -1));
  EXPECT_EQ(testing::PixelAt(image, 857 + 45, row2 + 24), Hex(0xFFFFC0));
  // The graph's point of the second run back, a best run: 4 pixels below the strip's top.
  EXPECT_EQ(testing::PixelAt(image, 149 + 219 - 49 + 4, y0 + 4 + 4), clRed);

  testing::MouseMoveTo(image, 764 + 10, row2 + 5);
  EXPECT_EQ(Card.SelectedCardColumn, 2);
  EXPECT_EQ(testing::PixelAt(image, 503 + 2, y0 + 44), Hex(0xFFFFC0));  // the run's heading beside the graph
  EXPECT_EQ(testing::PixelAt(image, 149 + 219 - 49 + 4, y0 + 4 + 4), clRed);

  testing::MouseMoveTo(*form_.ShisuHeadingPnls[1], 5, 5);
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(0, 0));
  EXPECT_EQ(testing::PixelAt(image, 857 + 45, row2 + 24), clWhite);
  EXPECT_EQ(testing::PixelAt(image, 149 + 219 - 49 + 4, y0 + 4 + 4), clWhite);
}

TEST_F(CardViewsTest, IndexPageDisregardColumnOpensTheDialogOfTheRowWhenReady) {
  Show(form_.ShisuSht);
  PaintActiveCardPage();
  TImage& image = *form_.ShisuImg;
  const int row3 = 18 + 27 * 2 + 13;
  testing::ModalDriver driver;
  int dialogRow = 0;
  driver.Answer("DogaishiInForm")
      .Do([&](TForm& f) { dialogRow = static_cast<TDogaishiInForm&>(f).State.row; })
      .CloseWindow();
  testing::MouseMoveTo(image, 960, row3);
  testing::ClickAt(image, 960, row3);
  EXPECT_EQ(dialogRow, 3);
  EXPECT_EQ(driver.Pending(), 0);

  // While the program is busy a click opens nothing (an unanswered dialog would fail here).
  Core.UiReady = 0;
  testing::ClickAt(image, 960, row3);
  EXPECT_EQ(driver.Shown().size(), 1u);
}

// Pictures of both pages with 18 runners, for a look at overlaps, cut texts and glyphs.
TEST_F(CardViewsTest, SnapshotsOfFullPages) {
  const char* dir = std::getenv("ZERKA_SNAPSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "ZERKA_SNAPSHOT_DIR not set";
  testing::FillSampleEngineResults(Card);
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
  gSettings.PredictionColumnMode = 2;
  PaintActiveCardPage();
  testing::SavePng(*form_.YosouImg, std::string(dir) + "/card_prediction_indices.png");
  // The index page with the pointer on a runner's last run: its graph and the run's panel.
  Show(form_.ShisuSht);
  PaintActiveCardPage();
  testing::MouseMoveTo(*form_.ShisuImg, 870, 18 + 27 * 2 + 5);
  testing::SavePng(*form_.ShisuImg, std::string(dir) + "/card_indices.png");
  // Each page on paper: the page's picture stretched over the printed page's width.
  for (TImage* image : {form_.GosouImg, form_.YosouImg}) {
    Printer().SetOutputFile(std::string(dir) + (image == form_.GosouImg ? "/card_past_runs.pdf" : "/card_prediction.pdf"));
    Printer().SetOrientation(poLandscape);
    Printer().BeginDoc();
    const int width = Printer().PageWidth();
    Printer().Canvas().StretchDraw(Rect(0, 0, width, width * image->Height() / image->Width()), image->Picture());
    Printer().EndDoc();
  }
}

}  // namespace
}  // namespace zk
