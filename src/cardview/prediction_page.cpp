// The prediction page (予想): one row per runner in the page's row order, with the runner's
// indices and their marks, the program's and the user's marks, odds, popularity, training and
// a last column of comments or more indices.

#include "card/card_numbers.h"
#include "cardview/card_painter.h"
#include "cardview/index_page.h"
#include "cardview/painter_texts.h"

namespace zk {

using namespace cardview;

namespace {

// Mark backgrounds: blue for '+' and red for '*', each with a lighter tint for the selected row.
constexpr TColor kPlus = Hex(0xD0D0FF);
constexpr TColor kPlusSelected = Hex(0xE0E0FF);
constexpr TColor kStar = Hex(0xFFE0E0);
constexpr TColor kStarSelected = Hex(0xFFF0F0);

// The cell colour of an index mark ('+', '*' or a blank).
TColor MarkColour(char mark, bool selected) {
  // Only the first mark character decides the colour, so the "()" fallback marks and blank marks
  // both get the plain or selected row colour.
  if (mark == '*') return selected ? kStarSelected : kStar;
  if (mark == '+') return selected ? kPlusSelected : kPlus;
  return selected ? kSelected : kPlain;
}

// Columns whose frames PaintPredictionPage draws for every row before any text. The popularity
// cells are left out because PaintPopularityCell draws its own frame.
const char* const kFramedColumns[] = {"YKyakuPnl",   "YSokodikaraPnl", "YSueShisuPnl", "YSPShisuPnl", "YBestSPShisuPnl",
                                      "YDogaishiPnl", "YZerkaPnl",      "YUserPnl",     "YOddsPnl"};

}  // namespace

// 逃 and 先 are drawn in red, 追 in blue, and any other style in black. The second label holds the
// front-running experience and is skipped when that text is empty or a single full-width blank.
void CardPainter::PaintStyleCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string& style = card_.RunnerStyles[n];
  TextBox box = Label("YKyakuPnl", "YKyakuLbl");
  box.colour = style == S("逃") || style == S("先") ? kRed : style == S("追") ? kBlue : clBlack;
  CellText("YKyakuPnl", row, box, 0, 0, style, back);
  const std::string& front = card_.RunnerFrontExperience[n];
  if (!front.empty() && front != S("　")) CellText("YKyakuPnl", row, Label("YKyakuPnl", "YKyakuLbl2"), 0, 0, front, back);
}

// An index cell: the value between two mark characters, on the colour of its mark. Power and
// closing count only above 50.0; the speed kind with no value shows its fallback in brackets,
// or "----".
void CardPainter::PaintIndexCell(std::string_view stem, int row, int value, int rank, int second, bool speedKind,
                                 int fallback) {
  // Until the indices are computed, nothing is drawn here, not even the coloured frame, so only
  // the plain frame from PaintCellFrame remains.
  if (!pred_.indicesComputed) return;
  const int n = RunnerOfRow(row);
  const bool scratched = card_.ScratchCode[n] != 0;
  const bool power = stem == "YSokodikara";
  std::string marks = "  ";
  std::string text;
  // A speed index of zero or less falls back to the fallback value in brackets, for example
  // "(48.5)". The fallback never gets '+' or '*' marks.
  if (speedKind && value <= 0) {
    text = fallback > 0 ? IndexValueText(fallback) : "----";
    if (fallback > 0) marks = "()";
  } else {
    text = IndexValueText(value);
    // Values are in tenths, so 500 stands for 50.0. Closing with second 530 and value 523 gets
    // "++" because 523 ≥ 520, and rank 1 or 2 turns it into "**". Power passes second 0, so any
    // unscratched power above 500 is at least "++". Scratched runners never get marks.
    if (!scratched && (speedKind || value > 500)) {
      if (power || value >= second - 10) marks = "++";
      if (rank <= 2) marks = "**";
    }
  }
  const std::string name(stem);
  const std::string panel = name + "Pnl";
  const TColor back = MarkColour(marks[0], Selected(row));
  const TemplatePanel& p = t_.Panel(panel);
  // FrameCell repaints the whole cell in the mark colour, over the frame drawn earlier, before the
  // three labels are written on it.
  FrameCell(p.x, p.w, row, back);
  CellText(panel, row, p.Label(name + "Lbl"), 0, 0, text, back);
  CellText(panel, row, p.Label(name + "Lbl2"), 0, 0, marks.substr(0, 1), back);
  CellText(panel, row, p.Label(name + "Lbl3"), 0, 0, marks.substr(1, 1), back);
}

