/*
 * Formats the index page's texts and draws its rows with CardPainter: each runner row holds a
 * mark, this-course and overall indices, five past runs and the disregard flags. The free
 * functions turn raw values into the shown strings, colours and graph points. PaintIndexPage
 * paints all rows layer by layer, and DrawIndexHoverDetail fills the strip for the selected runner
 * with its speed graph. Index values and run marks are drawn only when pred_.indicesComputed is
 * set.
 */
#include "cardview/index_page.h"

#include <algorithm>

#include "card/card_numbers.h"
#include "cardview/card_painter.h"
#include "cardview/painter_texts.h"
#include "core/course_codes.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Returns empty when from lies past the end; substr clips count to the text's end.
std::string Part(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

}  // namespace

// Keeps the last three characters and puts a point before the last one: 57 gives " 5.7", and 1234
// gives "23.4". Zero gives "---".
std::string IndexTenthsText(int tenths) {
  if (tenths == 0) return "---";
  std::string t = "  " + std::to_string(tenths);
  t = t.substr(t.size() - 3);
  return t.substr(0, 2) + "." + t.substr(2);
}

// Returns two characters placed around the mark. ◎ gets ++ at confidence 80 or 85 and ** at 90. ○
// at confidence 80 or more gets ** when standout4 is set, else ++ when standout5 is set, since
// standout4 is checked last.
std::string MarkDecoration(std::string_view mark, int confidence, int standout4, int standout5) {
  std::string decoration = "  ";
  if (mark == J("◎")) {
    if (confidence == 80 || confidence == 85) decoration = "++";
    if (confidence == 90) decoration = "**";
  } else if (mark == J("○") && confidence >= 80) {
    if (standout5 > 0) decoration = "++";
    if (standout4 > 0) decoration = "**";
  }
  return decoration;
}

IndexMark IndexMarkText(std::string_view mark, int confidence, int standout4, int standout5, bool scratched) {
  std::string decoration = MarkDecoration(mark, confidence, standout4, standout5);
  std::string m(mark);
  if (m.empty()) m = "  ";
  if (scratched) m = J("消"), decoration = "  ";
  // The first decoration character goes before the mark and the second after it, as in "+◎+".
  // Scratching replaces the mark with 消 and drops the decoration; 注 and 消 are flagged small.
  return {decoration.substr(0, 1) + m + decoration.substr(1), m == J("注") || m == J("消")};
}

std::string PastRunDateText(std::string_view date) {
  // Characters 4..7 are taken as month and day, and a leading zero becomes a space: "0305" there
  // gives " 3. 5".
  std::string month = Part(date, 4, 2), day = Part(date, 6, 2);
  if (!month.empty() && month[0] == '0') month[0] = ' ';
  if (!day.empty() && day[0] == '0') day[0] = ' ';
  return month + "." + day;
}

std::string PastRunConditionsText(std::string_view surface, int distance, std::string_view going) {
  std::string d = "  ";
  if (distance > 0) {
    // Shows the first two digits of the four-digit distance: 1600 gives "16" and 800 gives "08". A
    // distance of 0 or less gives two spaces.
    const std::string four = (distance < 1000 ? "0" : "") + std::to_string(distance);
    d = four.substr(0, 2);
  }
  return std::string(surface) + d + std::string(going);
}

std::array<std::string, 2> DisregardLines(const std::array<bool, 6>& flags) {
  std::array<std::string, 2> lines;
  // Runs 1..3 fill the first line and runs 4..5 the second. A flagged run shows its digit, else a
  // space: flags on runs 1 and 4 give "1  " and "4 ".
  for (int run = 1; run <= 5; ++run) lines[run <= 3 ? 0 : 1] += flags[run] ? static_cast<char>('0' + run) : ' ';
  return lines;
}

std::array<TColor, 6> PastRunCellColours(const std::array<int, 6>& speed, const std::array<int, 6>& closing,
                                         bool computed, bool selected) {
  constexpr TColor kSpeed = RGB(0xFF, 0xD0, 0xD0), kClosing = RGB(0xD0, 0xD0, 0xFF);
  int bestSpeed = 0, bestClosing = 0;
  // Without computed indices the best speed stays 0, so no cell gets the speed colour.
  if (computed) {
    for (int n = 1; n <= 5; ++n) bestSpeed = std::max(bestSpeed, speed[n]), bestClosing = std::max(bestClosing, closing[n]);
  }
  std::array<TColor, 6> colours{};
  for (int n = 1; n <= 5; ++n) {
    TColor c = clWhite;
    if (bestSpeed > 0 && speed[n] == bestSpeed) {
      c = kSpeed;
    } else if (computed && bestClosing > 500 && closing[n] == bestClosing) {
      c = kClosing;
    }
    // A selected row lightens each colour, and its plain cells become pale yellow.
    if (selected) c = c == kSpeed ? RGB(0xFF, 0xE0, 0xE0) : c == kClosing ? RGB(0xE0, 0xE0, 0xFF) : RGB(0xFF, 0xFF, 0xC0);
    colours[n] = c;
  }
  return colours;
}

