/*
 * Paints the race card's pages onto a canvas, placing each text by the template panels' positions
 * and label boxes and reading all data from CardState and the prediction view. Each page paints
 * the shared runner columns (brackets, name, jockey, trainer) and then its own columns, with every
 * cell frame of a column filled before any of its texts. The detail strip below the last row
 * follows, and which panel it shows depends on SelectedCardColumn. On the prediction page a row
 * may show a different runner, through RunnerOfRow. PaintCardFrame redraws the strip boxes and
 * clears PrizePanelShown, DrawPrizePanel sets it, and DrawPastRunPanel sets CareerPanelRedraw back
 * to 1 after using it.
 */
#include "cardview/card_painter.h"

#include <algorithm>
#include <string>

#include "card/card_numbers.h"
#include "cardview/index_page.h"
#include "cardview/painter_texts.h"
#include "core/course_codes.h"
#include "core/horse_codes.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

using namespace cardview;

PredictionView CardPrediction;
// The registered lambda resets it to a default PredictionView.
ZK_REGISTER_STATE(CardPrediction, [] { CardPrediction = PredictionView{}; });

// Indexed by bracket number 1..8; entry 0 belongs to no bracket.
const std::array<TColor, 9> kBracketColours = {
    clWhite,        Hex(0xFFFFFF), Hex(0x808080), Hex(0xFF0000), Hex(0x7070FF),
    Hex(0xFFFF00), Hex(0x00B000), Hex(0xFF8000), Hex(0xFE00FE),
};

namespace {

constexpr int kRowHeight = 27;
constexpr int kStripHeight = 46;
// Past-run column k lies at p.x + 109 × (5 − k): the run five back is leftmost at p.x, and the
// latest run (k = 1) is at p.x + 436.
constexpr int kPastRunStep = 109;

constexpr TColor kLine = Hex(0x808080);
constexpr TColor kEdge = Hex(0xC0C0C0);


// The text without half-width blanks at either end.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A two-digit field with a leading "0" as one full-width digit.
std::string TwoDigitCount(std::string_view field) {
  if (field.size() == 2 && field[0] == '0') return ToFullWidth(field.substr(1));
  return std::string(field);
}

// The lighter colour of a cell in the selected row.
TColor Lightened(TColor colour) {
  if (colour == Hex(0xFFD0D0)) return Hex(0xFFE0E0);
  if (colour == Hex(0xD0D0FF)) return Hex(0xE0E0FF);
  if (colour == Hex(0xC0FFC0)) return Hex(0xD0FFD0);
  if (colour == kPlain) return kSelected;
  return colour;
}

// Any region other than the two named ones, an empty one included, gets the green tint.
TColor RegionColour(std::string_view region, bool selected) {
  if (region == S("栗東")) return selected ? Hex(0xFFE0E0) : Hex(0xFFD0D0);
  if (region == S("美浦")) return selected ? Hex(0xE0E0FF) : Hex(0xD0D0FF);
  return selected ? Hex(0xD0FFD0) : Hex(0xC0FFC0);
}

// How many horses bracket k holds with n runners (the JRA rule of bracket assignment).
int BracketSize(int k, int n) {
  if (n <= 16 - k) return 1;
  if ((k == 8 && n > 16) || (k == 7 && n == 18)) return 3;
  return 2;
}

}  // namespace

std::string cardview::WithoutBlanks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Steps by whole CP932 characters, so a byte of a two-byte character is never taken for a
    // blank; a lead byte at the very end counts as one byte.
    const std::size_t len = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    const std::string_view ch = text.substr(i, len);
    if (ch != " " && ch != S("　")) out += ch;
    i += len;
  }
  return out;
}