// With bestSpeedSecond 612, a value of 605 ranked third gets blue because 605 ≥ 602, and a top-two
// rank gets red instead. A scratched runner or one with no value shows "----" on the row colour.
void CardPainter::PaintBestSpeedIndexCell(int row) {
  if (!pred_.indicesComputed) return;
  const int n = RunnerOfRow(row);
  const int v = pred_.bestSpeed[n];
  const bool selected = Selected(row);
  TColor back = RowBack(row);
  std::string text = "----";
  if (v > 0 && card_.ScratchCode[n] == 0) {
    text = "(" + IndexValueText(v) + ")";
    if (pred_.bestSpeedRank[n] <= 2) {
      back = MarkColour('*', selected);
    } else if (v >= pred_.bestSpeedSecond - 10) {
      back = MarkColour('+', selected);
    }
  }
  const TemplatePanel& p = t_.Panel("YBestSPShisuPnl");
  FrameCell(p.x, p.w, row, back);
  CellText("YBestSPShisuPnl", row, p.Label("YBestSPShisuLbl"), 0, 0, text, back);
}

void CardPainter::PaintDisregardCell(int row) {
  // The disregard flags are indexed by entry, not by row. An entry outside 1..kMaxEntries leaves
  // only the frame.
  const int entry = card_.RunnerEntryIndex[RunnerOfRow(row)];
  if (entry < 1 || entry > kMaxEntries) return;
  const std::array<std::string, 2> lines = DisregardLines(card_.DisregardFlags[entry]);
  const TColor back = RowBack(row);
  CellText("YDogaishiPnl", row, Label("YDogaishiPnl", "YDogaishi123Lbl"), 0, 0, lines[0], back);
  CellText("YDogaishiPnl", row, Label("YDogaishiPnl", "YDogaishi45Lbl"), 0, 0, lines[1], back);
}

void CardPainter::PaintProgramMarkCell(int row) {
  const int n = RunnerOfRow(row);
  const std::string& mark = card_.ProgramMarks[n];
  // The two decoration characters go on either side of the mark, for example "+◎+". A scratched
  // runner shows 消 and a runner without a mark shows two blanks.
  const std::string decoration = MarkDecoration(mark, pred_.confidence, pred_.standout[3], pred_.standout[4]);
  const bool scratched = card_.ScratchCode[n] != 0;
  const std::string text =
      scratched ? S("消") : mark.empty() ? std::string("  ") : decoration.substr(0, 1) + mark + decoration.substr(1, 1);
  // 消 and 注 are drawn at 9 points instead of 11, with offsets 1 and 4, so the smaller face sits
  // inside the cell.
  const bool small = scratched || mark == S("注");
  CellText("YZerkaPnl", row, WithPoints(Label("YZerkaPnl", "YZerkaLbl"), small ? 9 : 11), small ? 1 : 0, small ? 4 : 0,
           text, RowBack(row));
}

void CardPainter::PaintUserMarkCell(int row) {
  const int n = RunnerOfRow(row);
  const int entry = card_.RunnerEntryIndex[n];
  // User marks are kept per entry. An out-of-range entry counts as no mark and shows three blanks,
  // and 無 is also drawn small.
  const std::string mark = entry >= 1 && entry <= kMaxEntries ? card_.UserMarks[entry] : std::string();
  const bool scratched = card_.ScratchCode[n] != 0;
  const std::string text = scratched ? S("消") : " " + mark + " ";
  const bool small = scratched || mark == S("注") || mark == S("無");
  CellText("YUserPnl", row, WithPoints(Label("YUserPnl", "YUserLbl"), small ? 9 : 11), small ? 1 : 0, small ? 4 : 0,
           text, RowBack(row));
}