std::vector<GraphPoint> SpeedGraphPoints(const std::array<int, 6>& speed, int x0, int y0) {
  int best = 0;
  for (int n = 1; n <= 5; ++n) best = std::max(best, speed[n]);
  std::vector<GraphPoint> points;
  for (int n = 1; n <= 5; ++n) {
    if (speed[n] <= 0) continue;
    // Run 1 is at x0+219 and each earlier run sits 49 px further left, so run 5 is at x0+23. The y
    // is 4 plus a tenth of the gap to the best speed, clamped to 4..23: best 600 and speed 520
    // give y0+12. Runs without speed get no point.
    points.push_back({n, x0 + 219 - 49 * (n - 1), y0 + std::clamp((best - speed[n]) / 10 + 4, 4, 23)});
  }
  return points;
}

std::string BodyWeightChangeText(std::string_view bodyWeight, bool firstStart) {
  if (bodyWeight.empty()) return {};
  // Characters 4..6 hold the change. "---" means no change is known and becomes 初出走 on a first
  // start.
  std::string change = Part(bodyWeight, 4, 3);
  if (change == "---") return firstStart ? J("初出走") : "---" + J("㌔");
  // A leading ASCII sign is made full-width. A change that already starts with a full-width sign
  // keeps it and has the rest made full-width.
  if (!change.empty() && (change[0] == '+' || change[0] == '-')) {
    change = ToFullWidth(change.substr(0, 1)) + change.substr(1);
  } else {
    for (const char* sign : {"＋", "－", "±"}) {
      if (change.starts_with(J(sign))) change = J(sign) + ToFullWidth(change.substr(J(sign).size()));
    }
  }
  return change + J("㌔");
}

// ---------------------------------------------------------------------------------------
// The page's painter: one row per runner in horse-number order.

using namespace cardview;

namespace {

constexpr TColor kGraphLine = clBlue;
constexpr TColor kGraphPoint = clRed;
constexpr int kGraphPointSize = 8;

}  // namespace

std::array<TColor, 6> CardPainter::IndexCellColours(int row) const {
  const int n = RunnerOfRow(row);
  // Looked up by the row's runner, not by the row itself.
  return PastRunCellColours(pred_.runSpeed[n], pred_.runClosing[n], pred_.indicesComputed, Selected(row));
}

void CardPainter::DrawIndexCellText(int row, int run, const TextBox& box, std::string_view text, TColor back) {
  const TemplatePanel& p = t_.Panel("SSSeisekiPnl");
  // Run k is drawn in column 5-k, so run 5 is leftmost at p.x and run 1 is at p.x + 4w.
  Text(p.x + p.w * (5 - run) + box.x, RowTop(row) + box.y, box, text, back);
}

void CardPainter::DrawSplitIndex(std::string_view panel, int row, std::string_view stem, int tenths) {
  // The index is split into three parts, each written into its own label: stem+Lbl, stem+Lbl2 and
  // stem+Lbl3.
  const std::array<std::string, 3> parts = SplitIndexText(tenths);
  const TemplatePanel& p = t_.Panel(panel);
  const std::string name(stem);
  CellText(panel, row, p.Label(name + "Lbl"), 0, 0, parts[0], RowBack(row));
  CellText(panel, row, p.Label(name + "Lbl2"), 0, 0, parts[1], RowBack(row));
  CellText(panel, row, p.Label(name + "Lbl3"), 0, 0, parts[2], RowBack(row));
}

void CardPainter::PaintIndexPastRunCell(int row) {
  const std::array<TColor, 6> colours = IndexCellColours(row);
  const TemplatePanel& p = t_.Panel("SSSeisekiPnl");
  for (int k = 5; k >= 1; --k) FrameCell(p.x + p.w * (5 - k), p.w, row, colours[k]);
}

