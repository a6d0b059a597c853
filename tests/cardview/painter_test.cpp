// The card pages painted on a recording: where each text lands, in which face and colour, on
// which background, over a card state filled by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cardview/card_painter.h"
#include "cardview/card_templates.h"
#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"
#include "support/sample_card.h"

namespace zk {
namespace {

// Two colours the cases share: the pale yellow that a selected row's cells are filled with, and
// the brown used for scratch notices and for an unset jockey.
constexpr TColor kPaleYellow = Hex(0xFFFFC0);
constexpr TColor kBrown = Hex(0x804000);

// Each test starts from a ten-runner card and a prediction taken from it, paints through a fresh
// CardPainter onto a recording canvas, then queries the recorded operations by text or by point.
class PainterTest : public ::testing::Test {
 protected:
  // The prediction is read from the card, so the card must be filled before it.
  void SetUp() override {
    testing::FillSampleCard(Card, 10);
    pred_ = testing::SamplePrediction(Card);
  }
  // Card is not a member of this fixture, so it is reset here; without this, fields one test sets
  // by hand would carry into the next test.
  void TearDown() override { Card.Reset(); }

  // Clearing the recording before each painter is built means every query sees only what was drawn
  // since this call. A painter kept and reused, as in the boundary test, adds to the same
  // recording.
  CardPainter Painter(CardPage page = CardPage::PastRuns, CardViewOptions options = {}) {
    canvas_.recording.Clear();
    return CardPainter(canvas_, DesignCardTemplates(), Card, pred_, page, options);
  }
  // Throws instead of returning null, so a text that was not drawn fails the test with its own
  // name rather than crashing on the dereference.
  const TCanvasOp& Text(std::string_view utf8) {
    const TCanvasOp* op = canvas_.recording.FindText(J(utf8));
    if (op == nullptr) throw std::runtime_error("not drawn: " + std::string(utf8));
    return *op;
  }
  bool Drawn(std::string_view utf8) const { return canvas_.recording.FindText(J(utf8)) != nullptr; }
  // Rows are 27 px apart from 18 down, so row 1 starts at 18, row 2 at 45 and row 11 at 288.
  static int Top(int row) { return 18 + 27 * (row - 1); }