void CardPainter::PaintOddsWeightCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string_view panel = "YOddsPnl";
  const std::string& weight = card_.BodyWeightText[n];
  const std::string& odds = card_.WinOddsText[n];
  if (!weight.empty()) {
    // The change is the three bytes after the weight and its bracket: "480(+12)" gives "+12". A
    // half-width sign puts it at offset 0, a full-width ＋, － or ± at offset 1, and anything else
    // at -3.
    const std::string change = weight.size() > 4 ? weight.substr(4, 3) : std::string();
    int dx = -3;
    std::string text = change;
    if ((StartsWith(change, "+") || StartsWith(change, "-")) && change != "---") {
      dx = 0;
    } else if (StartsWith(change, S("＋")) || StartsWith(change, S("－")) || StartsWith(change, S("±"))) {
      dx = 1;
    }
    // "---" means no change. When the rest months and weeks are both zero it reads 初出走, otherwise
    // "---㌔".
    if (change == "---") {
      const bool firstStart = card_.RestMonths[n] == 0 && card_.RestWeeks[n] == 0;
      text = firstStart ? S("初出走") : "---" + S("㌔");
      dx = firstStart ? -3 : 0;
    } else {
      text += S("㌔");
    }
    // Without odds the weight text moves 7 up, and without a weight the odds move 5 down, so the
    // single text stays centred.
    CellText(panel, row, Label(panel, "YTaijuZougenLbl"), odds.empty() ? -7 : 0, dx, text, back);
  }
  if (odds.empty()) return;
  TextBox box = Label(panel, "YOddsLbl");
  // Odds with a blank first and a '.' third, a single-digit odds such as " 3.4", are coloured
  // kLowOdds.
  box.colour = odds.size() >= 3 && odds[0] == ' ' && odds[2] == '.' ? kLowOdds : clBlack;
  const int dy = weight.empty() ? 5 : 0;
  CellText(panel, row, box, dy, odds == S(" － ") ? 2 : 0, odds, back);
  CellText(panel, row, Label(panel, "YOddsLbl2"), dy, 0, S("倍"), back);
}

void CardPainter::PaintPopularityCell(int row) {
  const std::string& finish = card_.FinishPositionText[RunnerOfRow(row)];
  const bool selected = Selected(row);
  TColor colour = RowBack(row);
  // A finish of １, ２ or ３ (full-width) tints the cell red, blue or green, lighter on the selected
  // row.
  if (finish == S("１")) colour = selected ? Hex(0xFFE0E0) : Hex(0xFFD0D0);
  if (finish == S("２")) colour = selected ? Hex(0xE0E0FF) : Hex(0xD0D0FF);
  if (finish == S("３")) colour = selected ? Hex(0xD0FFD0) : Hex(0xC0FFC0);
  const TemplatePanel& p = t_.Panel("YNinkiPnl");
  FrameCell(p.x, p.w, row, colour);
  const std::string& popularity = card_.PopularityText[RunnerOfRow(row)];
  const std::string_view panel = "YNinkiPnl";
  // Once a finish is known, popularity with 人 and the finish with 着 share the cell. Otherwise
  // popularity alone is drawn lower and to the right, and 人 only when there is a popularity.
  if (!finish.empty()) {
    CellText(panel, row, p.Label("YNinkiLbl"), 0, 0, popularity, colour);
    CellText(panel, row, p.Label("YNinkiLbl2"), 0, 0, S("人"), colour);
    CellText(panel, row, p.Label("YChakuLbl"), 0, 0, finish, colour);
    CellText(panel, row, p.Label("YChakuLbl2"), 0, 0, S("着"), colour);
    return;
  }
  CellText(panel, row, p.Label("YNinkiLbl"), 6, 2, popularity, RowBack(row));
  if (!popularity.empty()) CellText(panel, row, p.Label("YNinkiLbl2"), 6, 2, S("人"), RowBack(row));
}

void CardPainter::PaintTrainingCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string_view panel = "YChoukyouPnl";
  const std::string& phrase = card_.TrainingPhrase[n];
  // With no phrase, the rest and rank texts move 5 down to fill the cell.
  const bool noPhrase = phrase.empty() || phrase == S("　　　");
  const int b = noPhrase ? 5 : 0;

  const std::string& restText = card_.RunnerRestTexts[n];
  std::string rest(LeftBytes(restText, 4));
  int c = 0;
  // The texts are two-byte characters, so bytes 2..3 hold the second character. "３ヶ月" is cut to
  // "３ヶ" and becomes "３月", while "１２ヶ月" has ヶ at bytes 4..5 and becomes "12月" with c = -1.
  if (rest.size() >= 4 && rest.compare(2, 2, S("ヶ")) == 0) {
    rest = rest.substr(0, 2) + S("月");
    c = 1;
  } else if (StartsWith(rest, S("中"))) {
    c = 1;
  }
  if (restText.size() >= 6 && restText.compare(4, 2, S("ヶ")) == 0) {
    rest = ToHalfWidth(restText.substr(0, 4)) + S("月");
    c = -1;
  }
  const std::string& rank = card_.TrainingRank[n];
  const bool hasRank = !rank.empty() && rank != S("　") && rank != S("－");
  // Without a rank, the rest text moves right, to c + 5 when c was set and to 4 otherwise.
  const int dx = hasRank ? c : c != 0 ? c + 5 : 4;
  TextBox restBox = Label(panel, "YYasumiLbl");
  // A rest of more than one month, or a RestMonths of -1, is shown in red.
  restBox.colour = card_.RestMonths[n] > 1 || card_.RestMonths[n] == -1 ? kRed : clBlack;
  CellText(panel, row, restBox, b, dx, rest, back);
  if (hasRank) {
    TextBox rankBox = Label(panel, "YChoukyouLbl");
    rankBox.colour = rank == S("Ｓ") || rank == S("Ａ") ? kRed : rank == S("Ｃ") || rank == S("Ｄ") ? kBlue : clBlack;
    CellText(panel, row, rankBox, b, 0, rank, back);
  }
  if (!noPhrase) {
    // A phrase with a full-width blank as its third character starts 5 further right, and 馬なり 1
    // further right. The label width shrinks by the same amount so the right edge stays put.
    const int f = phrase.size() >= 6 && phrase.compare(4, 2, S("　")) == 0 ? 5 : phrase == S("馬なり") ? 1 : 0;
    TextBox phraseBox = Label(panel, "YOikataLbl");
    phraseBox.w = 33 - f;
    CellText(panel, row, phraseBox, 0, f, phrase, back);
  }
}