void CardPainter::PaintIndexMarkCell(int row) {
  const int n = RunnerOfRow(row);
  const IndexMark mark =
      IndexMarkText(card_.ProgramMarks[n], pred_.confidence, pred_.standout[3], pred_.standout[4], card_.ScratchCode[n] != 0);
  // Small marks (注, 消) are drawn at 9 points with a (1, 4) offset, and all other marks at 11
  // points with no offset.
  const TextBox box = WithPoints(Label("SSZerkaPnl", "SSZerkalbl"), mark.small ? 9 : 11);
  CellText("SSZerkaPnl", row, box, mark.small ? 1 : 0, mark.small ? 4 : 0, mark.text, RowBack(row));
}

void CardPainter::DrawIndexLine(std::string_view panel, int row, std::string_view label, std::string_view text) {
  // The two lines of a cell stand side by side: each keeps to its own box (a wider face is
  // written smaller, see Text).
  CellText(panel, row, Label(panel, label), 0, 0, text, RowBack(row));
}

void CardPainter::PaintIndexThisCourseCell(int row) {
  if (!pred_.indicesComputed) return;
  const int n = RunnerOfRow(row);
  const std::string_view panel = "SSKonkaiPnl";
  DrawSplitIndex(panel, row, "SSKPower", pred_.power[n]);
  DrawSplitIndex(panel, row, "SSKShisu", pred_.closing[n]);
  DrawIndexLine(panel, row, "SSKSenkouLbl", S("ｾ") + IndexTenthsText(pred_.early[n]));
  DrawIndexLine(panel, row, "SSKSpeedLbl", "s" + IndexTenthsText(pred_.speed[n]));
}

void CardPainter::PaintIndexOverallCell(int row) {
  if (!pred_.indicesComputed) return;
  const int n = RunnerOfRow(row);
  const std::string_view panel = "SSSougouPnl";
  DrawSplitIndex(panel, row, "SSAShisu", pred_.headToHead[n]);
  DrawIndexLine(panel, row, "SSASenkouLbl", S("ｾ") + IndexTenthsText(pred_.earlyFallback[n]));
  DrawIndexLine(panel, row, "SSASpeedLbl", "s" + IndexTenthsText(pred_.speedFallback[n]));
}

void CardPainter::PaintIndexPastRunTexts(int row) {
  const int n = RunnerOfRow(row);
  const std::array<TColor, 6> colours = IndexCellColours(row);
  const TemplatePanel& p = t_.Panel("SSSeisekiPnl");
  const CardState& c = card_;
  for (int k = 5; k >= 1; --k) {
    // A run with no course name gets no texts at all, and its date is drawn only when present.
    if (c.PastRunCourseNames[n][k].empty()) continue;
    auto draw = [&](const TextBox& box, std::string_view text) { DrawIndexCellText(row, k, box, text, colours[k]); };
    draw(p.Label("SSKeibajouLbl"), CourseNameInitial(c.PastRunCourseNames[n][k]));
    if (!c.PastRunDates[n][k].empty()) draw(p.Label("SSHidukeLbl"), PastRunDateText(c.PastRunDates[n][k]));
    draw(p.Label("SSCourseLbl"), PastRunConditionsText(c.PastRunSurfaces[n][k], c.PastRunDistances[n][k],
                                                       c.PastRunGoings[n][k]));
    if (!pred_.indicesComputed) continue;
    TextBox mark = p.Label("SSNaiyouLbl");
    // The run mark is red for Ａ and brown for any other mark.
    mark.colour = pred_.runMarks[n][k] == S("Ａ") ? clRed : kBrown;
    draw(mark, pred_.runMarks[n][k]);
    const std::array<std::string, 3> closing = SplitIndexText(pred_.runClosing[n][k]);
    draw(p.Label("SSShisuLbl"), closing[0]);
    draw(p.Label("SSShisuLbl2"), closing[1]);
    draw(p.Label("SSShisuLbl3"), closing[2]);
    // The speed line ends under the index's last digit.
    const std::string line = PastRunIndexLine(pred_.runEarly[n][k], pred_.runSpeed[n][k]);
    const TextBox& last = p.Label("SSShisuLbl3");
    TextBox speed = p.Label("SSSpeedLbl");
    // The width is measured from the text, so the box's right edge can be placed at the last index
    // label's right edge.
    speed.w = TextWidthIn(speed, line);
    speed.h = 11;
    speed.x = last.x + last.w - speed.w;
    draw(speed, line);
  }
}

