/*
 * Draws a pane's run list onto a canvas. Each row is a 28-pixel header cell and a 336-pixel body,
 * both 44 pixels high; their colours come from the run-list colour rules, and their texts come
 * from RunRowTextsOf, placed by the Place table. The geometry g_ gives each row's top and the
 * cells' left edges, and row 0 is the lowest row. PaintList draws every frame and then, only with
 * a horse, every row's texts. PaintRow redraws one row the same way, frame before texts, so the
 * texts land on the fresh fill.
 */
#include "horse/view/run_list_painter.h"

#include "card/run_fields.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr TColor kGrey = RGB(128, 128, 128);
const char* const kProportional = "ＭＳ Ｐゴシック";
const char* const kUiFace = "MS UI Gothic";
const char* const kFixed = "ＭＳ ゴシック";

// A text's place in the row body (or header cell): left, top, clip width (0: as wide as the
// text), pixel height, face, bold.
struct Place {
  int left, top, width, px;
  const char* face;
  bool bold;
};

// These two places are offsets from the header cell's left edge and the row top; the places below
// are offsets within the body.
constexpr Place kNumber{4, 8, 16, 13, kProportional, true};
constexpr Place kNumberCaption{5, 23, 22, 11, kProportional, false};
constexpr Place kMeeting{4, 1, 133, 13, kProportional, false};
constexpr Place kRace{137, 1, 120, 13, kProportional, false};
constexpr Place kCourse{267, 1, 64, 13, kProportional, false};
constexpr Place kField{5, 16, 81, 13, kUiFace, false};
constexpr Place kBodyWeight{96, 16, 34, 13, kProportional, false};
constexpr Place kBlinker{159, 16, 8, 12, kProportional, false};
constexpr Place kJockey{170, 16, 92, 13, kProportional, false};
constexpr Place kCorners{274, 16, 56, 13, kFixed, false};
constexpr Place kPlacing{5, 30, 30, 13, kProportional, true};
constexpr Place kOpen{36, 31, 6, 12, kProportional, false};
constexpr Place kMargin{43, 30, 17, 13, kProportional, false};
constexpr Place kOpponent{61, 32, 77, 11, kUiFace, false};
constexpr Place kClose{138, 31, 6, 12, kProportional, false};
constexpr Place kTime{151, 30, 60, 13, kProportional, false};
constexpr Place kPaceCaption{268, 32, 23, 11, kUiFace, false};
// Drawn right-aligned to end at its caption: as wide as its text, so that its background
// stops at the caption instead of covering the last 600 m beyond it.
constexpr Place kPace{268, 30, 0, 13, kUiFace, false};
constexpr Place kLast600{297, 30, 34, 13, kProportional, false};
constexpr Place kNote{5, 16, 330, 13, kUiFace, false};

}  // namespace

// Hit test over the bodies only (x within 336 pixels of bodyLeft). Rows count from the bottom, so
// with 8 rows and top 0, y 10 gives row 7 and y 313 gives row 0; outside the bodies gives -1.
int RunListGeometry::RowAt(int x, int y) const {
  if (x < bodyLeft || x >= bodyLeft + 336 || y < top || y >= top + kRunRowHeight * rows) return -1;
  return rows - 1 - (y - top) / kRunRowHeight;
}

const HorseRun* RunListPainter::RunOf(int row) const {
  // Null for the note row and for empty rows, so callers treat them as showing no run.
  return RowKindOf(pane_, hasHorse_, scroll_, row) == RowKind::kRun ? pane_.Run(scroll_ + row) : nullptr;
}

TColor RunListPainter::BodyColour(int row) const {
  const HorseRun* run = RunOf(row);
  // With no runs at all every body is white; the hover tint applies only to a row showing a run,
  // so the note row never changes on hover.
  const TColor colour = pane_.RunCount() > 0 ? RunRowColour(run) : clWhite;
  return row == hover_ && run ? HoverColour(colour) : colour;
}

void RunListPainter::PaintFrame(int row) {
  const int top = g_.RowTop(row), h = g_.headerLeft, b = g_.bodyLeft;
  const HorseRun* run = RunOf(row);
  // The frame rectangles take the brush colour set just before them: white around the header cell,
  // whose right and bottom edges the grey pen then redraws, and grey around the body.
  c_.Brush().SetColor(clWhite);
  c_.FrameRect({h, top, h + 28, top + 43});
  c_.Pen().SetColor(kGrey);
  c_.MoveTo(h + 27, top);
  c_.LineTo(h + 27, top + 43);
  c_.LineTo(h, top + 43);
  // The header fill sits one pixel inside its frame and takes the header colour only for a row
  // whose run has a course name.
  c_.Brush().SetColor(pane_.RunCount() > 0 ? RunHeaderColour(run) : clWhite);
  c_.FillRect({h + 1, top + 1, h + 27, top + 42});
  c_.Brush().SetColor(kGrey);
  c_.FrameRect({b, top, b + 336, top + 44});
  c_.Brush().SetColor(BodyColour(row));
  c_.FillRect({b + 1, top + 1, b + 335, top + 43});
}

