/*
 * Paints the past-ten-years page and the course race list onto a TCanvas. Row geometry comes from
 * fixed pixel constants and the card templates' panel and label positions. Each painter holds
 * references to the canvas, templates and data for one paint and keeps no state of its own. Frames
 * and backgrounds are painted in one pass and texts in a second, and the static RowAt functions
 * map mouse positions back to rows.
 */
#include "racehistory/view/history_painters.h"

#include "platform/text/cp932.h"
#include "racehistory/course_texts.h"

namespace zk {
namespace {

const char kFixed[] = "ＭＳ ゴシック";
const char kProportional[] = "ＭＳ Ｐゴシック";

constexpr TColor kYearGreen = Hex(0xB0FFB0);
constexpr TColor kHover = Hex(0xFFFFC0);
constexpr TColor kBrown = Hex(0x804000);

// The data cells of a past-ten-years row: 条件, 成績, 配当.
struct Cell {
  int x, w;
};
// The three cells sit edge to edge: 50 + 139 = 189, 189 + 492 = 681, and 681 + 79 = 760, the right
// limit RowAt tests.
constexpr Cell kConditions{50, 139}, kResults{189, 492}, kPayouts{681, 79};

void SetFont(TCanvas& c, const TextBox& box, TFontStyles extra = 0) {
  c.Font().SetName(box.face);
  c.Font().SetHeight(-box.px);
  c.Font().SetStyle(box.style | extra);
  c.Font().SetColor(box.colour);
}

void SetFont(TCanvas& c, const char* face, int px, TFontStyles style, TColor colour) {
  c.Font().SetName(J(face));
  c.Font().SetHeight(-px);
  c.Font().SetStyle(style);
  c.Font().SetColor(colour);
}

void Fill(TCanvas& c, const TRect& r, TColor colour) {
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(colour);
  c.FillRect(r);
}

void Frame(TCanvas& c, const TRect& r, TColor colour) {
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(colour);
  c.FrameRect(r);
}

// Draws only the right and bottom edges in gray, from (right, top) down to bottom and back left to
// left.
void GrayCorner(TCanvas& c, int right, int top, int bottom, int left) {
  c.Pen().SetColor(clGray);
  c.MoveTo(right, top);
  c.LineTo(right, bottom);
  c.LineTo(left, bottom);
}

}  // namespace

// ---- 過去１０年 ---------------------------------------------------------------------------------

int PastTenYearsPainter::RowAt(int x, int y) {
  // Inverse of RowTop, which puts row 9 at the top. y = 20 gives (20 − 18) / 45 = 0, row 9; y =
  // 467 gives 449 / 45 = 9, row 0. The bottom limit 468 excludes the last row's trailing pixel
  // line.
  if (x < 50 || x >= 760 || y < 18 || y >= 18 + 45 * 10) return -1;
  return 9 - (y - 18) / 45;
}

// Only a found row, one with a title, takes the hover colour, so hovering an empty year shows no
// highlight.
TColor PastTenYearsPainter::Back(int i) const { return i == hover_ && !p_.rows[i].title.empty() ? kHover : clWhite; }

void PastTenYearsPainter::Text(int x, int y, std::string_view text, const char* face, int px, TFontStyles style,
                               TColor back, TColor colour) {
  SetFont(c_, face, px, style, colour);
  // A solid brush makes TextOut fill the text's background, so new text covers what was painted
  // there before.
  c_.Brush().SetStyle(bsSolid);
  c_.Brush().SetColor(back);
  c_.TextOut(x, y, text);
}

// A field of result line 0..2 of row i at its template label (at x instead when x >= 0),
// 14 pixels further down per line.
void PastTenYearsPainter::LineText(int i, int line, std::string_view label, int x, std::string_view text,
                                   TFontStyles style, TColor back) {
  const TemplatePanel& cell = t_.Panel("KKSeisekiPnl");
  const TextBox& box = cell.Label(label);
  SetFont(c_, box, style);
  c_.Brush().SetStyle(bsSolid);
  c_.Brush().SetColor(back);
  // An x of 0 or more replaces the label's own x; the row's top and 14 pixels per result line are
  // always added to the label's y.
  c_.TextOut(cell.x + (x >= 0 ? x : box.x), RowTop(i) + box.y + 14 * line, text);
}

void PastTenYearsPainter::PaintRow(int i) {
  const int y = RowTop(i);
  // The 50 by 45 year cell: a white frame with gray right and bottom edges, filled green one pixel
  // inside.
  Frame(c_, Rect(0, y, 50, y + 44), clWhite);
  GrayCorner(c_, 49, y, y + 44, 1);
  Fill(c_, Rect(1, y + 1, 49, y + 44), kYearGreen);
  for (const Cell& cell : {kConditions, kResults, kPayouts}) {
    Frame(c_, Rect(cell.x, y, cell.x + cell.w, y + 45), clGray);
    // The fill is one pixel narrower and shorter than the 45-high frame, leaving the frame's right
    // and bottom lines gray as cell separators.
    Fill(c_, Rect(cell.x, y, cell.x + cell.w - 1, y + 44), Back(i));
  }
}

void PastTenYearsPainter::PaintRowTexts(int i) {
  // Rows not yet reached by the search get only their PaintRow background, with no year and no
  // text.
  if (i < 0 || i >= p_.searched) return;
  const PastTenYearsRow& row = p_.rows[i];
  const int y = RowTop(i);
  const TColor back = Back(i);
  // row.year holds four digits, so "2015" shows as "’15年".
  Text(5, y + 8, J("’") + row.year.substr(2, 2) + J("年"), kProportional, 13, fsBold, kYearGreen);
  using State = PastTenYearsRow::State;
  if (row.state == State::kSearching) {
    Text(kConditions.x + 2, y + 17, J("（検索しています）"), kProportional, 12, 0, back);
    return;
  }
  if (row.state != State::kFound) {
    // The trailing full-width spaces are drawn on the solid back colour too, painting over what
    // stood further right at that spot, such as the longer searching notice.
    Text(kConditions.x + 2, y + 17, J("（データなし）　　　　"), kProportional, 12, 0, back);
    return;
  }
  Text(11, y + 23, row.dateText, kProportional, 12, 0, kYearGreen);
  Text(kConditions.x + 2, y + 3, row.title, kProportional, 12, 0, back);
  Text(kConditions.x + 2, y + 17, row.conditions, kProportional, 12, 0, back);
  Text(kConditions.x + 3, y + 31, row.courseText, kProportional, 12, 0, back);
  Text(kConditions.x + 104, y + 21, J("ペース"), kProportional, 11, 0, back);
  Text(kConditions.x + 109, y + 31, row.pace, kProportional, 12, fsBold, back);
  for (int k = 0; k < 3; ++k) {
    const PastTenYearsLine& l = row.lines[k];
    if (l.place.empty()) continue;
    const TFontStyles bold = l.Winner() ? fsBold : 0;
    // The winner's place text is set at x 1 of the panel instead of at its label; every field of
    // the winner's line is bold.
    LineText(i, k, "KKChakuLbl0", l.Winner() ? 1 : -1, l.place + J("着"), bold, back);
    LineText(i, k, "KKBameiLbl0", -1, LeftBytes(l.name, 18), bold, back);
    LineText(i, k, "KKSeireiLbl0", -1, l.sexAge, 0, back);
    LineText(i, k, "KKTimeLbl0", -1, l.timeOrMargin, 0, back);
    LineText(i, k, "KKAgariLbl0", -1, l.last3f, 0, back);
    LineText(i, k, "KKKishuLbl0", -1, l.weightJockey, 0, back);
    LineText(i, k, "KKIchiLbl0", -1, l.corners, 0, back);
    LineText(i, k, "KKNinkiLbl0", -1, l.numberPopularity, 0, back);
    LineText(i, k, "KKTaijuLbl0", -1, l.bodyWeight + J("㌔"), 0, back);
  }
  // The payout lines use the fixed-pitch face so their right-aligned numbers line up; the speed
  // index is drawn in brown.
  Text(kPayouts.x + 3, y + 3, row.WinPayoutLine(), kFixed, 12, 0, back);
  Text(kPayouts.x + 3, y + 17, row.SecondPayoutLine(), kFixed, 12, 0, back);
  Text(kPayouts.x + 3, y + 31, row.SpeedIndexLine(), kProportional, 12, 0, back, kBrown);
}

// All ten backgrounds go first, then all texts, so no frame or fill is painted over a text.
void PastTenYearsPainter::PaintPage() {
  for (int i = 0; i <= 9; ++i) PaintRow(i);
  for (int i = 0; i <= 9; ++i) PaintRowTexts(i);
}

// ---- コース: the course race list ----------------------------------------------------------------

namespace {

constexpr int kRowPitch = 44;

// Row 0 is the bottom row: offset 396 = 9 × 44, down to 0 for row 9.
int RowOffset(int row) { return 396 - kRowPitch * row; }

}  // namespace

int CourseListPainter::RowAt(const CardTemplates& templates, int x, int y) {
  const TemplatePanel& body = templates.Panel("CSSeisekiPnl");
  // Only the body panel's area over the ten rows counts; CourseListRowAt then maps y to a row.
  if (x < body.x || x >= body.x + body.w || y < body.y || y >= body.y + 10 * kRowPitch) return -1;
  return CourseListRowAt(y);
}

const CourseRace* CourseListPainter::Entry(int row) const {
  // Visible row `row` shows list entry top_ + row; rows past the list's end have no entry.
  const int n = top_ + row;
  if (row < 0 || row > 9 || n < 0 || n >= static_cast<int>(list_.races.size())) return nullptr;
  return &list_.races[static_cast<std::size_t>(n)];
}

TColor CourseListPainter::HeadingBack(int row) const { return Entry(row) ? kYearGreen : clWhite; }

TColor CourseListPainter::BodyBack(int row) const {
  const CourseRace* e = Entry(row);
  if (!e) return clWhite;
  const bool hovered = row == hover_;
  // A race with a place is drawn in the pink shades, one without in the yellow shades. Hovering
  // uses the lighter shade of each.
  if (!e->place.empty()) return hovered ? Hex(0xFFF0F0) : Hex(0xFFE0E0);
  return hovered ? Hex(0xFFFFB0) : Hex(0xFFF0A0);
}

void CourseListPainter::PaintRowFrame(int row) {
  const TemplatePanel& head = t_.Panel("CSMidashiPnl");
  const TemplatePanel& body = t_.Panel("CSSeisekiPnl");
  const int hy = head.y + RowOffset(row), by = body.y + RowOffset(row);
  // The heading cell is 44 wide with a white frame and gray right and bottom edges. The body cell
  // spans the panel's width, with its fill one pixel short so its gray frame edges stay visible.
  Frame(c_, Rect(head.x, hy, head.x + 44, hy + 43), clWhite);
  GrayCorner(c_, head.x + 43, hy, hy + 43, head.x + 1);
  Fill(c_, Rect(head.x + 1, hy + 1, head.x + 43, hy + 43), HeadingBack(row));
  Frame(c_, Rect(body.x, by, body.x + body.w, by + 44), clGray);
  Fill(c_, Rect(body.x, by, body.x + body.w - 1, by + 43), BodyBack(row));
}

void CourseListPainter::RowText(int row, std::string_view panel, std::string_view label, int dx, std::string_view text,
                                TColor back) {
  const TemplatePanel& p = t_.Panel(panel);
  const TextBox& box = p.Label(label);
  SetFont(c_, box);
  c_.Brush().SetStyle(bsSolid);
  c_.Brush().SetColor(back);
  c_.TextOut(p.x + box.x + dx, p.y + box.y + RowOffset(row), text);
}

void CourseListPainter::PaintRowTexts(int row) {
  const CourseRace* e = Entry(row);
  // A row whose race has no course name stays blank apart from its frame.
  if (!e || e->courseName.empty()) return;
  // n is the race's 1-based position in the whole list, not on the page.
  const int n = top_ + row + 1;
  const CourseRowTexts t = ComposeCourseRow(*e, n, static_cast<int>(list_.races.size()), period_, loadedKey_);
  const TColor heading = HeadingBack(row), body = BodyBack(row);
  // A count text of at most 4 bytes moves 1 pixel right.
  RowText(row, "CSMidashiPnl", "CSSenmeLbl", t.count.size() <= 4 ? 1 : 0, t.count, heading);
  RowText(row, "CSMidashiPnl", "CSSenmeLbl2", 0, t.unit, heading);
  auto text = [&](const char* label, std::string_view s, int dx = 0) {
    RowText(row, "CSSeisekiPnl", label, dx, s, body);
  };
  text("CSKeibajouLbl", t.venue);
  text("CSClassLbl", t.raceClass);
  text("CSCourseLbl", t.course);
  text("CSNinkiLbl", t.runners);
  text("CSBameiLbl", t.name);
  // A weight without a decimal point is moved 2 pixels right.
  text("CSKinryouLbl", t.weight, t.weight.find('.') == std::string::npos ? 2 : 0);
  text("CSChakuLbl", t.place);
  text("CSTimeLbl", t.time);
  text("CSAgariLbl", t.last3f);
  text("CSIchiLbl", t.corners);
  text("CSKyakuLbl", t.style);
  // The winner's pace and the race's, centred together in 56 pixels at the winner's pace label.
  const TemplatePanel& bodyPanel = t_.Panel("CSSeisekiPnl");
  // Each pace text is measured in its own label's font, since the two labels may differ.
  SetFont(c_, bodyPanel.Label("CSMyPaceLbl"));
  const int mine = c_.TextWidth(t.ownPace);
  SetFont(c_, bodyPanel.Label("CSPaceLbl"));
  const int race = c_.TextWidth(t.racePace);
  // With widths 20 and 16 the gap is (56 − 36) / 2 = 10. The own pace starts 10 pixels right of
  // its label, and the race pace follows straight after it.
  const int d = (56 - (mine + race)) / 2;
  text("CSMyPaceLbl", t.ownPace, d);
  // "Ｈ" moves 1 pixel right and any other 4-byte pace 1 pixel left.
  const int shift = t.racePace == J("Ｈ") ? 1 : t.racePace.size() == 4 ? -1 : 0;
  // The offset is taken relative to the race-pace label, so after RowText adds that label's x back
  // the text lands at the own-pace label + d + mine + shift.
  const int paceDx = bodyPanel.Label("CSMyPaceLbl").x - bodyPanel.Label("CSPaceLbl").x + d + mine + shift;
  text("CSPaceLbl", t.racePace, paceDx);
}

void CourseListPainter::PaintFrames() {
  for (int row = 0; row <= 9; ++row) PaintRowFrame(row);
}

void CourseListPainter::PaintList() {
  PaintFrames();
  for (int row = 0; row <= 9; ++row) PaintRowTexts(row);
}

}  // namespace zk