void CardPainter::PaintIndexDisregardCell(int row) {
  const int entry = card_.RunnerEntryIndex[RunnerOfRow(row)];
  // Flags are kept per entry, and an entry outside 1..kMaxEntries draws nothing.
  if (entry < 1 || entry > kMaxEntries) return;
  const std::array<std::string, 2> lines = DisregardLines(card_.DisregardFlags[entry]);
  const std::string_view panel = "SSDogaishiPnl";
  CellText(panel, row, Label(panel, "SSDogaishi123Lbl"), 0, 0, lines[0], RowBack(row));
  CellText(panel, row, Label(panel, "SSDogaishi45Lbl"), 0, 0, lines[1], RowBack(row));
}

void CardPainter::PaintIndexPage() {
  if (card_.CardLoaded == 0) return;
  const int n = card_.RunnerCount;
  // Frames and cell backgrounds for every row are painted before any text, so no later frame
  // covers a text.
  PaintCardRunnerColumns();
  for (const char* panel : {"SSZerkaPnl", "SSKonkaiPnl", "SSSougouPnl"}) {
    for (int r = 1; r <= n; ++r) PaintCellFrame(panel, r);
  }
  for (int r = 1; r <= n; ++r) PaintIndexPastRunCell(r);
  for (int r = 1; r <= n; ++r) PaintCellFrame("SSDogaishiPnl", r);
  for (int r = 1; r <= n; ++r) PaintIndexMarkCell(r);
  for (int r = 1; r <= n; ++r) PaintIndexThisCourseCell(r);
  for (int r = 1; r <= n; ++r) PaintIndexOverallCell(r);
  for (int r = 1; r <= n; ++r) PaintIndexPastRunTexts(r);
  for (int r = 1; r <= n; ++r) PaintIndexDisregardCell(r);
  const TemplatePanel& last = t_.Panel("SSDogaishiPnl");
  // The area below the last runner, up to kIndexPageHeight, is filled green.
  Fill(Rect(0, RowTop(n + 1), last.x + last.w, kIndexPageHeight), clGreen);
  PaintCardFrame();
}

void CardPainter::DrawIndexHoverDetail() {
  PaintCardFrame();
  const int n = card_.SelectedCardRow;
  // Nothing past the frame is drawn unless the selected row is a runner with a name and a horse
  // record offset of zero or more.
  if (n < 1 || n > card_.RunnerCount || card_.RunnerNames[n].empty() || card_.RunnerHorseRecordOffsets[n] < 0) return;
  RunnerHeading(n);
  const TemplatePanel& g = t_.Panel("MicroGPnl");
  auto text = [&](std::string_view label, std::string_view value) {
    StripText("MicroGPnl", 0, g.Label(label), 0, value, kPlain, true);
  };
  static const char* const kRunCaptions[] = {"", "前 走", "前々走", "３走前", "４走前", "５走前"};
  // Captions are written for runs 5 down to 1.
  for (int k = 5; k >= 1; --k) text("MGSoumaeLbl" + std::to_string(k), S(kRunCaptions[k]));

  if (pred_.indicesComputed) {
    const std::vector<GraphPoint> points = SpeedGraphPoints(pred_.runSpeed[n], g.x, StripTop());
    auto point = [&](const GraphPoint& p) {
      canvas_.Pen().SetColor(clBlack);
      canvas_.Brush().SetStyle(bsSolid);
      canvas_.Brush().SetColor(kGraphPoint);
      canvas_.Ellipse(p.x, p.y, p.x + kGraphPointSize, p.y + kGraphPointSize);
    };
    constexpr int kCentre = kGraphPointSize / 2;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) {
        // The line joins the centres; the earlier point is drawn again over its end.
        canvas_.Pen().SetColor(kGraphLine);
        canvas_.MoveTo(points[i - 1].x + kCentre, points[i - 1].y + kCentre);
        canvas_.LineTo(points[i].x + kCentre, points[i].y + kCentre);
        point(points[i - 1]);
      }
      point(points[i]);
    }
  }
  text("MGChoukyouLbl", card_.TrainingRank[n]);
  text("MGChoukyouLbl2", S("調教"));
  // A runner counts as a first starter when both its rest months and rest weeks are zero.
  const bool firstStart = card_.RestMonths[n] == 0 && card_.RestWeeks[n] == 0;
  text("MGTaijuLbl", BodyWeightChangeText(card_.BodyWeightText[n], firstStart));
  text("MGTaijuLbl2", S("馬体重"));
}

// Only the Indices page shifts the past-run panel.
int CardPainter::PastRunPanelShift() const { return page_ == CardPage::Indices ? kIndexPagePastRunShift : 0; }

}  // namespace zk
