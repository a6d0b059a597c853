#include "racehistory/view/history_painters.h"

#include "platform/text/cp932.h"
#include "racehistory/course_texts.h"

namespace zk {
namespace {

constexpr TColor Hex(int rrggbb) { return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }

const char kFixed[] = "ＭＳ ゴシック";
const char kProportional[] = "ＭＳ Ｐゴシック";
const char kNarrow[] = "MS UI Gothic";

constexpr TColor kYearGreen = Hex(0xB0FFB0);
constexpr TColor kHover = Hex(0xFFFFC0);
constexpr TColor kBrown = Hex(0x804000);

// The data cells of a past-ten-years row: 条件, 成績, 配当.
struct Cell {
  int x, w;
};
constexpr Cell kConditions{50, 139}, kResults{189, 492}, kPayouts{681, 79};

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

void GrayCorner(TCanvas& c, int right, int top, int bottom, int left) {
  c.Pen().SetColor(clGray);
  c.MoveTo(right, top);
  c.LineTo(right, bottom);
  c.LineTo(left, bottom);
}

}  // namespace

// ---- 過去１０年 ---------------------------------------------------------------------------------

int PastTenYearsPainter::RowAt(int x, int y) {
  if (x < 50 || x >= 760 || y < 18 || y >= 18 + 45 * 10) return -1;
  return 9 - (y - 18) / 45;
}

TColor PastTenYearsPainter::Back(int i) const {
  return i == hover_ && !p_.rows[i].title.empty() ? kHover : clWhite;
}

void PastTenYearsPainter::Text(int x, int y, std::string_view text, const char* face, int px, TFontStyles style,
                               TColor back, TColor colour) {
  SetFont(c_, face, px, style, colour);
  c_.Brush().SetStyle(bsSolid);
  c_.Brush().SetColor(back);
  c_.TextOut(x, y, text);
}

void PastTenYearsPainter::PaintRow(int i) {
  const int y = RowTop(i);
  Frame(c_, Rect(0, y, 50, y + 44), clWhite);
  GrayCorner(c_, 49, y, y + 44, 1);
  Fill(c_, Rect(1, y + 1, 49, y + 44), kYearGreen);
  for (const Cell& cell : {kConditions, kResults, kPayouts}) {
    Frame(c_, Rect(cell.x, y, cell.x + cell.w, y + 45), clGray);
    Fill(c_, Rect(cell.x, y, cell.x + cell.w - 1, y + 44), Back(i));
  }
}

void PastTenYearsPainter::PaintRowTexts(int i) {
  if (i < 0 || i >= p_.searched) return;
  const PastTenYearsRow& row = p_.rows[i];
  const int y = RowTop(i);
  const TColor back = Back(i);
  Text(5, y + 8, J("’") + row.year.substr(2, 2) + J("年"), kProportional, 13, fsBold, kYearGreen);
  using State = PastTenYearsRow::State;
  if (row.state == State::kSearching) {
    Text(kConditions.x + 2, y + 17, J("（検索しています）"), kProportional, 12, 0, back);
    return;
  }
  if (row.state != State::kFound) {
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
    const int ly = y + 3 + 14 * k;
    const int x = kResults.x;
    const TFontStyles bold = l.Winner() ? fsBold : 0;
    Text(x + (l.Winner() ? 1 : 2), ly, l.place + J("着"), kFixed, 12, bold, back);
    Text(x + 31, ly, LeftBytes(l.name, 18), kFixed, 12, bold, back);
    Text(x + 152, ly, l.sexAge, kFixed, 12, 0, back);
    Text(x + 183, ly, l.timeOrMargin, kFixed, 12, 0, back);
    Text(x + 238, ly, l.last3f, kProportional, 12, 0, back);
    Text(x + 276, ly, l.weightJockey, kProportional, 12, 0, back);
    Text(x + 347, ly, l.corners, kFixed, 12, 0, back);
    Text(x + 404, ly, l.numberPopularity, kFixed, 12, 0, back);
    Text(x + 457, ly, l.bodyWeight + J("㌔"), kProportional, 12, 0, back);
  }
  Text(kPayouts.x + 3, y + 3, row.WinPayoutLine(), kFixed, 12, 0, back);
  Text(kPayouts.x + 3, y + 17, row.SecondPayoutLine(), kFixed, 12, 0, back);
  Text(kPayouts.x + 3, y + 31, row.SpeedIndexLine(), kProportional, 12, 0, back, kBrown);
}

void PastTenYearsPainter::PaintPage() {
  for (int i = 0; i <= 9; ++i) PaintRow(i);
  for (int i = 0; i <= 9; ++i) PaintRowTexts(i);
}

// ---- コース: the course race list ----------------------------------------------------------------

namespace {

constexpr int kHeadingX = 406, kBodyX = 450, kListTop = 49, kRowPitch = 44, kBodyWidth = 307;

int RowOffset(int row) { return 396 - kRowPitch * row; }

}  // namespace

int CourseListPainter::RowAt(int x, int y) {
  if (x < kBodyX || x >= kBodyX + kBodyWidth || y < kListTop || y >= kListTop + 10 * kRowPitch) return -1;
  return CourseListRowAt(y);
}

const CourseRace* CourseListPainter::Entry(int row) const {
  const int n = top_ + row;
  if (row < 0 || row > 9 || n < 0 || n >= static_cast<int>(list_.races.size())) return nullptr;
  return &list_.races[static_cast<std::size_t>(n)];
}

TColor CourseListPainter::HeadingBack(int row) const { return Entry(row) ? kYearGreen : clWhite; }

TColor CourseListPainter::BodyBack(int row) const {
  const CourseRace* e = Entry(row);
  if (!e) return clWhite;
  const bool hovered = row == hover_;
  if (!e->place.empty()) return hovered ? Hex(0xFFF0F0) : Hex(0xFFE0E0);
  return hovered ? Hex(0xFFFFB0) : Hex(0xFFF0A0);
}

void CourseListPainter::PaintRowFrame(int row) {
  const int y = kListTop + RowOffset(row);
  Frame(c_, Rect(kHeadingX, y, kHeadingX + 44, y + 43), clWhite);
  GrayCorner(c_, kHeadingX + 43, y, y + 43, kHeadingX + 1);
  Fill(c_, Rect(kHeadingX + 1, y + 1, kHeadingX + 43, y + 43), HeadingBack(row));
  Frame(c_, Rect(kBodyX, y, kBodyX + kBodyWidth, y + 44), clGray);
  Fill(c_, Rect(kBodyX, y, kBodyX + kBodyWidth - 1, y + 43), BodyBack(row));
}

void CourseListPainter::PaintRowTexts(int row) {
  const CourseRace* e = Entry(row);
  if (!e || e->courseName.empty()) return;
  const int n = top_ + row + 1;
  const CourseRowTexts t = ComposeCourseRow(*e, n, static_cast<int>(list_.races.size()), period_, loadedKey_);
  const int y = kListTop + RowOffset(row);
  const TColor heading = HeadingBack(row), body = BodyBack(row);
  auto text = [&](int x, int dy, std::string_view s, const char* face, TFontStyles style, TColor back,
                  TColor colour = clBlack, int px = 13) {
    SetFont(c_, face, px, style, colour);
    c_.Brush().SetStyle(bsSolid);
    c_.Brush().SetColor(back);
    c_.TextOut(x, y + dy, s);
  };
  text(kHeadingX + 2 + (t.count.size() <= 4 ? 1 : 0), 8, t.count, kProportional, fsBold, heading);
  text(kHeadingX + 4, 23, t.unit, kProportional, 0, heading, clBlack, 12);
  const int x = kBodyX;
  text(x + 4, 1, t.venue, kProportional, 0, body);
  text(x + 137, 1, t.raceClass, kProportional, 0, body);
  text(x + 3, 16, t.course, kProportional, 0, body);
  text(x + 73, 16, t.runners, kProportional, 0, body);
  text(x + 158, 16, t.name, kProportional, fsBold, body);
  text(x + 279 + (t.weight.find('.') == std::string::npos ? 2 : 0), 16, t.weight, kProportional, 0, body);
  text(x + 5, 30, t.place, kProportional, fsBold, body);
  text(x + 44, 30, t.time, kProportional, 0, body);
  text(x + 106, 30, t.last3f, kProportional, 0, body);
  text(x + 151, 30, t.corners, kFixed, 0, body);
  text(x + 213, 30, t.style, kProportional, fsBold, body, kBrown);
  // The winner's pace and the race's, centred together in 56 pixels.
  SetFont(c_, kNarrow, 13, 0, clBlack);
  const int mine = c_.TextWidth(t.ownPace);
  SetFont(c_, kProportional, 13, fsBold, clBlack);
  const int race = c_.TextWidth(t.racePace);
  const int d = (56 - (mine + race)) / 2;
  text(x + 246 + d, 30, t.ownPace, kNarrow, 0, body);
  const int shift = t.racePace == J("Ｈ") ? 1 : t.racePace.size() == 4 ? -1 : 0;
  text(x + 246 + d + mine + shift, 30, t.racePace, kProportional, fsBold, body);
}

void CourseListPainter::PaintFrames() {
  for (int row = 0; row <= 9; ++row) PaintRowFrame(row);
}

void CourseListPainter::PaintList() {
  PaintFrames();
  for (int row = 0; row <= 9; ++row) PaintRowTexts(row);
}

}  // namespace zk
