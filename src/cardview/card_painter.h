#pragma once
// The painted pages of the race card: the past-five-runs page (前５走), the prediction page
// (予想), the index page (指数) and the detail strip under the rows, drawn on any canvas (the page's image, a printer
// or PDF page, or a recording for tests) from the card state, the prediction's results and the
// pages' templates. One row per runner, 27 pixels from the templates' top; the selected row
// (CardState::SelectedCardRow) in light yellow.
//
// A painter is made for one page and one drawing; it reads the state as it is when each cell
// is drawn. No Qt here.

#include <array>
#include <string>
#include <string_view>

#include "card/card_state.h"
#include "cardview/card_templates.h"
#include "platform/vcl/canvas.h"

namespace zk {

enum class CardPage { PastRuns, Prediction, Indices };

// Size of the card pages' images.
inline constexpr int kCardPageWidth = 991;
inline constexpr int kPastRunsPageHeight = 550;
inline constexpr int kPredictionPageHeight = 505;
inline constexpr int kIndexPageHeight = 550;
// On the index page the detail strip's past-run boxes stand this far from their design place
// (beside the page's narrower runner panel).
inline constexpr int kIndexPagePastRunShift = -83;

// What the pages show of the prediction of the open race, per horse number (1-based), besides
// the program's marks and best runs, which the painters read from their home in the card state
// (CardState::ProgramMarks, BestRunNumber, BestRunBodyWeight). Filled from the engine's
// results; index values are in tenths (615 shows 61.5).
struct PredictionView {
  bool indicesComputed = false;   // the index columns show values
  bool fromCache = false;         // the marks are current (computed or restored)
  bool userMarksPresent = false;  // some runner has a user mark
  PerRunner<int> power{}, closing{}, speed{}, bestSpeed{}, early{};
  PerRunner<int> powerRank{}, closingRank{}, speedRank{}, bestSpeedRank{}, earlyRank{};
  // The value of the runner in second place of each index's order (the mark threshold).
  int closingSecond = 0, speedSecond = 0, bestSpeedSecond = 0, earlySecond = 0;
  PerRunner<int> speedFallback{}, earlyFallback{};
  PerRunner<int> headToHead{};  // the closing figure over all runs (the 指数 page's 総合)
  // Each runner's past runs 1..5 (1 the last run; [0] unused): closing-speed index (500
  // neutral or none), speed and early-speed indices (0 none) and the run's evaluation letter.
  PerPastRun<int> runClosing{}, runSpeed{}, runEarly{};
  PerPastRun<std::string> runMarks{};
  int confidence = 70;                  // 70, 80, 85 or 90
  std::array<int, 6> standout{-1, -1, -1, -1, -1, -1};
  // Horse numbers best first (position 1 first) of the four sortable indices, and the
  // program's ranking of its marked runners.
  PerRunner<int> powerOrder{}, closingOrder{}, speedOrder{}, bestSpeedOrder{};
  PerRunner<int> rankedNumbers{};
  int markedCount = 0;
  // The horse number shown in each row of the prediction page (0: horse-number order).
  PerRunner<int> rowOrder{};
  int sortKey = 0;
  // 1 the last column shows the user's comment, 2 the early-speed index, place odds and body
  // weights; anything else leaves it empty.
  int columnMode = 1;
};

// The prediction the card pages show for the open race; the prediction engine fills it.
extern PredictionView CardPrediction;

struct CardViewOptions {
  bool colourJockeysByRegion = false;
  bool colourTrainersByRegion = false;
};

// Background colours of the bracket cells, by bracket number 1..8.
extern const std::array<TColor, 9> kBracketColours;

class CardPainter {
 public:
  CardPainter(TCanvas& canvas, const CardTemplates& templates, CardState& card, const PredictionView& prediction,
              CardPage page, CardViewOptions options = {});

  // ---- Rows and the runner columns every page shows ----
  int RowTop(int row) const;
  // The horse number shown in a row (the prediction page follows its row order).
  int RunnerOfRow(int row) const;
  void PaintCellFrame(std::string_view panel, int row);
  void PaintNameCell(int row);
  void PaintJockeyCell(int row);
  void PaintJockeyCellTexts(int row);
  void PaintTrainerCell(int row);
  void PaintTrainerCellTexts(int row);
  void PaintBracketColumn();
  void PaintCardRunnerColumns();