// Values 0..9 are written in full-width digits; other values, negatives included, are written in
// half-width digits.
std::string CountText(int n) { return n >= 0 && n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

std::string PrizeTenThousands(int hundredsOfYen) {
  // Example: 12345 gives (12345 + 5) / 10 = 1235 tenths, shown as "123.5"; a negative amount
  // counts as 0 and gives "0.0".
  const int tenths = (std::max(hundredsOfYen, 0) + 5) / 10;  // tenths of 10,000 yen, half up
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string IndexValueText(int tenths) {
  std::string whole = std::to_string(tenths / 10);
  // Pads the whole part to two characters: 57 gives " 5.7", and 1234 gives "123.4".
  if (whole.size() < 2) whole.insert(0, 2 - whole.size(), ' ');
  return whole + "." + std::to_string(tenths % 10);
}

std::array<std::string, 2> CommentLines(std::string_view comment) {
  std::size_t first = std::min<std::size_t>(comment.size(), 30);
  // If a double-byte character straddles byte 30, LeftBytes returns fewer bytes and the first line
  // stops at byte 29. The second line takes at most 30 more bytes, and anything beyond that is not
  // shown.
  if (first == 30 && LeftBytes(comment, 30).size() < 30) first = 29;
  const std::string_view rest = comment.substr(first);
  return {std::string(comment.substr(0, first)), std::string(LeftBytes(rest, 30))};
}

CardPainter::CardPainter(TCanvas& canvas, const CardTemplates& templates, CardState& card,
                         const PredictionView& prediction, CardPage page, CardViewOptions options)
    : canvas_(canvas), t_(templates), card_(card), pred_(prediction), page_(page), options_(options) {}

// ---------------------------------------------------------------------------------------
// Primitives

int CardPainter::RowTop(int row) const { return t_.Panel("WakuPnl").y + kRowHeight * (row - 1); }

int CardPainter::RunnerOfRow(int row) const {
  // Only the prediction page reorders rows, and only where rowOrder holds a runner; everywhere
  // else row r shows runner r.
  if (page_ == CardPage::Prediction && row >= 1 && row <= kMaxRunners && pred_.rowOrder[row] > 0) {
    return pred_.rowOrder[row];
  }
  return row;
}

TColor CardPainter::RowBack(int row) const { return Selected(row) ? kSelected : kPlain; }

const TextBox& CardPainter::Label(std::string_view panel, std::string_view label) const {
  return t_.Panel(panel).Label(label);
}

void CardPainter::Fill(const TRect& r, TColor colour) {
  canvas_.Brush().SetStyle(bsSolid);
  canvas_.Brush().SetColor(colour);
  canvas_.FillRect(r);
}

// Outlined in grey and filled: the grey stays on the box's right and bottom edge.
void CardPainter::FrameBox(int x, int top, int w, int h, TColor colour) {
  Fill(Rect(x, top, x + w, top + h), kLine);
  Fill(Rect(x, top, x + w - 1, top + h - 1), colour);
}

void CardPainter::FrameCell(int x, int w, int row, TColor colour) { FrameBox(x, RowTop(row), w, kRowHeight, colour); }

void CardPainter::PaintCellFrame(std::string_view panel, int row) {
  const TemplatePanel& p = t_.Panel(panel);
  FrameCell(p.x, p.w, row, RowBack(row));
  // These three panels get a light rule on their right edge, drawn from the panel's top down to
  // the bottom of this row.
  if (panel == "RotationPnl" || panel == "YCommentPnl" || panel == "SSDogaishiPnl") {
    canvas_.Pen().SetColor(kEdge);
    canvas_.MoveTo(p.x + p.w - 1, p.y);
    canvas_.LineTo(p.x + p.w - 1, RowTop(row) + kRowHeight - 1);
  }
}

void CardPainter::Text(int x, int y, const TextBox& box, std::string_view text, TColor back, bool clip) {
  if (text.empty()) return;
  TFont& font = canvas_.Font();
  font.SetName(box.face);
  font.SetHeight(-box.px);
  font.SetStyle(box.style);
  // A text wider than its box (the shipped faces run wider than the design's) is written a
  // pixel smaller at a time, down to three quarters of its size, rather than cut or run over.
  if (clip && box.w > 0) {
    // Example: a 16 px box tries 15, 14, 13 and 12 px and stops at the first size that fits. If
    // nothing fits, it stops at 12 px, and that size is used even though the text is still too
    // wide.
    for (int px = box.px - 1; px >= box.px * 3 / 4 && canvas_.TextWidth(text) > box.w; --px) font.SetHeight(-px);
  }
  font.SetColor(box.colour);
  canvas_.Brush().SetStyle(bsSolid);
  // A label's own background, when it has one, takes precedence over the row's.
  canvas_.Brush().SetColor(box.back != clNone ? box.back : back);
  if (clip && box.w > 0 && box.h > 0) {
    canvas_.TextRect(Rect(x, y, x + box.w, y + box.h), x, y, text);
  } else {
    canvas_.TextOut(x, y, text);
  }
}

// Sets the face, size and style as Text does before any shrinking, and leaves them set on the
// canvas font.
int CardPainter::TextWidthIn(const TextBox& box, std::string_view text) {
  TFont& font = canvas_.Font();
  font.SetName(box.face);
  font.SetHeight(-box.px);
  font.SetStyle(box.style);
  return canvas_.TextWidth(text);
}

void CardPainter::CellText(std::string_view panel, int row, const TextBox& box, int dy, int dx, std::string_view text,
                           TColor back) {
  // The x position is the panel's x plus the box's offset plus dx; the y position is the row's top
  // plus the box's offset plus dy.
  Text(t_.Panel(panel).x + box.x + dx, RowTop(row) + box.y + dy, box, text, back);
}

// ---------------------------------------------------------------------------------------
// The runner columns

void CardPainter::PaintNameCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string_view panel = "BameiPnl";
  CellText(panel, row, Label(panel, "Umare1Lbl"), 0, 0, card_.OriginMark1[n], back);
  CellText(panel, row, Label(panel, "Umare2Lbl"), 0, 0, card_.OriginMark2[n], back);
  CellText(panel, row, Label(panel, "Umare3Lbl"), 0, 0, card_.OriginMark3[n], back);

  // A name over 20 bytes switches to the proportional face and moves 1 px right; a scratched
  // runner's name is struck out.
  const std::string_view name = BeforeFullBlank(card_.RunnerNames[n]);
  TextBox nameBox = Label(panel, "BameiLbl");
  const bool longName = name.size() > 20;
  nameBox = WithFace(nameBox, longName ? "ＭＳ Ｐゴシック" : "ＭＳ ゴシック");
  nameBox.style = fsBold | (card_.ScratchCode[n] != 0 ? fsStrikeOut : 0);
  CellText(panel, row, nameBox, 0, longName ? 1 : 0, name, back);

  const std::string& sexAge = card_.RunnerSexAge[n];
  // An empty sex-age prints "不明"; like a value starting with "ｾﾝ", it moves 2 px left.
  const bool shift = sexAge.empty() || StartsWith(sexAge, S("ｾﾝ"));
  CellText(panel, row, Label(panel, "SeireiLbl"), 0, shift ? -2 : 0, sexAge.empty() ? S("不明") : sexAge, back);

  const std::string sire = Trimmed(ToHalfWidth(BeforeFullBlank(card_.SireNames[n])));
  TextBox sireBox = Label(panel, "ChichiLbl");
  if (sire.empty()) {
    // With no sire name, a placeholder is written and the rest of the cell is skipped.
    CellText(panel, row, WithFace(sireBox, "ＭＳ Ｐゴシック"), 0, -2, S("(データ未登録)"), back);
    return;
  }
  // A name starting with a double-byte character uses the proportional face. If it is still wider
  // than the box, a narrower face is used with no further check.
  sireBox = WithFace(sireBox, IsLeadByte(static_cast<unsigned char>(sire[0])) ? "ＭＳ Ｐゴシック" : "ＭＳ ゴシック");
  if (TextWidthIn(sireBox, sire) > sireBox.w) sireBox = WithFace(sireBox, "MS UI Gothic");
  CellText(panel, row, sireBox, 0, 0, sire, back);
}

TColor CardPainter::JockeyBack(int row) const {
  const int n = RunnerOfRow(row);
  // Region colouring applies only when the option is on and the runner has a jockey name;
  // otherwise the row's background is used.
  if (!options_.colourJockeysByRegion || card_.RunnerJockeyNames[n].empty()) return RowBack(row);
  return RegionColour(card_.RunnerJockeyBases[n], Selected(row));
}

TColor CardPainter::TrainerBack(int row) const {
  if (!options_.colourTrainersByRegion) return RowBack(row);
  return RegionColour(card_.RunnerTrainerBases[RunnerOfRow(row)], Selected(row));
}

void CardPainter::PaintJockeyCell(int row) {
  const TemplatePanel& p = t_.Panel("KishuPnl");
  FrameCell(p.x, p.w, row, JockeyBack(row));
}

void CardPainter::PaintJockeyCellTexts(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = JockeyBack(row);
  const std::string_view panel = "KishuPnl";
  const std::string& jockey = card_.RunnerJockeyNames[n];
  // For an undecided jockey no name is written, and "(未定)" takes the place of the weight.
  const bool undecided = jockey == S("(未定)");
  if (!jockey.empty() && !undecided) CellText(panel, row, Label(panel, "KishuLbl"), 0, 0, LeftBytes(jockey, 8), back);
  // With no jockey name, the weight moves up 6 px to sit alone in the cell.
  const int dy = jockey.empty() ? -6 : 0;
  TextBox weight = Label(panel, "KinryouLbl");
  if (card_.ScratchCode[n] != 0) {
    weight.w = 40;
    weight.colour = kBrown;
    CellText(panel, row, weight, dy, -10, card_.ScratchCode[n] == 1 ? S("(取消)") : S("(除外)"), back);
  } else if (!undecided) {
    if (card_.RunnerBlinkers[n] == "1") CellText(panel, row, Label(panel, "BlinkerLbl"), 0, 0, "B", back);
    const std::string& w = card_.RunnerWeights[n];
    // A half-kilogram weight such as "55.5" is wider and starts at the box edge; a whole weight
    // such as "56" moves 3 px right. A trailing "*" marks a jockey change.
    const bool half = w.size() >= 4 && w.compare(2, 2, ".5") == 0;
    weight.w = 32;
    CellText(panel, row, weight, dy, half ? 0 : 3, w + (card_.JockeyChanged[n] ? "*" : ""), back);
  } else {
    weight.w = 40;
    weight.colour = kBrown;
    CellText(panel, row, weight, -6, -10, S("(未定)"), back);
  }
  CellText(panel, row, Label(panel, "KyakuLbl"), 0, 0, card_.RunnerStyles[n], back);
}

void CardPainter::PaintTrainerCell(int row) {
  const TemplatePanel& p = t_.Panel("ChouPnl");
  FrameCell(p.x, p.w, row, TrainerBack(row));
}

void CardPainter::PaintTrainerCellTexts(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = TrainerBack(row);
  const std::string_view panel = "ChouPnl";
  const std::string& trainer = card_.RunnerTrainerNames[n];
  CellText(panel, row, Label(panel, "ChouLbl"), 0, 0, LeftBytes(trainer, 6), back);
  const std::string centre =
      trainer.empty() ? S("(不明)") : std::string(LeftBytes("(" + card_.RunnerTrainerBases[n] + ")", 8));
  TextBox box = Label(panel, "KyuushaLbl");
  box.w = TextWidthIn(box, centre);
  box.h = canvas_.TextHeight(centre);
  // Centres the base text on x = 24 of the panel: a text 40 px wide gives box.x = 4.
  box.x = 24 - box.w / 2;
  CellText(panel, row, box, trainer.empty() ? -6 : 0, trainer.empty() ? -2 : 0, centre, back);
}

void CardPainter::PaintBracketColumn() {
  const TemplatePanel& waku = t_.Panel("WakuPnl");
  const TextBox& bracketBox = waku.Label("WakubanLbl");
  const TextBox& numberBox = waku.Label("UmabanLbl");
  const int labelX = waku.x + bracketBox.x;
  const int n = card_.RunnerCount;
  const bool drawFixed = card_.CardNotFinal[0] == 0;
  auto numberAt = [&](int number, int y, TColor back) {
    Text(labelX - (number > 9 ? 1 : 0), y, numberBox, CountText(number), back);
  };
  // A sorted prediction page gives each row its own box in its runner's bracket colour, because
  // runners of the same bracket need not be adjacent there.
  if (page_ == CardPage::Prediction && pred_.sortKey != 0 && card_.CardNotFinal[0] != 1) {
    for (int row = 1; row <= n; ++row) {
      const int horse = RunnerOfRow(row);
      const int bracket = card_.RunnerBrackets[horse];
      const TColor colour = bracket >= 1 && bracket <= 8 ? kBracketColours[bracket] : kPlain;
      FrameBox(waku.x, RowTop(row), waku.w, kRowHeight, colour);
      Text(labelX, RowTop(row) + 13, bracketBox, CountText(bracket), clBlack);
      numberAt(horse, RowTop(row), colour);
    }
    return;
  }
  int horse = 1;
  int top = waku.y;
  // Otherwise the brackets are stacked in order, each spanning BracketSize rows, and the horse
  // numbers run on consecutively from block to block. With fewer than 8 runners, only brackets
  // 1..n are drawn.
  for (int k = 1; k <= std::min(n, 8); ++k) {
    const int c = BracketSize(k, n);
    FrameBox(waku.x, top, waku.w, c * kRowHeight, kBracketColours[k]);
    // Bracket and horse numbers are written only on a final card; the coloured blocks are drawn
    // either way.
    if (drawFixed) {
      // These offsets centre the bracket digit in a block of one, two or three rows.
      Text(labelX, top + (c == 1 ? 13 : c == 2 ? 19 : 21), bracketBox, CountText(k), clBlack);
      // The horse numbers' y offsets inside a block of c rows, indexed by c; a single horse sits
      // at the block's top.
      static constexpr int kNumberRows[4][3] = {{0, 0, 0}, {0, 0, 0}, {3, 35, 0}, {3, 35, 61}};
      for (int i = 0; i < c; ++i) numberAt(horse + i, top + kNumberRows[c][i], kBracketColours[k]);
    }
    horse += c;
    top += c * kRowHeight;
  }
}

void CardPainter::PaintCardRunnerColumns() {
  // Every frame is filled before any text, so no later fill covers a neighbouring cell's text.
  PaintBracketColumn();
  const int n = card_.RunnerCount;
  for (int r = 1; r <= n; ++r) PaintCellFrame("BameiPnl", r);
  for (int r = 1; r <= n; ++r) PaintJockeyCell(r);
  for (int r = 1; r <= n; ++r) PaintTrainerCell(r);
  for (int r = 1; r <= n; ++r) PaintNameCell(r);
  for (int r = 1; r <= n; ++r) PaintJockeyCellTexts(r);
  for (int r = 1; r <= n; ++r) PaintTrainerCellTexts(r);
}

// ---------------------------------------------------------------------------------------
// 前５走

void CardPainter::PaintMarksOddsCell(int row) {
  const int n = RunnerOfRow(row);
  const TColor back = RowBack(row);
  const std::string_view panel = "YosouPnl";
  const bool scratched = card_.ScratchCode[n] != 0;
  // The marks 注 and 消, and also 無 for the user's mark, are written at 8 points and 1 px further
  // in; all other marks use 9 points.
  auto small = [](std::string_view mark, bool withNone) {
    return mark == S("注") || mark == S("消") || (withNone && mark == S("無"));
  };
  if (pred_.userMarksPresent) {
    const int entry = card_.RunnerEntryIndex[n];
    const std::string mark = scratched ? S("　") : (entry >= 1 && entry <= kMaxEntries ? card_.UserMarks[entry] : "");
    const bool s = small(mark, true);
    // The user-mark column exists only when user marks are present; without it, the program's mark
    // moves 8 px right.
    CellText(panel, row, WithPoints(Label(panel, "UseYosouLbl"), s ? 8 : 9), s ? 1 : 0, s ? 1 : 0, mark, back);
  }
  const std::string mark = scratched ? S("　") : card_.ProgramMarks[n];
  const bool s = small(mark, false);
  CellText(panel, row, WithPoints(Label(panel, "YosouLbl"), s ? 8 : 9), 6 + (s ? 1 : 0),
           (pred_.userMarksPresent ? 0 : 8) + (s ? 1 : 0), mark, back);

  TextBox odds = Label(panel, "OddsLbl");
  if (scratched) {
    odds = WithPoints(WithFace(odds, "ＭＳ Ｐゴシック"), 10);
    odds.style = 0;
    odds.w = 48;
    odds.colour = kBrown;
    CellText(panel, row, odds, 6, 1, card_.ScratchCode[n] == 1 ? S("(取消)") : S("(除外)"), back);
    return;
  }
  const std::string& oddsText = card_.WinOddsText[n];
  const std::string& rank = card_.TrainingRank[n];
  int dy = 0;
  // A non-blank training rank is shown above the odds; without one, the odds move 5 px down.
  if (!rank.empty() && rank != S("　")) {
    CellText(panel, row, Label(panel, "ChoukyouLbl"), 0, oddsText.empty() ? -7 : 0, S("調教") + rank, back);
  } else {
    dy = 5;
  }
  if (oddsText.empty()) return;
  odds = WithPoints(WithFace(odds, "ＭＳ ゴシック"), 11);
  odds.w = 37;
  // Odds with a blank first byte and a '.' at byte 2, such as " 3.4", take the low-odds colour.
  odds.colour = oddsText.size() >= 3 && oddsText[0] == ' ' && oddsText[2] == '.' ? kLowOdds : clBlack;
  CellText(panel, row, odds, dy, oddsText == S(" － ") ? 2 : 0, oddsText, back);
  CellText(panel, row, Label(panel, "OddsLbl2"), dy, 0, S("倍"), back);
}

void CardPainter::PaintPastRunCells(int row) {
  const int n = RunnerOfRow(row);
  const TemplatePanel& p = t_.Panel("SeisekiPnl");
  // k runs from 5 down to 1, filling the five columns from left to right.
  for (int k = 5; k >= 1; --k) {
    const TColor colour = static_cast<TColor>(card_.PastRunColours[n][k]);
    FrameCell(p.x + kPastRunStep * (5 - k), p.w, row, Selected(row) ? Lightened(colour) : colour);
  }
}

void CardPainter::PaintPastRunCellTexts(int row) {
  const int n = RunnerOfRow(row);
  const TemplatePanel& p = t_.Panel("SeisekiPnl");
  const CardState& c = card_;
  for (int k = 5; k >= 1; --k) {
    // A past run without a course name leaves its cell blank.
    if (c.PastRunCourseNames[n][k].empty()) continue;
    const TColor colour = static_cast<TColor>(c.PastRunColours[n][k]);
    const TColor back = Selected(row) ? Lightened(colour) : colour;
    const int cellX = p.x + kPastRunStep * (5 - k);
    // The texts stay inside the cell, off its grey lines, whatever the face's advances.
    canvas_.Save();
    canvas_.SetClipRect(Rect(cellX, RowTop(row), cellX + p.w - 1, RowTop(row) + kRowHeight - 1));
    // Restores the canvas, and with it removes the clip, on every way out of the iteration,
    // continue included.
    struct Restore {
      TCanvas& canvas;
      ~Restore() { canvas.Restore(); }
    } restore{canvas_};
    auto draw = [&](const char* label, int dx, std::string_view text, int style = -1) {
      TextBox box = p.Label(label);
      if (style >= 0) box.style = static_cast<TFontStyles>(style);
      // A text at the cell's right side that the face makes wider than the design ends at the
      // cell's edge instead of being cut there.
      const int overflow = cellX + box.x + dx + TextWidthIn(box, text) - (cellX + p.w - 1);
      Text(cellX + box.x + dx - std::max(overflow, 0), RowTop(row) + box.y, box, text, back, false);
    };
    draw("KeibajouLbl", 0, CourseNameInitial(c.PastRunCourseNames[n][k]));
    if (c.PastRunDates[n][k].size() >= 8) draw("HidukeLbl", 0, PastRunDateText(c.PastRunDates[n][k]));
    draw("CourseLbl", 0, PastRunConditionsText(c.PastRunSurfaces[n][k], c.PastRunDistances[n][k], c.PastRunGoings[n][k]));

    const std::string& placeText = c.PastRunFinishes[n][k];
    int p1 = NumberOrZero(placeText);
    const int confirmed = p1;
    std::string place = placeText;
    // An arrival number below the finish number shows "降" and counts as no place, so no margin is
    // drawn; confirmed keeps the original number, which decides whether the time is shown.
    if (NumberOrZero(c.PastRunArrivals[n][k]) < p1) {
      place = S("降");
      p1 = 0;
    }
    // Places 1..9 are written in full-width digits; 10 and above in half-width, 5 px left. The
    // status characters are written 2 px left in plain style, and "00" writes nothing.
    if (p1 >= 1 && p1 <= 9) {
      draw("ChakuLbl", 0, CountText(p1));
    } else if (p1 > 9) {
      draw("ChakuLbl", -5, std::to_string(p1));
    } else if (place == S("消") || place == S("除") || place == S("止") || place == S("失") || place == S("降")) {
      draw("ChakuLbl", -2, place, 0);
    } else if (place != "00") {
      draw("ChakuLbl", 0, place);
    }

    // Any display mode other than 2 shows the margin, weight with jockey, body weight and class;
    // mode 2 shows the corners, time and last 3F.
    if (c.PastRunDisplayMode != 2) {
      if (p1 != 0) draw("ChakusaLbl", 0, c.PastRunMargins[n][k]);
      // The weight and jockey keep to their box, left of where the body weight stands
      // (written smaller when the face runs wider, see Text).
      const TextBox weightBox = p.Label("TaijuLbl");
      // The body weight is pulled left when it would run past the cell's right line, and the
      // jockey box ends 1 px before it.
      const int weightX = std::min(weightBox.x, p.w - 1 - TextWidthIn(weightBox, c.PastRunBodyWeights[n][k]));
      TextBox jockeyBox = p.Label("SKishuLbl");
      jockeyBox.w = std::min(jockeyBox.w, weightX - 1 - jockeyBox.x);
      Text(cellX + jockeyBox.x, RowTop(row) + jockeyBox.y, jockeyBox, LeftBytes(c.PastRunWeightJockeys[n][k], 8), back);
      draw("TaijuLbl", 0, c.PastRunBodyWeights[n][k]);
      draw("JoukenLbl", 0, c.PastRunClassTexts[n][k]);
      continue;
    }
    // Padding to at least 8 bytes keeps the substrings in range. Only the second to fourth corners
    // are shown: "01020304" gives "02.03.04", and a blank second corner gives "   03.04".
    const std::string corners = c.PastRunCorners[n][k] + std::string(8, ' ');
    const std::string c2 = corners.substr(2, 2), c3 = corners.substr(4, 2), c4 = corners.substr(6, 2);
    if (corners.substr(2, 6) != std::string(6, ' ')) {
      draw("IchiLbl", 0, c2 != "  " ? c2 + "." + c3 + "." + c4 : "   " + c3 + "." + c4);
    }
    const std::string& time = c.PastRunTimes[n][k];
    // A time of "1345" is shown as "1.34.5", and a last 3F of "345" as "34.5".
    if (confirmed != 0 && time.size() >= 4) draw("TimeLbl", 0, time.substr(0, 1) + "." + time.substr(1, 2) + "." + time.substr(3, 1));
    const std::string& last = c.PastRunLast3F[n][k];
    if (NumberOrZero(last) != 0 && last.size() >= 3) draw("AgariLbl", 0, last.substr(0, 2) + "." + last.substr(2, 1));
  }
}

void CardPainter::PaintPastRunColumns() {
  for (int r = 1; r <= card_.RunnerCount; ++r) PaintPastRunCells(r);
  for (int r = 1; r <= card_.RunnerCount; ++r) PaintPastRunCellTexts(r);
}

void CardPainter::PaintRotationCell(int row) {
  const int n = RunnerOfRow(row);
  std::string text = card_.RunnerRestTexts[n];
  // A 10-byte rest text has its first four bytes converted to half-width.
  if (text.size() == 10) text = ToHalfWidth(text.substr(0, 4)) + text.substr(4);
  TextBox box = Label("RotationPnl", "RotationLbl");
  const int width = TextWidthIn(box, text);
  box.w = width;
  box.h = canvas_.TextHeight(text);
  // The text is centred on x = 20 of the panel, using its measured width.
  CellText("RotationPnl", row, box, 0, 20 - width / 2, text, RowBack(row));
}

void CardPainter::PaintPastRunsPage() {
  if (card_.CardLoaded == 0) return;
  const int n = card_.RunnerCount;
  PaintCardRunnerColumns();
  for (int r = 1; r <= n; ++r) PaintCellFrame("YosouPnl", r);
  for (int r = 1; r <= n; ++r) PaintMarksOddsCell(r);
  PaintPastRunColumns();
  for (int r = 1; r <= n; ++r) PaintCellFrame("RotationPnl", r);
  for (int r = 1; r <= n; ++r) PaintRotationCell(r);
  // The area below the last row is filled green, and the strip boxes are then drawn over it.
  Fill(Rect(0, RowTop(n + 1), kCardPageWidth, kPastRunsPageHeight), clGreen);
  PaintCardFrame();
  // The hint is written only when the card has fewer than the maximum number of runners.
  if (n < kMaxRunners) {
    const TemplatePanel& sheet = t_.Panel("GosouSht");
    const TextBox& note = sheet.Label("InfoLbl");
    Text(note.x, note.y, note, S("右クリックで前５走成績の表示内容の切り替えができます。"), clGreen, false);
  }
}

// ---------------------------------------------------------------------------------------
// The detail strip

int CardPainter::StripTop() const { return RowTop(card_.RunnerCount + 1) + 1; }

void CardPainter::StripText(std::string_view panel, int shift, const TextBox& box, int dx, std::string_view text,
                            TColor back, bool clip) {
  Text(t_.Panel(panel).x + shift + box.x + dx, StripTop() + box.y, box, text, back, clip);
}

void CardPainter::PaintCardFrame() {
  if (card_.CardLoaded == 0) return;
  const int top = StripTop();
  auto box = [&](std::string_view panel, int shift, TColor colour) {
    const TemplatePanel& p = t_.Panel(panel);
    FrameBox(p.x + shift, top, p.w, kStripHeight, colour);
  };
  // The heading and career boxes are redrawn only when CareerPanelRedraw is set; the past-run
  // boxes are shifted by PastRunPanelShift.
  if (card_.CareerPanelRedraw) {
    box("MidashiPnl", 0, kSelected);
    box(page_ == CardPage::Indices ? "MicroGPnl" : "MicroUPnl", 0, kPlain);
  }
  box("MidashiPnl2", PastRunPanelShift(), kSelected);
  box("MicroSPnl", PastRunPanelShift(), kPlain);
  card_.PrizePanelShown = 0;
}

void CardPainter::RunnerHeading(int n) {
  const TemplatePanel& h = t_.Panel("MidashiPnl");
  StripText("MidashiPnl", 0, h.Label("MMBameiLbl"), 0, CountText(n) + std::string(LeftBytes(card_.RunnerNames[n], 18)),
            kSelected, true);
  const std::string& weight = card_.RunnerWeights[n];
  const bool half = weight.size() >= 3 && weight[2] == '.';
  StripText("MidashiPnl", 0, h.Label("MMKishuLbl"), half ? -6 : 0,
            LeftBytes(weight + card_.RunnerJockeyNames[n], 12), kSelected, true);
}

void CardPainter::DrawPrizePanel() {
  if (card_.CardLoaded == 0) return;
  PaintCardFrame();
  StripText("MidashiPnl", 0, Label("MidashiPnl", "MMBameiLbl"), 0, LeftBytes(card_.RaceShortName, 18), kSelected, true);
  // Prizes are shown only when the first prize is positive. Each amount is padded to 7 characters
  // and its last two digits are dropped: 15000 becomes "  15000" and then "  150".
  if (card_.RacePrizesWithAdded[1] > 0) {
    for (int i = 1; i <= 5; ++i) {
      std::string amount = std::to_string(std::max(card_.RacePrizesWithAdded[i], 0));
      if (amount.size() < 7) amount.insert(0, 7 - amount.size(), ' ');
      amount.resize(amount.size() - 2);
      const std::string label = "MShoukin" + std::to_string(i) + "Lbl";
      StripText("MicroUPnl", 0, Label("MicroRPnl", label), 0, CountText(i) + S("着賞金") + amount + S("万"), kPlain, true);
    }
  }
  card_.PrizePanelShown = 1;
}

void CardPainter::DrawCareerPanel() {
  PaintCardFrame();
  const int n = card_.SelectedCardRow;
  if (n < 1 || n > card_.RunnerCount || card_.RunnerNames[n].empty() || card_.RunnerHorseRecordOffsets[n] < 0) return;
  RunnerHeading(n);
  const TemplatePanel& p = t_.Panel("MicroUPnl");
  auto line = [&](const char* label, std::string_view text) {
    StripText("MicroUPnl", 0, p.Label(label), 0, text, kPlain, true);
  };
  const std::string& all = card_.RunnerRecordAll[n];
  line("MZenLbl", S("全") + all);
  line("MShibaRyouLbl", S("芝良") + card_.RunnerRecordTurfGood[n]);
  line("MShibaOmoLbl", S("芝重") + card_.RunnerRecordTurfHeavy[n]);
  line("MDartRyouLbl", S("ダ良") + card_.RunnerRecordDirtGood[n]);
  line("MDartOmoLbl", S("ダ重") + card_.RunnerRecordDirtHeavy[n]);
  line("MMigiLbl", S("右回") + card_.RunnerRecordRightTurn[n]);
  line("MHidariLbl", S("左回") + card_.RunnerRecordLeftTurn[n]);
  line("MShougaiLbl", S("障害") + card_.RunnerRecordJump[n]);
  line("MRentaiLbl", S("連対率 ") + card_.TopTwoRateText[n] + "%");
  // Starts are the sum of four fields of the all-surface record, at bytes 0, 3 and 6 (two bytes
  // each) and 9 (three bytes). For example, 3, 2, 1 and 10 give 16 starts, written "16戦" followed
  // by the wins.
  const int starts = NumberOrZero(Cut(all, 0, 2)) + NumberOrZero(Cut(all, 3, 2)) + NumberOrZero(Cut(all, 6, 2)) +
                     NumberOrZero(Cut(all, 9, 3));
  std::string wins(Cut(all, 0, 2));
  // A one-digit win count with a leading blank becomes a single full-width digit.
  if (wins.size() == 2 && wins[0] == ' ') wins = ToFullWidth(wins.substr(1));
  line("MSensekiLbl", CountText(starts) + S("戦") + wins + S("勝"));
  const std::string& rest = card_.RunnerRestTexts[n];
  // A rest text ending in 月 or 半 gets ぶり appended.
  const bool months = rest.size() >= 2 && (rest.ends_with(S("月")) || rest.ends_with(S("半")));
  line("MRotationLbl", S("ローテーション ") + rest + (months ? S("ぶり") : ""));
}

void CardPainter::DrawProfilePanel() {
  PaintCardFrame();
  const int n = card_.SelectedCardRow;
  if (n < 1 || n > card_.RunnerCount) return;
  const int offset = card_.RunnerHorseRecordOffsets[n];
  // RunnerHorseRecords holds the runners' horse records end to end; a negative offset, or one past
  // its end, leaves only the frame.
  if (offset < 0 || static_cast<std::size_t>(offset) >= card_.RunnerHorseRecords.size()) return;
  RunnerHeading(n);
  const std::string_view um = std::string_view(card_.RunnerHorseRecords).substr(static_cast<std::size_t>(offset));
  auto name = [&](const Field& f) { return ToHalfWidth(WithoutBlanks(Read(um, f))); };
  const TemplatePanel& p = t_.Panel("MicroKPnl");
  auto line = [&](const TextBox& box, int dx, std::string_view text) {
    StripText("MicroUPnl", 0, box, dx, text, kPlain, true);
  };
  const int earnings = NumberOrZero(card_.RunnerClassEarnings[n]);
  // RunnerClassEarnings / 100 is shown as a whole number, while RunnerTotalPrize goes through
  // PrizeTenThousands and is shown with one decimal.
  line(p.Label("MShoukinLbl"), 0,
       S("賞金 ") + std::to_string(earnings / 100) + S("万（") + PrizeTenThousands(NumberOrZero(card_.RunnerTotalPrize[n])) +
           S("万）") + S("　") + CoatColourName(Read(um, layout::UM.coat)) + S("　") + S("父") +
           name(layout::UM.sireName));
  line(p.Label("MHahaLbl"), 0,
       S("母") + name(layout::UM.damName) + S("（母父") + name(layout::UM.damSireName) + S("）  ") + S("生産 ") +
           name(layout::UM.breederName));
  TextBox centre = p.Label("MToresenLbl");
  const std::string& base = card_.RunnerTrainerBases[n];
  centre.w = TextWidthIn(centre, base);
  centre.h = canvas_.TextHeight(base);
  line(centre, 0, base);
  TextBox trainer = p.Label("MSenseiLbl");
  // The trainer's name starts 4 px right of the measured base text.
  trainer.x = centre.x + centre.w + 4;
  line(trainer, 0, card_.RunnerTrainerNames[n]);
  line(p.Label("MBanushiLbl"), 0, S("馬主 ") + name(layout::UM.ownerName));
}

void CardPainter::DrawPastRunPanel() {
  const int n = card_.SelectedCardRow;
  const int k = card_.SelectedCardColumn;
  const int s = PastRunPanelShift();
  PaintCardFrame();
  // The left panel is redrawn first when the flag is set; the flag is then set again, so the next
  // call redraws it as well.
  if (card_.CareerPanelRedraw) {
    if (page_ == CardPage::Indices) {
      DrawIndexHoverDetail();
    } else {
      DrawCareerPanel();
    }
  }
  card_.CareerPanelRedraw = 1;
  // Nothing more is drawn unless a runner row is selected along with a column 1..5 whose past run
  // has a course name.
  if (n < 1 || n > card_.RunnerCount || k < 1 || k > 5) return;
  const CardState& c = card_;
  if (c.PastRunCourseNames[n][k].empty()) return;

  const TemplatePanel& heading = t_.Panel("MidashiPnl2");
  StripText("MidashiPnl2", s, heading.Label("MM2Lbl"), 0, CountText(k) + S("走前"), kSelected, true);
  StripText("MidashiPnl2", s, heading.Label("MM2Lbl2"), 0, S("成績"), kSelected, true);
  const TemplatePanel& p = t_.Panel("MicroSPnl");
  // Clips drawing to the shifted past-run panel; the Restore guard removes the clip on every
  // return.
  canvas_.Save();
  canvas_.SetClipRect(Rect(p.x + s, StripTop(), p.x + s + p.w - 1, StripTop() + kStripHeight - 1));
  struct Restore {
    TCanvas& canvas;
    ~Restore() { canvas.Restore(); }
  } restore{canvas_};
  auto line = [&](const char* label, int dx, std::string_view text) {
    StripText("MicroSPnl", 0, p.Label(label), s + dx, text, kPlain, true);  // clipped where the label has a box
  };

  const std::string& key = c.PastRunKeys[n][k];
  auto noLeadingZero = [](std::string_view two) {
    return std::string(two.size() == 2 && two[0] == '0' ? two.substr(1) : two);
  };
  const std::string meeting = noLeadingZero(Read(key, layout::RaceKey.meeting));
  const std::string day = noLeadingZero(Read(key, layout::RaceKey.day));
  const std::string& date = c.PastRunDates[n][k];
  const std::string ymd =
      date.size() >= 8 ? date.substr(2, 2) + "/" + date.substr(4, 2) + "/" + date.substr(6, 2) : std::string();
  const bool twoDigitMeeting = meeting.size() == 2;
  line("MKeibajouLbl", twoDigitMeeting ? -2 : 0,
       meeting + S("回") + CourseCodeName(c.PastRunCourseCodes[n][k]) + day + S("日 ") + ymd);

  const std::string name = WithoutBlanks(c.PastRunShortNames[n][k]);
  std::string cls = c.PastRunClassTexts[n][k];
  if (WithoutBlanks(cls).empty()) cls.clear();
  if (cls == S("未勝")) {
    cls = S("未勝利");
  } else if (cls == S("未出")) {
    cls = S("未出走");
  } else if (cls.find("00") != std::string::npos) {
    if (!cls.empty() && cls[0] == ' ') cls.erase(0, 1);
    cls += S("万");
  }
  // With both parts the title reads "name（class）"; otherwise it is whichever part is present.
  std::string title = !name.empty() && !cls.empty() ? name + S("（") + cls + S("）") : cls.empty() ? name : cls;
  line("MClassLbl", twoDigitMeeting ? 4 : 0,
       CountText(NumberOrZero(c.PastRunRaceNumbers[n][k])) + S("R ") + title);

  const int distance = c.PastRunDistances[n][k];
  if (distance != 0) {
    line("MCourseLbl", 0,
         c.PastRunSurfaces[n][k] + (distance < 1000 ? " " : "") + std::to_string(distance) + "m" + c.PastRunGoings[n][k]);
  }

  const std::string& placeText = c.PastRunFinishes[n][k];
  const int a = NumberOrZero(c.PastRunArrivals[n][k]);
  if (a != 0) {
    // The suffix is 入 when the finish text differs from the arrival text and 着 otherwise; without
    // an arrival number, the status word is written instead, or nothing.
    line("MChakuLbl", a > 9 ? -2 : 0, CountText(a) + (placeText != c.PastRunArrivals[n][k] ? S("入") : S("着")));
  } else {
    const std::string mark = placeText == S("消")   ? S("取消")
                             : placeText == S("除") ? S("除外")
                             : placeText == S("止") ? S("中止")
                             : placeText == S("失") ? S("失格")
                                                     : std::string();
    line("MChakuLbl", 0, mark);
  }

  const int p1 = NumberOrZero(placeText);
  const std::string corners = c.PastRunCorners[n][k] + std::string(8, ' ');
  if (corners.substr(2, 6) != std::string(6, ' ')) {
    const std::string c2 = corners.substr(2, 2), c3 = corners.substr(4, 2), c4 = corners.substr(6, 2);
    line("MIchiLbl", 0, c2 != "  " ? c2 + "-" + c3 + "-" + c4 : "   " + c3 + "-" + c4);
  }
  const std::string& time = c.PastRunTimes[n][k];
  if (p1 != 0 && time.size() >= 4) {
    line("MTimeLbl", 0, time.substr(0, 1) + S("分") + time.substr(1, 2) + S("秒") + time.substr(3, 1));
  }
  const std::string& own = c.PastRunOwnPaces[n][k];
  const std::string& race = c.PastRunRacePaces[n][k];
  // The pace is the race pace alone, or own/race when both exist; without a race pace nothing is
  // shown. It is right-aligned to end where the "ペｰｽ" label starts.
  const std::string pace = race.empty() ? std::string() : own.empty() ? race : own + "/" + race;
  if (!pace.empty()) {
    TextBox box = p.Label("MPaceLbl");
    box.x = p.Label("MPaceLbl2").x - TextWidthIn(box, pace);
    StripText("MicroSPnl", 0, box, s, pace, kPlain, false);
    line("MPaceLbl2", 0, S("ペｰｽ"));
  }
  const std::string& last = c.PastRunLast3F[n][k];
  if (NumberOrZero(last) != 0 && last.size() >= 3) line("MAgariLbl", 0, last.substr(0, 2) + S("秒") + last.substr(2, 1));
  if (p1 != 0 && !c.PastRunBodyWeights[n][k].empty()) line("MTaijuLbl", 0, c.PastRunBodyWeights[n][k] + S("㌔"));
  line("MKishuLbl", 0, c.PastRunWeightJockeys[n][k]);
  if (c.PastRunBlinkers[n][k] == "1") line("MBlinkerLbl", 0, "B");
  const std::string& opponent = c.PastRunOpponents[n][k];
  std::string margin = c.PastRunMargins[n][k];
  // The margin is hidden when the run has no place, when its field size is "00", or when there is
  // no opponent name.
  if (p1 == 0 || c.PastRunFieldSizes[n][k] == "00" || WithoutBlanks(opponent).empty()) margin.clear();
  const bool winner = placeText == "01";
  // For the winner, the margin sits at its label and the opponent follows it; otherwise the margin
  // moves 95 px right and the opponent 19 px left.
  line("MChakusaLbl", winner ? 0 : 95, margin);
  line("M2ChakuLbl", winner && !margin.empty() ? 0 : -19, LeftBytes(opponent, 18));
  // The brackets last: a margin wider in this face than the design's must not cover them.
  if (!placeText.empty()) {
    line("MKakkoLbl", 0, S("（"));
    line("MKakko2Lbl", 0, S("）"));
  }
  const std::string& field = c.PastRunFieldSizes[n][k];
  // Field size with 頭, horse number with 番, and popularity with 人 only for a placed run; a leading
  // 0 shows as a single full-width digit.
  std::string ninki = field == "  " || field.empty() ? std::string() : TwoDigitCount(field) + S("頭");
  ninki += TwoDigitCount(c.PastRunHorseNumbers[n][k]) + S("番");
  if (p1 != 0) ninki += TwoDigitCount(c.PastRunPopularities[n][k]) + S("人");
  line("MNinkiLbl", 0, ninki);
}

// ---------------------------------------------------------------------------------------
// Selection and the whole page

void CardPainter::RepaintRow(int row) {
  // A row outside 1..RunnerCount changes nothing. Each cell's frame is painted before its texts,
  // shared columns first and then the page's own columns.
  if (row < 1 || row > card_.RunnerCount) return;
  PaintCellFrame("BameiPnl", row);
  PaintNameCell(row);
  PaintJockeyCell(row);
  PaintJockeyCellTexts(row);
  PaintTrainerCell(row);
  PaintTrainerCellTexts(row);
  if (page_ == CardPage::PastRuns) {
    PaintCellFrame("YosouPnl", row);
    PaintMarksOddsCell(row);
    PaintPastRunCells(row);
    PaintPastRunCellTexts(row);
    PaintCellFrame("RotationPnl", row);
    PaintRotationCell(row);
  } else if (page_ == CardPage::Indices) {
    PaintCellFrame("SSZerkaPnl", row);
    PaintIndexMarkCell(row);
    PaintCellFrame("SSKonkaiPnl", row);
    PaintIndexThisCourseCell(row);
    PaintCellFrame("SSSougouPnl", row);
    PaintIndexOverallCell(row);
    PaintIndexPastRunCell(row);
    PaintIndexPastRunTexts(row);
    PaintCellFrame("SSDogaishiPnl", row);
    PaintIndexDisregardCell(row);
  } else {
    PaintPredictionCells(row);
  }
}

void CardPainter::SelectRow() { RepaintRow(card_.SelectedCardRow); }

void CardPainter::DeselectRow() {
  if (card_.SelectedCardRow > 0) {
    // SelectedCardRow is zeroed before the repaint, so the row is painted with no row selected;
    // the selected column is cleared too.
    const int row = card_.SelectedCardRow;
    card_.SelectedCardRow = 0;
    RepaintRow(row);
  }
  card_.SelectedCardRow = 0;
  card_.SelectedCardColumn = 0;
}

void CardPainter::PaintPage() {
  if (page_ == CardPage::Prediction) {
    PaintPredictionPage();
    return;
  }
  const bool indices = page_ == CardPage::Indices;
  if (indices) {
    PaintIndexPage();
  } else {
    PaintPastRunsPage();
  }
  if (card_.CardLoaded == 0) return;
  // Column −2 shows the career panel (past-runs page only), −1 the profile or the index hover
  // detail, 1..5 the past-run panel, and 0 only the strip frames.
  const int column = card_.SelectedCardColumn;
  if (column == -2 && !indices) DrawCareerPanel();
  if (column == -1) {
    if (indices) {
      DrawIndexHoverDetail();
    } else {
      DrawProfilePanel();
    }
  }
  if (column >= 1 && column <= 5) {
    DrawPastRunPanel();
  } else if (column == 0) {
    PaintCardFrame();
  }
}

}  // namespace zk