void CardPainter::PaintCommentCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string_view panel = "YCommentPnl";
  const TemplatePanel& p = t_.Panel(panel);
  // Mode 1 shows the user's comment for the runner's entry: two lines when there is a second line,
  // otherwise one line moved 6 down. Mode 2 shows the early index, place odds and weights. Any
  // other mode shows nothing.
  if (pred_.columnMode == 1) {
    const int entry = card_.RunnerEntryIndex[n];
    if (entry < 1 || entry > kMaxEntries) return;
    const auto lines = CommentLines(card_.UserComments[entry]);
    if (!lines[1].empty()) {
      CellText(panel, row, p.Label("YCommentLbl"), 0, 0, lines[0], back);
      CellText(panel, row, p.Label("YCommentLbl2"), 0, 0, lines[1], back);
    } else {
      CellText(panel, row, p.Label("YCommentLbl"), 6, 0, lines[0], back);
    }
    return;
  }
  if (pred_.columnMode != 2) return;
  if (pred_.indicesComputed) {
    const int v = pred_.early[n];
    std::string marks = "  ";
    std::string text;
    if (v <= 0) {
      if (pred_.earlyFallback[n] > 0) {
        marks = "()";
        text = IndexValueText(pred_.earlyFallback[n]);
      } else {
        text = "----";
      }
    } else {
      text = IndexValueText(v);
      // The early index gets marks from a value of 11 tenths upward, not from 50.0 as the closing
      // index does.
      if (card_.ScratchCode[n] == 0 && v > 10) {
        if (v >= pred_.earlySecond - 10) marks = "++";
        if (pred_.earlyRank[n] <= 2) marks = "**";
      }
    }
    CellText(panel, row, p.Label("YSenkouShisuLbl"), 0, 0, text, back);
    CellText(panel, row, p.Label("YSenkouShisuLbl2"), 0, 0, marks.substr(0, 1), back);
    CellText(panel, row, p.Label("YSenkouShisuLbl3"), 0, 0, marks.substr(1, 1), back);
  }
  const std::string& place = card_.PlaceOddsText[n];
  if (!place.empty()) {
    // The place odds text holds both ends of the range: bytes 0..2 with a ～ after them, then bytes
    // 5..7.
    CellText(panel, row, p.Label("YFukuOddsLbl"), 0, 0, std::string(Cut(place, 0, 3)) + S("～"), back);
    CellText(panel, row, p.Label("YFukuOddsLbl2"), 0, 0, Cut(place, 5, 3), back);
    CellText(panel, row, p.Label("YFukuOddsLbl3"), 0, 0, S("倍"), back);
  }
  CellText(panel, row, p.Label("YBestTaijuLbl"), 0, 0, "Best", back);
  const int best = card_.BestRunBodyWeight[n];
  // The best run's weight is shown only when the indices are computed or come from the cache. A
  // BestRunNumber of 0 shows なし.
  if (pred_.indicesComputed || pred_.fromCache) {
    if (card_.BestRunNumber[n] != 0) {
      CellText(panel, row, p.Label("YBestTaijuLbl4"), 0, 0, std::to_string(card_.BestRunNumber[n]), back);
      CellText(panel, row, p.Label("YBestTaijuLbl5"), 0, 0, S("走前"), back);
      CellText(panel, row, p.Label("YBestTaijuLbl2"), 0, 0, std::to_string(best), back);
      CellText(panel, row, p.Label("YBestTaijuLbl3"), 0, 0, S("㌔"), back);
    } else {
      CellText(panel, row, p.Label("YBestTaijuLbl5"), 0, -7, S("なし"), back);
    }
  }
  CellText(panel, row, p.Label("YTaijuLbl"), 0, 0, S("今回"), back);
  const std::string today(LeftBytes(card_.BodyWeightText[n], 3));
  TextBox todayBox = p.Label("YTaijuLbl2");
  // Today's weight is read from the first three bytes of the body-weight text. It is coloured
  // kLowOdds when lighter than the best run's weight.
  if (NumberOrZero(today) < best) todayBox.colour = kLowOdds;
  CellText(panel, row, todayBox, 0, 0, today, back);
  CellText(panel, row, p.Label("YTaijuLbl3"), 0, 0, S("㌔"), back);
}