  // ---- 前５走 ----
  void PaintPastRunsPage();
  void PaintMarksOddsCell(int row);
  void PaintPastRunCells(int row);
  void PaintPastRunCellTexts(int row);
  void PaintPastRunColumns();
  void PaintRotationCell(int row);

  // ---- 予想 ----
  void PaintPredictionPage();
  void PaintPredictionCells(int row);  // the page's own cells of one row, framed and written

  // ---- 指数 ----
  void PaintIndexPage();
  void PaintIndexPastRunCell(int row);
  void PaintIndexMarkCell(int row);
  void PaintIndexThisCourseCell(int row);
  void PaintIndexOverallCell(int row);
  void PaintIndexPastRunTexts(int row);
  void PaintIndexDisregardCell(int row);
  // The selected runner's detail under the rows: heading, the five-run speed graph, training
  // and body-weight change.
  void DrawIndexHoverDetail();

  // ---- Detail strip under the rows ----
  void PaintCardFrame();
  void DrawPrizePanel();
  void DrawCareerPanel();
  void DrawProfilePanel();
  void DrawPastRunPanel();

  // ---- Selection ----
  // Repaints the cells of one row (the bracket column keeps its blocks).
  void RepaintRow(int row);
  // Highlights row SelectedCardRow; DeselectRow repaints the selected row plain and clears the
  // selection (row and column).
  void SelectRow();
  void DeselectRow();
  // The whole page and, on the past-five-runs and index pages, the panel of what is hovered.
  void PaintPage();

 private:
  TColor RowBack(int row) const;
  bool Selected(int row) const { return row > 0 && row == card_.SelectedCardRow; }
  void Fill(const TRect& r, TColor colour);
  void FrameBox(int x, int top, int w, int h, TColor colour);
  void FrameCell(int x, int w, int row, TColor colour);
  // The text with its cell's top-left at (x, y) in the box's font; clipped to the box (when
  // it has a size) whose background is filled, else drawn on its own background.
  void Text(int x, int y, const TextBox& box, std::string_view text, TColor back, bool clip = true);
  int TextWidthIn(const TextBox& box, std::string_view text);
  void CellText(std::string_view panel, int row, const TextBox& box, int dy, int dx, std::string_view text,
                TColor back);
  const TextBox& Label(std::string_view panel, std::string_view label) const;
  TColor JockeyBack(int row) const;
  TColor TrainerBack(int row) const;
  int StripTop() const;
  void StripText(std::string_view panel, int shift, const TextBox& box, int dx, std::string_view text, TColor back,
                 bool clip);
  void RunnerHeading(int n);
  // Prediction page cells.
  void PaintStyleCell(int row);
  void PaintIndexCell(std::string_view stem, int row, int value, int rank, int second, bool speedKind,
                      int fallback);
  void PaintBestSpeedIndexCell(int row);
  void PaintDisregardCell(int row);
  void PaintProgramMarkCell(int row);
  void PaintUserMarkCell(int row);
  void PaintOddsWeightCell(int row);
  void PaintPopularityCell(int row);
  void PaintTrainingCell(int row);
  void PaintCommentCell(int row);
  // Index page.
  std::array<TColor, 6> IndexCellColours(int row) const;
  void DrawIndexCellText(int row, int run, const TextBox& box, std::string_view text, TColor back);
  void DrawSplitIndex(std::string_view panel, int row, std::string_view stem, int tenths);
  void DrawIndexLine(std::string_view panel, int row, std::string_view label, std::string_view text);
  // The past-run boxes of the strip stand further left on the index page.
  int PastRunPanelShift() const;

  TCanvas& canvas_;
  const CardTemplates& t_;
  CardState& card_;
  const PredictionView& pred_;
  CardPage page_;
  CardViewOptions options_;
};

// ---- Texts of the pages, shared with other views ----

// A number below 10 as one full-width digit, else its decimal digits.
std::string CountText(int n);
// The prize total (hundreds of yen) in units of 10,000 yen with one decimal, rounded half up
// ("123.95" 万 shows 124.0).
std::string PrizeTenThousands(int hundredsOfYen);
// An index in tenths with one decimal, the number right-aligned to three characters first
// (615 shows 61.5, 95 shows " 9.5").
std::string IndexValueText(int tenths);
// The first line of a comment (30 bytes, 29 when the 30th byte starts a double-byte
// character) and the rest (the next 30 bytes, cut on a character boundary).
std::array<std::string, 2> CommentLines(std::string_view comment);

}  // namespace zk