void RunListPainter::PaintTexts(int row) {
  const RowKind kind = RowKindOf(pane_, hasHorse_, scroll_, row);
  if (kind == RowKind::kNone) return;
  const int top = g_.RowTop(row);
  // Draws one text at place p, moved by shift, over back. Empty texts are skipped, and the font is
  // set on every call because earlier calls change it. The text is clipped to p.width or, when
  // that is 0, to its own width, and to px + 1 pixels of height.
  auto draw = [&](int cellLeft, const Place& p, int shift, const std::string& text, TColor back) {
    if (text.empty()) return;
    c_.Font().SetName(J(p.face));
    // A negative height sets the character height in pixels rather than the cell height.
    c_.Font().SetHeight(-p.px);
    c_.Font().SetStyle(p.bold ? TFontStyles(fsBold) : TFontStyles());
    c_.Font().SetColor(clBlack);
    c_.Brush().SetColor(back);
    const int x = cellLeft + p.left + shift, y = top + p.top;
    const int w = p.width ? p.width : c_.TextWidth(text);
    c_.TextRect({x, y, x + w, y + p.px + 1}, x, y, text);
  };
  if (kind == RowKind::kNote) {
    // The note row spans the body on white and shows nothing else.
    draw(g_.bodyLeft, kNote, 0, MissingRunsNote(pane_.profile.missingRuns), clWhite);
    return;
  }
  const int n = scroll_ + row;
  const HorseRun& r = *pane_.Run(n);
  // The run number and its caption both use the header cell's colour as background; the number
  // moves by header.shift.
  const RunHeader header = RunHeaderOf(pane_, n);
  draw(g_.headerLeft, kNumber, header.shift, header.number, RunHeaderColour(&r));
  draw(g_.headerLeft, kNumberCaption, 0, header.caption, RunHeaderColour(&r));

  RunRowFields f;
  f.key = r.raceKey;
  f.date = r.raceDate;
  f.courseCode = r.courseCode;
  f.shortName = r.raceShortName;
  f.classText = r.classText;
  f.raceNumber = r.raceNumber;
  f.surface = r.surface;
  f.going = r.going;
  f.distance = r.distance;
  f.arrival = r.arrival;
  f.finish = r.finish;
  f.corners = r.corners;
  f.time = r.time;
  f.last3f = r.last3F;
  f.racePace = r.racePaceClass;
  f.ownPace = r.runPaceClass;
  f.bodyWeight = r.bodyWeight;
  f.weightJockey = r.weightAndJockey;
  f.blinker = r.blinker;
  f.opponent = r.opponentName;
  f.fieldSize = r.runners;
  f.margin = r.margin;
  f.horseNumber = r.horseNumber;
  f.popularity = r.popularity;
  f.blankGoingHidesFinish = true;
  const RunRowTexts t = RunRowTextsOf(f);
  const TColor back = BodyColour(row);
  const int L = g_.bodyLeft;
  draw(L, kMeeting, t.meetingShift, t.meeting, back);
  draw(L, kRace, t.raceShift, t.race, back);
  draw(L, kCourse, 0, t.course, back);
  draw(L, kPlacing, t.placingShift, t.placing, back);
  draw(L, kCorners, 0, t.corners, back);
  draw(L, kTime, 0, t.time, back);
  draw(L, kLast600, 0, t.last600, back);
  // The font is set before measuring because TextWidth uses the current font. The negative shift
  // makes the pace end at 268, where its caption starts: a 40-pixel pace spans 228 to 268 in the
  // body.
  if (!t.pace.empty()) {
    c_.Font().SetName(J(kUiFace));
    c_.Font().SetHeight(-kPace.px);
    c_.Font().SetStyle(TFontStyles());
    draw(L, kPace, -c_.TextWidth(t.pace), t.pace, back);
    draw(L, kPaceCaption, 0, J("ペｰｽ"), back);
  }
  draw(L, kBodyWeight, 0, t.bodyWeight, back);
  draw(L, kJockey, 0, t.weightJockey, back);
  draw(L, kBlinker, 0, t.blinker, back);
  // The parentheses around the margin and opponent are drawn only when the row texts ask for them.
  if (t.brackets) {
    draw(L, kOpen, 0, J("（"), back);
    draw(L, kClose, 0, J("）"), back);
  }
  draw(L, kMargin, t.marginShift, t.margin, back);
  draw(L, kOpponent, t.opponentShift, t.opponent, back);
  draw(L, kField, 0, t.field, back);
}

void RunListPainter::PaintRow(int row) {
  PaintFrame(row);
  PaintTexts(row);
}

void RunListPainter::PaintList() {
  for (int row = 0; row < g_.rows; ++row) PaintFrame(row);
  // Without a horse every row stays an empty frame; PaintTexts would draw nothing for such rows
  // anyway.
  if (!hasHorse_) return;
  for (int row = 0; row < g_.rows; ++row) PaintTexts(row);
}

}  // namespace zk