// Repaints one row in the same order the whole page uses: each cell's frame, then its contents.
void CardPainter::PaintPredictionCells(int row) {
  const int n = RunnerOfRow(row);
  PaintCellFrame("YKyakuPnl", row);
  PaintStyleCell(row);
  PaintCellFrame("YSueShisuPnl", row);
  PaintIndexCell("YSueShisu", row, pred_.closing[n], pred_.closingRank[n], pred_.closingSecond, false, 0);
  PaintCellFrame("YSPShisuPnl", row);
  PaintIndexCell("YSPShisu", row, pred_.speed[n], pred_.speedRank[n], pred_.speedSecond, true, pred_.speedFallback[n]);
  PaintCellFrame("YBestSPShisuPnl", row);
  PaintBestSpeedIndexCell(row);
  PaintCellFrame("YSokodikaraPnl", row);
  // The power index has no second-best value. PaintIndexCell gives an unscratched power value
  // above 500 "++" whatever value is passed here.
  PaintIndexCell("YSokodikara", row, pred_.power[n], pred_.powerRank[n], 0, false, 0);
  PaintCellFrame("YDogaishiPnl", row);
  PaintDisregardCell(row);
  PaintCellFrame("YZerkaPnl", row);
  PaintProgramMarkCell(row);
  PaintCellFrame("YUserPnl", row);
  PaintUserMarkCell(row);
  PaintCellFrame("YOddsPnl", row);
  PaintOddsWeightCell(row);
  PaintPopularityCell(row);
  PaintCellFrame("YChoukyouPnl", row);
  PaintTrainingCell(row);
  PaintCellFrame("YCommentPnl", row);
  PaintCommentCell(row);
}

void CardPainter::PaintPredictionPage() {
  // Nothing is painted before a card is loaded. After that, every column's frames come first, then
  // the green fill below the last row, then each column's contents for all rows.
  if (card_.CardLoaded == 0) return;
  const int count = card_.RunnerCount;
  PaintCardRunnerColumns();
  for (const char* column : kFramedColumns) {
    for (int r = 1; r <= count; ++r) PaintCellFrame(column, r);
  }
  for (int r = 1; r <= count; ++r) PaintPopularityCell(r);
  for (int r = 1; r <= count; ++r) PaintCellFrame("YChoukyouPnl", r);
  for (int r = 1; r <= count; ++r) PaintCellFrame("YCommentPnl", r);
  // The fill starts at the top of the row after the last runner and runs to the page height,
  // covering rows left over from a card with more runners.
  Fill(Rect(0, RowTop(count + 1), kCardPageWidth, kPredictionPageHeight), clGreen);
  for (int r = 1; r <= count; ++r) PaintStyleCell(r);
  for (int r = 1; r <= count; ++r) {
    const int n = RunnerOfRow(r);
    PaintIndexCell("YSueShisu", r, pred_.closing[n], pred_.closingRank[n], pred_.closingSecond, false, 0);
  }
  for (int r = 1; r <= count; ++r) {
    const int n = RunnerOfRow(r);
    PaintIndexCell("YSPShisu", r, pred_.speed[n], pred_.speedRank[n], pred_.speedSecond, true, pred_.speedFallback[n]);
  }
  for (int r = 1; r <= count; ++r) PaintBestSpeedIndexCell(r);
  for (int r = 1; r <= count; ++r) {
    const int n = RunnerOfRow(r);
    PaintIndexCell("YSokodikara", r, pred_.power[n], pred_.powerRank[n], 0, false, 0);
  }
  for (int r = 1; r <= count; ++r) PaintDisregardCell(r);
  for (int r = 1; r <= count; ++r) PaintProgramMarkCell(r);
  for (int r = 1; r <= count; ++r) PaintUserMarkCell(r);
  for (int r = 1; r <= count; ++r) PaintOddsWeightCell(r);
  for (int r = 1; r <= count; ++r) PaintPopularityCell(r);
  for (int r = 1; r <= count; ++r) PaintTrainingCell(r);
  for (int r = 1; r <= count; ++r) PaintCommentCell(r);
}

}  // namespace zk