  TRecordingCanvas canvas_;
  PredictionView pred_;
};

// The name cell starts at x 21 and the name is drawn 22 px into it, 1 px below the row top.
// Trailing full-width spaces are not part of the drawn text. A 20-byte name keeps the fixed-pitch
// face, while the longer name switches to the proportional face 1 px further right. Scratch code 1
// adds strike-out to bold.
TEST_F(PainterTest, NameCellFaceAndPlaceFollowTheName) {
  struct Case {
    const char* name;
    std::uint8_t scratch;
    const char* shown;
    const char* face;
    int x;
    TFontStyles style;
  };
  const Case cases[] = {
      {"ドウデュース　　", 0, "ドウデュース", "ＭＳ ゴシック", 21 + 22, fsBold},
      {"ジャスティンミラノ号　", 0, "ジャスティンミラノ号", "ＭＳ ゴシック", 21 + 22, fsBold},  // 20 bytes
      {"ジャスティンミラノ号Ａ", 0, "ジャスティンミラノ号Ａ", "ＭＳ Ｐゴシック", 21 + 22 + 1, fsBold},
      {"アスコリピチェーノ　Ｘ", 1, "アスコリピチェーノ", "ＭＳ ゴシック", 21 + 22, fsBold | fsStrikeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Card.RunnerNames[2] = J(c.name);
    Card.ScratchCode[2] = c.scratch;
    // The painter is rebuilt for each case, so Text only finds what this case drew.
    Painter().PaintNameCell(2);
    const TCanvasOp& op = Text(c.shown);
    EXPECT_EQ(op.fontName, J(c.face));
    EXPECT_EQ(op.rect.Left, c.x);
    EXPECT_EQ(op.rect.Top, Top(2) + 1);
    EXPECT_EQ(op.fontStyle, c.style);
  }
}

// On row 3, a full-width sex and age starts at cell + 45, while the half-width or empty forms
// start 2 px further left. The sire's face depends on the text, and an empty sire draws the
// placeholder 2 px left of the usual + 72.
TEST_F(PainterTest, NameCellSexAgeAndSire) {
  struct Case {
    const char* sexAge;
    const char* sire;
    const char* shownAge;
    int ageX;
    const char* shownSire;
    const char* sireFace;
    int sireX;
  };
  const int cell = 21;
  const Case cases[] = {
      {"牡３", "ハーツクライ　", "牡３", cell + 45, "ハーツクライ", "ＭＳ Ｐゴシック", cell + 72},
      {"ｾﾝ５", "Ｄｅｅｐ　Ｉｍｐａｃｔ", "ｾﾝ５", cell + 43, "Deep", "ＭＳ ゴシック", cell + 72},
      {"", "Galileo Gold Storm Cat Northern", "不明", cell + 43, "Galileo Gold Storm Cat Northern", "MS UI Gothic",
       cell + 72},
      {"牝４", "", "牝４", cell + 45, "(データ未登録)", "ＭＳ Ｐゴシック", cell + 70},
  };
  for (const Case& c : cases) {
    // Traced by the expected sire text, because the sex and age is empty in one case.
    SCOPED_TRACE(c.shownSire);
    Card.RunnerSexAge[3] = J(c.sexAge);
    Card.SireNames[3] = J(c.sire);
    Painter().PaintNameCell(3);
    EXPECT_EQ(Text(c.shownAge).rect.Left, c.ageX);
    const TCanvasOp& sire = Text(c.shownSire);
    EXPECT_EQ(sire.fontName, J(c.sireFace));
    EXPECT_EQ(sire.rect.Left, c.sireX);
  }
}

// The weight is normally drawn at cell + 18 on the lower line (Top + 14). With JockeyChanged set
// it gains a trailing "*" and starts 3 px further left. Scratch codes 1 and 3 replace it with
// brown notices at + 5. With an empty or unset jockey, the weight line rises to Top + 8 and no
// jockey text is drawn.
TEST_F(PainterTest, JockeyCellWeightLine) {
  struct Case {
    const char* jockey;
    const char* weight;
    std::uint8_t scratch;
    bool changed;
    const char* shownWeight;
    int x, y;
    TColor colour;
    bool jockeyShown;
  };
  const int cell = 195;
  const Case cases[] = {
      {"武豊", "57", 0, false, "57", cell + 15 + 3, Top(4) + 14, clBlack, true},
      {"武豊", "52.5", 0, true, "52.5*", cell + 15, Top(4) + 14, clBlack, true},
      {"武豊", "57", 1, false, "(取消)", cell + 5, Top(4) + 14, kBrown, true},
      {"武豊", "57", 3, false, "(除外)", cell + 5, Top(4) + 14, kBrown, true},
      {"", "57", 0, false, "57", cell + 18, Top(4) + 8, clBlack, false},
      {"(未定)", "57", 0, false, "(未定)", cell + 5, Top(4) + 8, kBrown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownWeight);
    Card.RunnerJockeyNames[4] = J(c.jockey);
    Card.RunnerWeights[4] = c.weight;
    Card.ScratchCode[4] = c.scratch;
    Card.JockeyChanged[4] = c.changed;
    Painter().PaintJockeyCellTexts(4);
    const TCanvasOp& w = Text(c.shownWeight);
    EXPECT_EQ(w.rect.Left, c.x);
    EXPECT_EQ(w.rect.Top, c.y);
    EXPECT_EQ(w.fontColor, c.colour);
    // Probes a point inside the jockey line to tell whether any jockey text was drawn there,
    // without depending on what it says.
    EXPECT_EQ(!canvas_.recording.TextAt(cell + 6, Top(4) + 4).empty(), c.jockeyShown);
  }
}

// Names and comment lines are cut by bytes but never through a double-byte character. The jockey
// name keeps its 7 ASCII bytes because the kanji would cross the limit, and the trainer name keeps
// its 5.
TEST_F(PainterTest, CutsFallOnCharacterBoundaries) {
  Card.RunnerJockeyNames[1] = "ABCDEFG" + J("漢");  // the 8th byte starts a kanji
  Card.RunnerTrainerNames[1] = "ABCDE" + J("字");
  CardPainter painter = Painter();
  painter.PaintJockeyCellTexts(1);
  painter.PaintTrainerCellTexts(1);
  EXPECT_TRUE(canvas_.recording.FindText("ABCDEFG"));
  EXPECT_TRUE(canvas_.recording.FindText("ABCDE"));
  // With 29 ASCII bytes first, the kanji would take bytes 30 and 31 of a 30-byte line. The first
  // line therefore stops at 29 bytes, and both kanji move to the second line.
  EXPECT_EQ(CommentLines(std::string(29, 'a') + J("漢字") + "b")[0], std::string(29, 'a'));
  EXPECT_EQ(CommentLines(std::string(29, 'a') + J("漢字") + "b")[1], J("漢字") + "b");
  // Traced example: 28 + 2 bytes fill line one exactly at 30. Line two is the second kanji plus 28
  // 'b', also 30 bytes, so the trailing kanji does not fit.
  const std::string sixty = std::string(28, 'a') + J("漢字") + std::string(28, 'b') + J("漢");
  EXPECT_EQ(CommentLines(sixty)[0].size(), 30u);
  EXPECT_EQ(CommentLines(sixty)[1], J("字") + std::string(28, 'b'));  // the last kanji would be cut
}

// The training-centre text is centred on x 281 (257 + 24), to within a pixel. Once the trainer
// name is cleared, the fallback text sits 6 px above the usual lower-line offset of 14.
TEST_F(PainterTest, TrainerCellCentresTheTrainingCentre) {
  Painter().PaintTrainerCellTexts(1);
  const TCanvasOp& centre = Text("(栗東)");
  EXPECT_NEAR((centre.rect.Left + centre.rect.Right) / 2.0, 257 + 24, 1.0);
  Card.RunnerTrainerNames[1].clear();
  Painter().PaintTrainerCellTexts(1);
  EXPECT_EQ(Text("(不明)").rect.Top, Top(1) + 14 - 6);
}

// With region colouring on, the jockey cell at x 195 is filled by region: one region lightens from
// D0 to E0 when selected, while the others are checked in only one state here. An empty jockey
// gives white, or pale yellow when selected, whatever the region. The grey right edge at x 256 is
// drawn in every case.
TEST_F(PainterTest, RegionColoursOfJockeyAndTrainerCells) {
  struct Case {
    const char* region;
    const char* jockey;
    bool selected;
    TColor fill;
  };
  const Case cases[] = {
      {"栗東", "武豊", false, Hex(0xFFD0D0)},   {"栗東", "武豊", true, Hex(0xFFE0E0)},
      {"美浦", "武豊", false, Hex(0xD0D0FF)},   {"地方", "武豊", true, Hex(0xD0FFD0)},
      {"栗東", "", false, clWhite},            {"栗東", "", true, kPaleYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + c.jockey + (c.selected ? " selected" : ""));
    Card.RunnerJockeyBases[6] = J(c.region);
    Card.RunnerJockeyNames[6] = J(c.jockey);
    // Zero stands for no selected row, the value DeselectRow leaves behind.
    Card.SelectedCardRow = c.selected ? 6 : 0;
    Painter(CardPage::PastRuns, {.colourJockeysByRegion = true}).PaintJockeyCell(6);
    EXPECT_EQ(canvas_.recording.FillAt(200, Top(6) + 5), c.fill);
    EXPECT_EQ(canvas_.recording.FillAt(195 + 61, Top(6) + 5), Hex(0x808080));  // the right edge
  }
  Card.SelectedCardRow = 0;
  // Default options turn colouring off, so the unselected cell is white even with a region set.
  Painter().PaintJockeyCell(6);  // colouring off
  EXPECT_EQ(canvas_.recording.FillAt(200, Top(6) + 5), clWhite);
}

// Each horse's own row shows its bracket's colour, but its number is placed inside the bracket's
// block. In a two-horse block the numbers sit at + 3 and + 35 from the block top; in a three-horse
// block the first is at + 3 and the third at + 61. For example, with 17 runners, horse 14 is the
// second of bracket 7, whose block starts at row 13, and horses 15 to 17 share bracket 8 from row
// 15.
TEST_F(PainterTest, BracketBlocksFollowTheFieldSize) {
  struct Case {
    int runners;
    int horse;        // a horse number
    int bracket;      // the bracket whose colour its row shows
    int numberTop;    // where its number is drawn, from the page top
  };
  const Case cases[] = {
      {9, 7, 7, Top(7)},           {9, 8, 8, Top(8) + 3},       {9, 9, 8, Top(8) + 35},
      {17, 14, 7, Top(13) + 35},   {17, 15, 8, Top(15) + 3},    {17, 17, 8, Top(15) + 61},   {18, 13, 7, Top(13) + 3},
      {18, 15, 7, Top(13) + 61},   {18, 18, 8, Top(16) + 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runners) + " runners, horse " + std::to_string(c.horse));
    // Refilling the card per case sets the field size that decides how horses fall into brackets.
    testing::FillSampleCard(Card, c.runners);
    Painter().PaintBracketColumn();
    EXPECT_EQ(canvas_.recording.FillAt(10, Top(c.horse) + 10), kBracketColours[c.bracket]);
    const auto texts = canvas_.recording.Texts();
    const auto number_ = std::find_if(texts.begin(), texts.end(), [&](const TCanvasOp* op) {
      return op->text == CountText(c.horse) && op->fontColor == clBlack;  // bracket numbers are white
    });
    ASSERT_NE(number_, texts.end());
    const TCanvasOp& number = **number_;
    EXPECT_EQ(number.rect.Top, c.numberTop);
    // Two-digit horse numbers start 1 px further left than one-digit ones.
    EXPECT_EQ(number.rect.Left, c.horse > 9 ? 2 : 3);
  }
  // When the draw is not final, only colour blocks are painted and no text at all is recorded.
  Card.CardNotFinal[0] = 1;  // draw not fixed: coloured blocks without numbers
  Painter().PaintBracketColumn();
  EXPECT_TRUE(canvas_.recording.Texts().empty());
}

// Sort key 8 with rowOrder[1] = 7 puts horse 7 in row 1. That row then takes horse 7's own bracket
// colour instead of a block shared with its neighbours. Row 1 shows the horse number and, 10 px
// lower, the further text this test expects from the sample card.
TEST_F(PainterTest, SortedPredictionPageGivesEveryRowItsOwnBracket) {
  pred_.sortKey = 8;
  pred_.rowOrder[1] = 7;
  Painter(CardPage::Prediction).PaintBracketColumn();
  EXPECT_EQ(canvas_.recording.FillAt(10, Top(1) + 5), kBracketColours[Card.RunnerBrackets[7]]);
  EXPECT_EQ(canvas_.recording.TextAt(5, Top(1) + 5), J("７"));
  EXPECT_EQ(canvas_.recording.TextAt(5, Top(1) + 15), J("４"));
}

// Past-run cell k of row r starts at x = 388 + 109 × (5 − k).
int RunX(int k) { return 388 + 109 * (5 - k); }

// Cell 3 of row 2 starts at 606. The finish is looked for in the strip from + 80 to + 109 of the
// cell's top 13 px, which must hold exactly one text. A first place shows full-width and bold at +
// 96, and a two-digit place shows half-width 5 px left. A finish that differs from the arrival
// shows a marker, not bold, 2 px left, like the scratch and exclusion marks.
TEST_F(PainterTest, PastRunCellTexts) {
  struct Case {
    const char* finish;
    const char* arrival;
    const char* shown;
    int dx;
    TFontStyles style;
  };
  const Case cases[] = {
      {"01", "01", "１", 0, fsBold},   {"12", "12", "12", -5, fsBold}, {"03", "01", "降", -2, 0},
      {"消", "消", "消", -2, 0},       {"除", "除", "除", -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Card.PastRunFinishes[2][3] = J(c.finish);
    Card.PastRunArrivals[2][3] = J(c.arrival);
    Painter().PaintPastRunCellTexts(2);
    const auto texts = canvas_.recording.TextsIn(Rect(RunX(3) + 80, Top(2), RunX(3) + 109, Top(2) + 13));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, J(c.shown));
    EXPECT_EQ(texts[0]->rect.Left, RunX(3) + 96 + c.dx);
    EXPECT_EQ(texts[0]->fontStyle, c.style);
  }
  // The date 20240105 becomes month and day, each padded to two characters. The distance of 800 is
  // written as 08, in hundreds of metres, within the course line, and a finish of "00" draws
  // nothing.
  Card.PastRunDates[2][3] = "20240105";
  Card.PastRunDistances[2][3] = 800;
  Card.PastRunFinishes[2][3] = Card.PastRunArrivals[2][3] = "00";
  Painter().PaintPastRunCellTexts(2);
  EXPECT_EQ(canvas_.recording.TextAt(RunX(3) + 15, Top(2) + 5), " 1. 5");
  EXPECT_EQ(canvas_.recording.TextAt(RunX(3) + 3, Top(2) + 16), J("芝08良"));
  EXPECT_EQ(canvas_.recording.TextAt(RunX(3) + 100, Top(2) + 3), "");  // "00" is not drawn
}

// Mode 0, the default, shows the margin on the upper line and weight with jockey on the lower
// line. Mode 2 shows the corner positions on the upper line, with a dot after the second-to-last
// corner, and two times on the lower line.
TEST_F(PainterTest, PastRunDisplayModes) {
  Painter().PaintPastRunCellTexts(1);
  EXPECT_EQ(canvas_.recording.TextAt(RunX(1) + 75, Top(1) + 3), "0.3");  // margin
  EXPECT_EQ(canvas_.recording.TextAt(RunX(1) + 42, Top(1) + 16), J("５７武豊"));
  Card.PastRunDisplayMode = 2;
  Card.PastRunCorners[1][1] = "     3 1";
  Painter().PaintPastRunCellTexts(1);
  EXPECT_EQ(canvas_.recording.TextAt(RunX(1) + 46, Top(1) + 3), "    3. 1");
  EXPECT_EQ(canvas_.recording.TextAt(RunX(1) + 50, Top(1) + 16), "1.34.5");
  EXPECT_EQ(canvas_.recording.TextAt(RunX(1) + 90, Top(1) + 16), "34.2");
}

// The winner and runner-up colours survive selection but lighten from D0 to E0. A cell with no
// course name is still outlined, white or pale yellow when selected.
TEST_F(PainterTest, PastRunCellsKeepTheirColourAndLightenWhenSelected) {
  Card.PastRunColours[3][1] = kPastRunWinnerColour;
  Card.PastRunColours[3][2] = kPastRunSecondColour;
  Card.PastRunCourseNames[3][5].clear();  // no fifth run: outlined and white still
  for (const auto& [selected, win, second, none] :
       {std::tuple{false, Hex(0xFFD0D0), Hex(0xD0D0FF), clWhite}, std::tuple{true, Hex(0xFFE0E0), Hex(0xE0E0FF), kPaleYellow}}) {
    Card.SelectedCardRow = selected ? 3 : 0;
    Painter().PaintPastRunCells(3);
    EXPECT_EQ(canvas_.recording.FillAt(RunX(1) + 50, Top(3) + 10), win);
    EXPECT_EQ(canvas_.recording.FillAt(RunX(2) + 50, Top(3) + 10), second);
    EXPECT_EQ(canvas_.recording.FillAt(RunX(5) + 50, Top(3) + 10), none);
  }
}

// Odds below 10.0 are drawn in the gold-brown colour, and the unit text always sits 4 px below the
// odds. A blank full-width training rank draws no training text and lowers the odds by 5 px. A
// trainingX of 0 marks that case and skips the position check.
TEST_F(PainterTest, MarksAndOddsCell) {
  struct Case {
    const char* odds;
    const char* rank;
    TColor colour;
    int oddsTop;
    int trainingX;
  };
  const Case cases[] = {
      {" 9.9", "Ａ", Hex(0xA07000), Top(2) + 1, 305 + 40},
      {"10.0", "Ａ", clBlack, Top(2) + 1, 305 + 40},
      {"10.0", "　", clBlack, Top(2) + 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.odds);
    Card.WinOddsText[2] = c.odds;
    Card.TrainingRank[2] = J(c.rank);
    Painter().PaintMarksOddsCell(2);
    const TCanvasOp& odds = *canvas_.recording.FindText(c.odds);
    EXPECT_EQ(odds.fontColor, c.colour);
    EXPECT_EQ(odds.rect.Top, c.oddsTop);
    EXPECT_EQ(Text("倍").rect.Top, c.oddsTop + 4);
    if (c.trainingX) {
      EXPECT_EQ(Text("調教Ａ").rect.Left, c.trainingX);
    }
  }
  // Once the runner is scratched, a brown notice takes the odds' place and the unit text is gone.
  Card.ScratchCode[2] = 1;
  Painter().PaintMarksOddsCell(2);
  EXPECT_EQ(Text("(取消)").fontColor, kBrown);
  EXPECT_FALSE(Drawn("倍"));
}

// With no user marks present, the program mark moves 8 px right, to 316. With user marks present,
// the program mark stays at 308 and the user mark is drawn at 322.
TEST_F(PainterTest, ProgramMarkMovesRightWithoutUserMarks) {
  pred_.userMarksPresent = false;
  Painter().PaintMarksOddsCell(1);
  EXPECT_EQ(Text("◎").rect.Left, 305 + 3 + 8);
  pred_.userMarksPresent = true;
  Painter().PaintMarksOddsCell(2);
  EXPECT_EQ(Text("○").rect.Left, 305 + 3);
  EXPECT_EQ(Text("◎").rect.Left, 305 + 17);  // row 2's user mark
}

// The rest text is centred on x 962 (933 + 29). The ten-byte form is drawn with its count in
// half-width digits.
TEST_F(PainterTest, RotationCentresTheRestText) {
  Painter().PaintRotationCell(1);  // "２ヶ月半"
  const TCanvasOp& op = Text("２ヶ月半");
  EXPECT_NEAR((op.rect.Left + op.rect.Right) / 2.0, 933 + 29, 1.0);
  Card.RunnerRestTexts[2] = J("１０ヶ月半");  // ten bytes: the count made half width
  Painter().PaintRotationCell(2);
  EXPECT_TRUE(Drawn("10ヶ月半"));
}

// The hint line and the green fill under the strip appear only with 17 runners or fewer. With
// CardLoaded cleared, nothing is recorded at all.
TEST_F(PainterTest, PageNoteOnlyUnderFewerThanEighteenRows) {
  for (int runners : {17, 18}) {
    testing::FillSampleCard(Card, runners);
    Painter().PaintPastRunsPage();
    EXPECT_EQ(Drawn("右クリックで前５走成績の表示内容の切り替えができます。"), runners < 18) << runners;
    EXPECT_EQ(canvas_.recording.FillAt(500, 530) == clGreen, runners < 18) << runners;  // under the strip
  }
  Card.CardLoaded = 0;
  Painter().PaintPastRunsPage();
  EXPECT_TRUE(canvas_.recording.ops.empty());
}

// ---- The detail strip ----

TEST_F(PainterTest, PrizeTotalsRoundHalfUp) {
  struct Case {
    int hundreds;
    const char* shown;
  };
  // Amounts in hundreds of yen become ten-thousands with one decimal, rounded half up at the
  // hundredths. For example, 1239449 is 12394.49 and shows 12394.5, 12395 is 123.95 and shows
  // 124.0, and 5 is 0.05 and shows 0.1.
  const Case cases[] = {{1239500, "12395.0"}, {1239449, "12394.5"}, {12395, "124.0"}, {12394, "123.9"},
                        {0, "0.0"},           {5, "0.1"}};
  for (const Case& c : cases) EXPECT_EQ(PrizeTenThousands(c.hundreds), c.shown) << c.hundreds;
}

TEST_F(PainterTest, PrizePanelAmountsInTenThousands) {
  // Index k holds the k-th place's amount in hundreds of yen: 3000000 shows as 30000 in
  // ten-thousands, and 7000 shows as 70, right-aligned to five characters.
  Card.RacePrizesWithAdded = {0, 3000000, 1200000, 50000, 7000, 0};
  Painter().DrawPrizePanel();
  EXPECT_TRUE(Drawn("１着賞金30000万"));
  EXPECT_TRUE(Drawn("３着賞金  500万"));
  EXPECT_TRUE(Drawn("４着賞金   70万"));
  EXPECT_TRUE(Drawn("日本ダービー"));
  EXPECT_EQ(Card.PrizePanelShown, 1);
  // With the first-place amount zeroed, the second-place line is not drawn either, even though its
  // own amount is unchanged.
  Card.RacePrizesWithAdded[1] = 0;
  Painter().DrawPrizePanel();
  EXPECT_FALSE(Drawn("２着賞金12000万"));
}

// Without an offset into the horse records, the panel draws its boxes and no text. With an offset
// of 0 into a blank 1609-byte record, it draws the sample runner's career. In the career text, 3
// wins and 2 seconds from 10 starts give the 50% figure.
TEST_F(PainterTest, CareerPanelNeedsAHorseRecord) {
  Card.SelectedCardRow = 2;
  Painter().DrawCareerPanel();
  EXPECT_TRUE(canvas_.recording.Texts().empty());  // no horse record: only the boxes
  Card.RunnerHorseRecordOffsets[2] = 0;
  Card.RunnerHorseRecords = std::string(1609, ' ');
  Painter().DrawCareerPanel();
  EXPECT_TRUE(Drawn("２イクイノックス　　"));
  EXPECT_TRUE(Drawn("全 3. 2. 1.  4"));
  EXPECT_TRUE(Drawn("10戦３勝"));
  EXPECT_TRUE(Drawn("連対率 50%"));
  EXPECT_TRUE(Drawn("ローテーション １０ヶ月ぶり"));
  // The strip starts 1 px below row 11's top, at 289, and the record line sits 3 px below that.
  const int stripTop = Top(11) + 1;
  EXPECT_EQ(Text("全 3. 2. 1.  4").rect.Top, stripTop + 3);
}

// The record is laid out by byte offsets, so each field is written at its own position into a
// blank 1609-byte record. Class earnings of 1234500 show as 12345 in ten-thousands. The total of
// 12395 goes through the same half-up rounding as PrizeTenThousands and shows 124.0. Full-width
// Latin letters in a name are drawn half-width.
TEST_F(PainterTest, ProfilePanelShowsTheRoundedPrizeTotal) {
  std::string um(1609, ' ');
  auto put = [&](std::size_t at, std::string_view text) { um.replace(at, text.size(), text); };
  put(202, "03");
  put(214, J("ハーツクライ"));
  put(260, J("ダストアンドダイヤモンズ"));
  put(398, J("Ｖｉｎｄｉｃａｔｉｏｎ"));
  put(890, J("ノーザンファーム"));
  put(988, J("キーファーズ"));
  Card.RunnerHorseRecords = um;
  Card.RunnerHorseRecordOffsets[1] = 0;
  Card.RunnerClassEarnings[1] = "1234500";
  Card.RunnerTotalPrize[1] = "12395";
  Card.SelectedCardRow = 1;
  Painter().DrawProfilePanel();
  EXPECT_TRUE(Drawn("賞金 12345万（124.0万）　鹿毛　父ハーツクライ"));
  EXPECT_TRUE(Drawn("母ダストアンドダイヤモンズ（母父Vindication）  生産 ノーザンファーム"));
  EXPECT_TRUE(Drawn("馬主 キーファーズ"));
  const TCanvasOp& centre = Text("栗東");
  // The trainer's name follows the training-centre text with a 4 px gap.
  EXPECT_EQ(Text("友道康夫").rect.Left, centre.rect.Right + 4);
}

// Column 2 selects the run two back, and drawing the panel sets CareerPanelRedraw to 1. The pace
// text is right-aligned to x 921.
TEST_F(PainterTest, PastRunPanel) {
  Card.SelectedCardRow = 3;
  Card.SelectedCardColumn = 2;
  Card.CareerPanelRedraw = 0;
  Card.PastRunKeys[3][2] = "2024040605021011";
  Card.PastRunDates[3][2] = "20240406";
  Card.PastRunCourseCodes[3][2] = "05";
  Painter().DrawPastRunPanel();
  EXPECT_TRUE(Drawn("２走前"));
  EXPECT_TRUE(Drawn("2回東京10日 24/04/06"));
  EXPECT_TRUE(Drawn("11R ダービ（500万）"));
  EXPECT_TRUE(Drawn("芝1600m稍"));
  EXPECT_TRUE(Drawn("16頭４番２人"));
  EXPECT_TRUE(Drawn("1分34秒5"));
  EXPECT_TRUE(Drawn("Ｓ/Ｍ"));
  EXPECT_EQ(Text("Ｓ/Ｍ").rect.Right, 634 + 287);  // right-aligned to the "ペｰｽ" label
  EXPECT_EQ(Card.CareerPanelRedraw, 1);

  struct Case {
    const char* finish;
    const char* arrival;
    const char* place;
    bool time;
  };
  // A finish that differs from the arrival and a normal finish both keep the time, weight and
  // margin. A scratched run shows its notice and drops all three.
  const Case cases[] = {{"03", "01", "１入", true}, {"01", "01", "１着", true}, {"消", "消", "取消", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Card.PastRunFinishes[3][2] = J(c.finish);
    Card.PastRunArrivals[3][2] = J(c.arrival);
    Painter().DrawPastRunPanel();
    EXPECT_TRUE(Drawn(c.place));
    EXPECT_EQ(Drawn("1分34秒5"), c.time);
    EXPECT_EQ(Drawn("480㌔"), c.time);
    EXPECT_EQ(Drawn("0.3"), c.time);
  }
  // Column 5 has no course name, so no panel is drawn for it.
  Card.SelectedCardColumn = 5;
  Card.PastRunCourseNames[3][5].clear();
  Painter().DrawPastRunPanel();
  EXPECT_FALSE(Drawn("５走前"));
}

// With no career redraw pending, the runner panel at x 300 is left unfilled while the other two
// areas are filled. With a redraw pending, that panel is cleared to white and its box gets its
// grey bottom line.
TEST_F(PainterTest, FrameClearsOnlyWhatIsPending) {
  Card.CareerPanelRedraw = 0;
  Painter().PaintCardFrame();
  const int top = Top(11) + 1;
  EXPECT_EQ(canvas_.recording.FillAt(300, top + 10), clNone);  // the runner panel is kept
  EXPECT_EQ(canvas_.recording.FillAt(600, top + 10), kPaleYellow);
  EXPECT_EQ(canvas_.recording.FillAt(700, top + 10), clWhite);
  Card.CareerPanelRedraw = 1;
  Painter().PaintCardFrame();
  EXPECT_EQ(canvas_.recording.FillAt(300, top + 10), clWhite);
  EXPECT_EQ(canvas_.recording.FillAt(100, top + 45), Hex(0x808080));  // the box's bottom line
}

// ---- Selection ----

TEST_F(PainterTest, SelectionRepaintsOnlyTheRowsItTouches) {
  // Selecting row 3 repaints only that row. Every non-line operation must start within the row's
  // 27 px, from Top(3) to Top(3) + 26. The bracket column is not repainted.
  Card.SelectedCardRow = 3;
  Painter().SelectRow();
  for (const TCanvasOp& op : canvas_.recording.ops) {
    if (op.kind == TCanvasOp::Line) continue;  // the last column's silver edge runs from the top
    EXPECT_GE(op.rect.Top, Top(3));
    EXPECT_LE(op.rect.Top, Top(3) + 26);
  }
  EXPECT_EQ(canvas_.recording.FillAt(100, Top(3) + 10), kPaleYellow);
  EXPECT_EQ(canvas_.recording.FillAt(10, Top(3) + 10), clNone);  // the bracket column is kept

  // Deselecting repaints the row white and resets the row to 0. A second deselect with no row
  // selected draws nothing, but still clears SelectedCardColumn.
  Painter().DeselectRow();
  EXPECT_EQ(Card.SelectedCardRow, 0);
  EXPECT_EQ(canvas_.recording.FillAt(100, Top(3) + 10), clWhite);
  Card.SelectedCardColumn = 4;
  Painter().DeselectRow();
  EXPECT_TRUE(canvas_.recording.ops.empty());
  EXPECT_EQ(Card.SelectedCardColumn, 0);
}

// On a sorted prediction page, row 1 holds horse 9 (rowOrder[1] = 9), so selecting row 1 repaints
// horse 9's texts in that row.
TEST_F(PainterTest, SelectedRowOfASortedPredictionPageIsTheRowUnderThePointer) {
  pred_.sortKey = 8;
  pred_.rowOrder[1] = 9;
  Card.SelectedCardRow = 1;
  Painter(CardPage::Prediction).SelectRow();
  EXPECT_EQ(canvas_.recording.FillAt(100, Top(1) + 10), kPaleYellow);
  EXPECT_TRUE(Drawn("ヴェラアズール"));  // horse 9 in row 1
}

// ---- 予想 ----

int Col(const char* panel) { return DesignCardTemplates().Panel(panel).x; }

// Index values are probed 12 px into their panel and the marker 5 px in. The best-speed column is
// probed at + 5 and has no marker check. A closing value ranked 1st gets "*" with the pink fill.
// The 3rd-ranked value, set just under the second-best closingSecond, gets "+" with the blue fill.
// A zero speed falls back to speedFallback, marked "(", and "----" shows when both are zero.
TEST_F(PainterTest, IndexCellsValuesMarksAndColours) {
  struct Case {
    const char* panel;
    int row;
    const char* value;
    const char* left;
    TColor fill;
  };
  pred_.power[1] = 95;     // below 10.0: right-aligned like the speed cells
  pred_.closing[2] = 615;
  pred_.closingRank[2] = 1;
  pred_.closing[3] = 560;
  pred_.closingRank[3] = 3;
  pred_.closingSecond = 565;
  pred_.closing[4] = 480;
  pred_.speed[4] = 0;
  pred_.speedFallback[4] = 512;
  pred_.speed[5] = 0;
  pred_.speedFallback[5] = 0;
  pred_.bestSpeed[6] = 0;
  const Case cases[] = {
      {"YSokodikaraPnl", 1, " 9.5", " ", clWhite},
      {"YSueShisuPnl", 2, "61.5", "*", Hex(0xFFE0E0)},
      {"YSueShisuPnl", 3, "56.0", "+", Hex(0xD0D0FF)},
      {"YSueShisuPnl", 4, "48.0", " ", clWhite},
      {"YSPShisuPnl", 4, "51.2", "(", clWhite},
      {"YSPShisuPnl", 5, "----", " ", clWhite},
      {"YBestSPShisuPnl", 6, "----", "", clWhite},
  };
  Card.ScratchCode[5] = 0;
  Painter(CardPage::Prediction).PaintPredictionPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + " row " + std::to_string(c.row));
    const int x = Col(c.panel);
    const std::string value = canvas_.recording.TextAt(x + (std::string(c.panel) == "YBestSPShisuPnl" ? 5 : 12),
                                                       Top(c.row) + 10);
    EXPECT_NE(value.find(c.value), std::string::npos) << value;
    if (*c.left) {
      EXPECT_EQ(canvas_.recording.TextAt(x + 5, Top(c.row) + 10), c.left);
    }
    EXPECT_EQ(canvas_.recording.FillAt(x + 2, Top(c.row) + 2), c.fill);
  }
  // Without computed indices, the cells lose their values but keep their outlines.
  pred_.indicesComputed = false;
  Painter(CardPage::Prediction).PaintPredictionPage();
  EXPECT_EQ(canvas_.recording.TextAt(Col("YSueShisuPnl") + 12, Top(2) + 10), "");
  EXPECT_EQ(canvas_.recording.FillAt(Col("YSueShisuPnl") + 56, Top(2) + 10), Hex(0x808080));  // still outlined
}

// Equal leaders both rank 1, and both get the star and the pink fill, even though the second-best
// value equals theirs.
TEST_F(PainterTest, TiedClosingLeadersBothGetTheStar) {
  pred_.closing[1] = pred_.closing[2] = 600;
  pred_.closingRank[1] = pred_.closingRank[2] = 1;
  pred_.closingSecond = 600;
  Painter(CardPage::Prediction).PaintPredictionPage();
  for (int row : {1, 2}) {
    EXPECT_EQ(canvas_.recording.FillAt(Col("YSueShisuPnl") + 2, Top(row) + 2), Hex(0xFFE0E0)) << row;
    EXPECT_EQ(canvas_.recording.TextAt(Col("YSueShisuPnl") + 47, Top(row) + 10), "*") << row;
  }
}

// Confidence decides the program mark's frame: 90 gives "*", 80 gives "+" and 70 gives none for ◎.
// The ○ mark gets "+" at 85 when standout[4] is 3, and ▲ stays plain at 90. Clearing rowOrder
// keeps row 1 on horse 1.
TEST_F(PainterTest, ProgramAndUserMarks) {
  struct Case {
    const char* mark;
    int confidence;
    int fifthStandout;
    const char* shown;
  };
  const Case cases[] = {
      {"◎", 90, 0, "*◎*"}, {"◎", 80, 0, "+◎+"}, {"◎", 70, 0, " ◎ "}, {"○", 85, 3, "+○+"},
      {"○", 70, 3, " ○ "}, {"▲", 90, 0, " ▲ "}, {"", 90, 0, "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Card.ProgramMarks[1] = J(c.mark);
    pred_.confidence = c.confidence;
    pred_.standout[4] = c.fifthStandout;
    pred_.rowOrder = {};
    Painter(CardPage::Prediction).PaintPredictionCells(1);
    EXPECT_EQ(canvas_.recording.TextAt(Col("YZerkaPnl") + 10, Top(1) + 10), J(c.shown));
  }
  // A scratched runner shows the scratch text at + 8, 7 px down, as the first text between the two
  // mark columns, even with a user mark set.
  Card.ScratchCode[1] = 1;
  Card.UserMarks[1] = J("注");
  Painter(CardPage::Prediction).PaintPredictionCells(1);
  const TCanvasOp& scratched = *canvas_.recording.TextsIn(Rect(Col("YZerkaPnl"), Top(1), Col("YUserPnl"), Top(2)))[0];
  EXPECT_EQ(scratched.text, J("消"));
  EXPECT_EQ(scratched.rect.Left, Col("YZerkaPnl") + 8);
  EXPECT_EQ(scratched.rect.Top, Top(1) + 7);
}

// The weight change inside the brackets is drawn with the unit, at Col + 16 plus a small shift
// that depends on the form of the sign. "---" reads as a first start when RestMonths is 0, drawn 3
// px left, and otherwise stays "---" with the unit.
TEST_F(PainterTest, OddsAndWeightChangeCell) {
  struct Case {
    const char* weight;
    int restMonths;
    const char* shown;
    int dx;
  };
  const Case cases[] = {
      {"480(＋2)", 2, "＋2㌔", 1}, {"480(+12)", 2, "+12㌔", 0}, {"480(±0)", 2, "±0㌔", 1},
      {"480(---)", 0, "初出走", -3}, {"480(---)", 2, "---㌔", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Card.BodyWeightText[1] = J(c.weight);
    Card.RestMonths[1] = c.restMonths;
    Card.RestWeeks[1] = 0;
    Painter(CardPage::Prediction).PaintPredictionCells(1);
    EXPECT_EQ(Text(c.shown).rect.Left, Col("YOddsPnl") + 16 + c.dx);
  }
}

// Before any result, the popularity cell is white. Finishing positions 1, 2 and 3 fill it pink,
// blue and green, and the finish is drawn lower in the cell with its suffix.
TEST_F(PainterTest, PopularityCellFollowsTheResult) {
  Painter(CardPage::Prediction).PaintPredictionPage();
  EXPECT_EQ(canvas_.recording.FillAt(Col("YNinkiPnl") + 2, Top(1) + 2), clWhite);
  EXPECT_EQ(canvas_.recording.TextAt(Col("YNinkiPnl") + 7, Top(1) + 10), J("１"));  // 6 lower, 2 right
  Card.FinishPositionText[1] = J("２");
  Card.FinishPositionText[2] = J("１");
  Card.FinishPositionText[3] = J("３");
  Painter(CardPage::Prediction).PaintPredictionPage();
  EXPECT_EQ(canvas_.recording.FillAt(Col("YNinkiPnl") + 2, Top(1) + 2), Hex(0xD0D0FF));
  EXPECT_EQ(canvas_.recording.FillAt(Col("YNinkiPnl") + 2, Top(2) + 2), Hex(0xFFD0D0));
  EXPECT_EQ(canvas_.recording.FillAt(Col("YNinkiPnl") + 2, Top(3) + 2), Hex(0xC0FFC0));
  EXPECT_EQ(canvas_.recording.TextAt(Col("YNinkiPnl") + 9, Top(1) + 18), J("２"));
  EXPECT_TRUE(Drawn("着"));
}

// The rest text is shortened before drawing, and the shifts from Col + 3 depend on the text and
// the rank. The two month forms and the rank-blank case are drawn in dark red, the two week forms
// in black. The training phrase always starts at Col + 4.
TEST_F(PainterTest, TrainingCell) {
  struct Case {
    const char* rest;
    int months;
    const char* rank;
    const char* shown;
    int dx;
    TColor colour;
  };
  const Case cases[] = {
      {"３ヶ月", 3, "Ａ", "３月", 1, Hex(0xC00000)}, {"１０ヶ月", 10, "Ａ", "10月", -1, Hex(0xC00000)},
      {"中３週", 0, "Ｂ", "中３", 1, clBlack},      {"連闘", -1, "　", "連闘", 4, Hex(0xC00000)},
      {"中２週", 0, "－", "中２", 6, clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Card.RunnerRestTexts[1] = J(c.rest);
    Card.RestMonths[1] = c.months;
    Card.TrainingRank[1] = J(c.rank);
    Card.TrainingPhrase[1] = J("馬なり");
    Painter(CardPage::Prediction).PaintPredictionCells(1);
    const TCanvasOp& rest = Text(c.shown);
    EXPECT_EQ(rest.rect.Left, Col("YChoukyouPnl") + 3 + c.dx);
    EXPECT_EQ(rest.fontColor, c.colour);
  }
  EXPECT_EQ(Text("馬なり").rect.Left, Col("YChoukyouPnl") + 4);
}

// A single short comment sits 6 px below the cell's first line. Mode 2 swaps in figures, drawing
// the body weight 478 in gold-brown as it is below its best run's 482. Mode 0 shows no "Best"
// text.
TEST_F(PainterTest, CommentColumnModes) {
  Card.UserComments[1] = J("短いコメント");
  Painter(CardPage::Prediction).PaintPredictionCells(1);
  EXPECT_EQ(Text("短いコメント").rect.Top, Top(1) + 1 + 6);
  pred_.columnMode = 2;
  Card.BodyWeightText[1] = "478(-4)";
  Painter(CardPage::Prediction).PaintPredictionCells(1);
  EXPECT_EQ(canvas_.recording.TextAt(Col("YCommentPnl") + 15, Top(1) + 10), " 9.6");
  EXPECT_TRUE(Drawn("1.2～"));
  EXPECT_TRUE(Drawn("1.8"));
  EXPECT_EQ(Text("478").fontColor, Hex(0xA07000));  // lighter than its best run's 482
  EXPECT_TRUE(Drawn("走前"));
  pred_.columnMode = 0;
  Painter(CardPage::Prediction).PaintPredictionCells(1);
  EXPECT_FALSE(Drawn("Best"));
}

// Values are in tenths and padded to at least three digits. 1000 widens to five characters instead
// of being cut.
TEST(IndexValueText, RightAlignsToThreeDigits) {
  EXPECT_EQ(IndexValueText(615), "61.5");
  EXPECT_EQ(IndexValueText(95), " 9.5");
  EXPECT_EQ(IndexValueText(5), " 0.5");
  EXPECT_EQ(IndexValueText(1000), "100.0");
}

}  // namespace
}  // namespace zk
