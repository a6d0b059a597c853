/*
 * Drives the card's three history tabs: past ten years, course and head-to-head. Each Show
 * function fills its tab on the first visit and sets a flag in History (PastTenYearsShown,
 * CourseTabShown); after that a visit only repaints. The painters draw onto the tab images from
 * History's rows, list top and hover row. The mouse handlers keep Card.MouseX/MouseY and the hover
 * row current, so a click acts on the row last seen under the pointer and opens it in the
 * race-result or horse window. Most handlers return early unless Core.UiReady is 1, and
 * ConnectHistoryTabs installs all of them.
 */
#include "cardview/forms/history_tabs.h"

#include <initializer_list>
#include <utility>

#include "cardview/forms/card_views.h"
#include "cardview/forms/card_pages.h"
#include "card/card_hooks.h"
#include "card/card_pointer.h"
#include "card/card_state.h"
#include "card/card_tabs.h"
#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/forms/held_button.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "racehistory/course_texts.h"
#include "racehistory/history_state.h"
#include "racehistory/view/history_painters.h"

namespace zk {
namespace {

CardPages& Form() { return *CardForm; }
bool Ready() { return Core.UiReady == 1; }

// ---- 過去１０年 ---------------------------------------------------------------------------------

}  // namespace

// Takes the rows as a parameter so the fill callback can paint partial results before History
// holds them; Invalidate makes the image show the new pixels.
void PaintTenYearRow(const PastTenYears& rows, int i) {
  PastTenYearsPainter painter(Form().KakoImg->Canvas(), WindowCardTemplates(), rows, History.PastTenYearsHover);
  painter.PaintRow(i);
  painter.PaintRowTexts(i);
  Form().KakoImg->Invalidate();
}

namespace {

void PaintPastTenYearsPage() {
  PastTenYearsPainter(Form().KakoImg->Canvas(), WindowCardTemplates(), History.PastTenYearsRows,
                      History.PastTenYearsHover)
      .PaintPage();
  Form().KakoImg->Invalidate();
}

}  // namespace

// On the first visit the page is painted empty and the average labels show their captions while
// FillPastTenYears runs. Its callback paints each row as it arrives, and Update flushes the paint
// at once. When the fill ends, the captions are overwritten with the averages.
void ShowPastTenYearsTab() {
  RaceHistoryState& h = History;
  if (h.PastTenYearsShown) {
    PaintPastTenYearsPage();
    return;
  }
  // Cleared before the first paint so no rows from the previous card appear.
  h.PastTenYearsRows = PastTenYears{};
  h.PastTenYearsHover = -1;
  PaintPastTenYearsPage();
  Form().KKHeikinTanLbl->SetCaption(J("平均単勝配当"));
  Form().KKHeikinRenLbl->SetCaption(J("平均馬連配当"));
  Form().Shell.Form->Update();
  h.PastTenYearsRows = FillPastTenYears(SameRaceQueryOfCard(), [](const PastTenYears& sofar, int i) {
    PaintTenYearRow(sofar, i);
    Form().Shell.Form->Update();
  });
  Form().KKHeikinTanLbl->SetCaption(h.PastTenYearsRows.winAverage);
  Form().KKHeikinRenLbl->SetCaption(h.PastTenYearsRows.secondAverage);
  Form().Shell.Form->Update();
  // Set only after the fill, so later visits skip the query and just repaint.
  h.PastTenYearsShown = true;
}

namespace {

// Rows 0..9; a row whose title is empty holds no race and cannot be clicked.
bool TenYearRowHasRace(int i) { return i >= 0 && i <= 9 && !History.PastTenYearsRows.rows[i].title.empty(); }

void ClearTenYearsHover() {
  // The hover index is reset before the repaint so the old row is painted without its highlight.
  const int old = History.PastTenYearsHover;
  History.PastTenYearsHover = -1;
  if (old >= 0) PaintTenYearRow(History.PastTenYearsRows, old);
}

void KakoMouseMove(int x, int y) {
  TImage* image = Form().KakoImg;
  if (!Ready()) {
    image->SetCursor(crDefault);
    return;
  }
  Card.MouseX = x;
  Card.MouseY = y;
  const int row = PastTenYearsPainter::RowAt(x, y);
  if (row < 0) {
    ClearTenYearsHover();
    image->SetCursor(crDefault);
    return;
  }
  // Moving within the same row repaints nothing.
  if (row == History.PastTenYearsHover) return;
  ClearTenYearsHover();
  History.PastTenYearsHover = row;
  // A row without a race still becomes the hover row but is not repainted, and it keeps the
  // default cursor.
  if (TenYearRowHasRace(row)) PaintTenYearRow(History.PastTenYearsRows, row);
  image->SetCursor(TenYearRowHasRace(row) ? crHandPoint : crDefault);
}

// OnClick gives no coordinates, so the click is tested against the position stored by the last
// mouse move. A click off the rows hands focus back to the main page.
void KakoClick() {
  if (!Ready()) return;
  const int row = History.PastTenYearsHover;
  if (PastTenYearsPainter::RowAt(Card.MouseX, Card.MouseY) < 0) {
    Form().Shell.MainPage->SetFocus();
    return;
  }
  if (!TenYearRowHasRace(row)) return;
  // Opening from this tab starts the result window's history at depth 0 and drops any horse-window
  // history.
  WindowFlags.ResultHistoryDepth = 0;
  if (WindowFlags.HorseHistoryDepth > 0) ResetHorseHistory();
  OpenRaceResultWindow(History.PastTenYearsRows.rows[row].raceKey, {}, {}, 0, 0);
  ClearTenYearsHover();
}

// ---- コース ------------------------------------------------------------------------------------

CourseListPainter ListPainter() {
  // Built fresh on each call from the current History state, so a change to the top, hover row or
  // period shows on the next paint.
  const RaceHistoryState& h = History;
  return CourseListPainter(Form().CourseImg->Canvas(), WindowCardTemplates(), h.CourseRaces, h.CourseListTop,
                           h.CourseListHoverRow, h.CoursePeriodIndex, Card.RaceKey);
}

// Unlike PaintCourseListFrames, this also calls Update so the list appears before any further slow
// work.
void PaintCourseList() {
  ListPainter().PaintList();
  Form().CourseImg->Invalidate();
  Form().Shell.Form->Update();
}

}  // namespace

void PaintCourseListFrames() {
  ListPainter().PaintFrames();
  Form().CourseImg->Invalidate();
}

namespace {

void ShowPostPositionStats() {
  CardPages& f = Form();
  RaceHistoryState& h = History;
  // Recomputed from the already collected races with the going filter, so changing the going box
  // needs no new collection.
  h.CourseStats = ComputePostPositionStats(h.CourseRaces.races, h.CourseTabGoingFilter);
  const PostPositionStats& s = h.CourseStats;
  // One label per post position, 1..18.
  for (int n = 1; n <= 18; ++n) f.ChakudoLbls[n]->SetCaption(s.countLines[n]);
  f.HeikinTanHaitouLbl->SetCaption(s.winAverage);
  f.HeikinRenHaitouLbl->SetCaption(s.quinellaAverage);
  f.HeikinFukuHaitouLbl->SetCaption(s.placeAverage);
  f.SPaceSenpouLbl->SetCaption(J("Ｓペース時"));
  f.MPaceSenpouLbl->SetCaption(J("Ｍペース時"));
  f.HPaceSenpouLbl->SetCaption(J("Ｈペース時"));
  f.OmoSenpouLbl->SetCaption(s.contrastHeading);
  for (int style = 0; style < 5; ++style) {
    // Labels are indexed [style][block] with block 1..5, while the stats are indexed
    // [block-1][style].
    for (int block = 1; block <= 5; ++block) f.SenpouLbls[style][block]->SetCaption(s.styleLines[block - 1][style]);
  }
}

void CollectCourseRacesOnTab() {
  CardPages& f = Form();
  RaceHistoryState& h = History;
  const int item = f.CSKikanBox->ItemIndex();
  // ItemIndex is -1 when nothing is selected, and then the heading begins with an empty period
  // text.
  f.CSSensekiLbl->SetCaption((item >= 0 ? f.CSKikanBox->Items()[item] : std::string()) + J("の当該コースレース一覧"));
  h.CourseRaces = CourseRaceCollection{};
  h.CourseListTop = 0;
  h.CourseListHoverRow = -1;
  // The collection and list position are cleared and the empty frames flushed before the slow
  // collection, so no stale list shows meanwhile.
  PaintCourseListFrames();
  f.Shell.Form->Update();
  h.CourseRaces = CollectCourseRaces(CourseQueryOfCard(h.CoursePeriodIndex));
  f.CSKikanLbl->SetCaption(CourseSpanText(h.CourseRaces));
  // The second label stays empty when no race was found (latestDay empty).
  f.CSKikanLbl2->SetCaption(h.CourseRaces.latestDay.empty() ? std::string() : J("上記条件"));
  PaintCourseList();
  ShowPostPositionStats();
}

}  // namespace

void ShowCourseTab() {
  CardPages& f = Form();
  RaceHistoryState& h = History;
  // Later visits only repaint; the heading, boxes and collection are set up once per card.
  if (h.CourseTabShown) {
    PaintCourseList();
    return;
  }
  const CardState& c = Card;
  const CourseHeading heading =
      ComposeCourseHeading(c.RaceCourseName, c.RaceSurface, c.RaceDistance, c.RaceTurn, c.RaceDate);
  f.CSCourseMidashiLbl->SetCaption(heading.title);
  f.CSMawariLbl->SetCaption(heading.turn);
  f.CSChokusenLbl->SetCaption(heading.straight);
  f.CSSakaLbl->SetCaption(heading.slope);
  // Every statistics label is blanked until the first collection fills it.
  for (TLabel* label : {f.CSSensekiLbl, f.CSKikanLbl, f.CSKikanLbl2, f.HeikinTanHaitouLbl, f.HeikinRenHaitouLbl,
                        f.HeikinFukuHaitouLbl, f.SPaceSenpouLbl, f.MPaceSenpouLbl, f.HPaceSenpouLbl, f.OmoSenpouLbl}) {
    label->SetCaption("");
  }
  for (int n = 1; n <= 18; ++n) f.ChakudoLbls[n]->SetCaption("");
  for (auto& styles : f.SenpouLbls) {
    for (int block = 1; block <= 5; ++block) styles[block]->SetCaption("");
  }
  const std::uint8_t ready = Core.UiReady;
  Core.UiReady = 0;  // the boxes' own events stay quiet while they are set
  // A going of 良 or 稍重 selects item 1, and any other going selects item 2; item 0 is never chosen
  // here.
  f.CSBabaBox->SetItemIndex(c.RaceGoing == J("良") || c.RaceGoing == J("稍重") ? 1 : 2);
  f.CSKikanBox->Items().Clear();
  for (const std::string& item : CoursePeriodItems(Core.TodayYear, YearListFile())) f.CSKikanBox->Items().Add(item);
  f.CSKikanBox->SetItemIndex(0);
  // Restores the previous value rather than forcing 1.
  Core.UiReady = ready;
  h.CourseRaces = CourseRaceCollection{};
  PaintCourseListFrames();
  f.Shell.Form->Update();
  // Period 0 matches the box's item 0 chosen above.
  h.CoursePeriodIndex = 0;
  h.CourseTabGoingFilter = f.CSBabaBox->ItemIndex();
  CollectCourseRacesOnTab();
  h.CourseTabShown = true;
}

namespace {

// The row counts from the visible top: with CourseListTop 20 and row 3, the race is races[23].
// Rows past the end of the collection have no race.
bool CourseRowHasRace(int row) {
  const int n = History.CourseListTop + row;
  return row >= 0 && n >= 0 && n < static_cast<int>(History.CourseRaces.races.size());
}

void RepaintCourseRow(int row) {
  CourseListPainter painter = ListPainter();
  painter.PaintRowFrame(row);
  painter.PaintRowTexts(row);
  Form().CourseImg->Invalidate();
}

void ClearCourseHover() {
  const int old = History.CourseListHoverRow;
  History.CourseListHoverRow = -1;
  if (old >= 0) RepaintCourseRow(old);
}

// Unlike the ten-year page, the new hover row is repainted even when it holds no race; only the
// cursor tells the two apart.
void CourseMouseMove(int x, int y) {
  TImage* image = Form().CourseImg;
  if (!Ready()) {
    image->SetCursor(crDefault);
    return;
  }
  Card.MouseX = x;
  Card.MouseY = y;
  const int row = CourseListPainter::RowAt(WindowCardTemplates(), x, y);
  if (row < 0) {
    ClearCourseHover();
    image->SetCursor(crDefault);
    return;
  }
  if (row == History.CourseListHoverRow) return;
  ClearCourseHover();
  History.CourseListHoverRow = row;
  RepaintCourseRow(row);
  image->SetCursor(CourseRowHasRace(row) ? crHandPoint : crDefault);
}

void CourseMouseDown() {
  if (!Ready()) return;
  if (CourseListPainter::RowAt(WindowCardTemplates(), Card.MouseX, Card.MouseY) < 0) {
    Form().Shell.MainPage->SetFocus();
    return;
  }
  const int row = History.CourseListHoverRow;
  if (!CourseRowHasRace(row)) return;
  // UiReady is held at 0 while the result window opens, then set to 1 rather than restored.
  Core.UiReady = 0;
  // When FrontDetailWindow is 2 and the result history is not empty, its depth is stepped back by
  // one before the window opens.
  if (WindowFlags.FrontDetailWindow == 2 && WindowFlags.ResultHistoryDepth > 0) --WindowFlags.ResultHistoryDepth;
  OpenRaceResultWindow(History.CourseRaces.races[static_cast<std::size_t>(History.CourseListTop + row)].raceKey, {}, {},
                       0, 0);
  ClearCourseHover();
  Core.UiReady = 1;
}

// Returns false when the step leaves the top unchanged, for example at either end of the list, and
// then nothing is repainted.
bool CoursePage(CoursePaging step) {
  RaceHistoryState& h = History;
  const int next = StepCourseList(h.CourseListTop, static_cast<int>(h.CourseRaces.races.size()), step);
  if (next == h.CourseListTop) return false;
  h.CourseListTop = next;
  PaintCourseList();
  return true;
}

// A held button steps once at once, again after 400 ms, then every 100 ms while the left
// button stays down.
void HeldPaging(CoursePaging step) {
  if (!Ready()) return;
  RepeatWhileHeld([step] { return CoursePage(step); });
}

// ---- 対戦成績 ----------------------------------------------------------------------------------

std::string NumberText(int n) { return n < 10 ? ToFullWidth(std::to_string(n)) : std::to_string(n); }

// Only rows 1..10 and columns 0..2 are blanked, each with a single space.
void ClearDetails() {
  CardPages& f = Form();
  for (int row = 1; row <= 10; ++row) {
    for (int col = 0; col < 3; ++col) f.TaisenGrid2->SetCells(col, row, " ");
  }
}

}  // namespace

// Column 0 holds the program mark, column 1 the user mark, column 2 the horse number and column 3
// the name. Columns 4..21 hold the matrix against runner col-3, and header row 0 holds each
// runner's number with the first 4 bytes of its name. Rows up to 18 past RunnerCount are blanked.
void ShowHeadToHeadTab() {
  CardPages& f = Form();
  const CardState& c = Card;
  TStringGrid* g = f.TaisenGrid;
  for (int i = 1; i <= 18; ++i) {
    g->SetCells(0, i, " ");
    g->SetCells(1, i, " ");
    if (i <= c.RunnerCount) {
      const std::string name(LeftBytes(c.RunnerNames[i], 18));
      g->SetCells(2, i, NumberText(i));
      // A scratched runner's name is shown in parentheses; every other name gets a leading space
      // instead.
      g->SetCells(3, i, c.ScratchCode[i] > 0 ? "(" + name + ")" : " " + name);
      g->SetCells(i + 3, 0, NumberText(i) + std::string(LeftBytes(c.RunnerNames[i], 4)));
    } else {
      g->SetCells(2, i, " ");
      g->SetCells(3, i, " ");
      g->SetCells(i + 3, 0, " ");
    }
    for (int col = 4; col <= 21; ++col) g->SetCells(col, i, " ");
  }
  // The stored selection is cleared, so the next grid click is never taken as a second click on
  // the same cell.
  History.HeadToHeadCol = 0;
  History.HeadToHeadRow = 0;
  History.HeadToHeadDetailRow = 0;
  // Rows 1..18 are the runner rows, so row 19 puts the selection past them.
  g->SetRow(19);
  g->SetCol(0);
  f.TaisenGrid2->SetRow(11);
  f.Shell.Form->Update();
  // Marks are written in a second pass after the first Update. User marks are looked up by entry
  // index, not by horse number.
  for (int i = 1; i <= c.RunnerCount; ++i) {
    if (c.ScratchCode[i] > 0) {
      g->SetCells(0, i, J(" 消"));
      g->SetCells(1, i, J(" 消"));
    } else {
      g->SetCells(0, i, " " + c.ProgramMarks[i]);
      g->SetCells(1, i, " " + c.UserMarks[c.RunnerEntryIndex[i]]);
    }
  }
  f.Shell.Form->Update();
  History.HeadToHead = BuildHeadToHead();
  for (int r = 1; r <= c.RunnerCount; ++r) {
    // Cells are written only for the first RunnerCount rows and columns; the rest keep the blanks
    // written above.
    for (int col = 1; col <= c.RunnerCount; ++col) g->SetCells(col + 3, r, History.HeadToHead.CellText(r, col));
  }
  f.Shell.Form->Update();
}

namespace {

void ShowHeadToHeadDetails() {
  CardPages& f = Form();
  RaceHistoryState& h = History;
  // The clicked cell is stored, which lets the grid's OnClick tell a second click on the same cell
  // from a new one.
  h.HeadToHeadCol = f.TaisenGrid->Col();
  h.HeadToHeadRow = f.TaisenGrid->Row();
  h.HeadToHeadDetailRow = 0;
  f.TaisenGrid2->SetRow(11);
  // The opponent's horse number is the column minus 3: column 7 gives runner 4.
  const int r = h.HeadToHeadRow, o = h.HeadToHeadCol - 3;
  ClearDetails();
  h.HeadToHeadDetails.clear();
  // A click on the mark, number or name columns, or on an empty row, leaves o or r out of range
  // and only clears the names.
  if (r < 1 || r > Card.RunnerCount || o < 1 || o > Card.RunnerCount) {
    f.TaisenBameiLbl1->SetCaption("");
    f.TaisenBameiLbl2->SetCaption("");
    return;
  }
  f.TaisenBameiLbl1->SetCaption(NumberText(r) + Card.RunnerNames[r]);
  f.TaisenBameiLbl2->SetCaption(NumberText(o) + TrimFixedName(Card.RunnerNames[o]));
  // The second name is right-aligned so it ends at x 398.
  f.TaisenBameiLbl2->SetLeft(398 - f.TaisenBameiLbl2->Width());
  h.HeadToHeadDetails = h.HeadToHead.Details(r, o);
  // At most 10 details are shown, one per grid row, starting at row 1.
  for (std::size_t i = 0; i < h.HeadToHeadDetails.size() && i < 10; ++i) {
    for (int col = 0; col < 3; ++col) {
      f.TaisenGrid2->SetCells(col, static_cast<int>(i) + 1,
                              h.HeadToHeadDetails[i].cells[static_cast<std::size_t>(col)]);
    }
  }
}

void OpenHeadToHeadHorse() {
  const RaceHistoryState& h = History;
  const CardState& c = Card;
  if (!Ready() || h.HeadToHeadRow < 1 || h.HeadToHeadRow > c.RunnerCount) return;
  // Columns 0..3 open the runner's own horse window.
  if (h.HeadToHeadCol <= 3) {
    OpenRunnerHorseWindow(h.HeadToHeadRow);
    return;
  }
  const int o = h.HeadToHeadCol - 3, r = h.HeadToHeadRow;
  if (o > c.RunnerCount) return;
  std::string path;
  // When FindHorseRecord returns a negative value, the horse has no record and a message is shown
  // instead of the window.
  if (FindHorseRecord(c.RunnerNames[o], c.RunnerHorseIds[o], path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  WindowFlags.HorseHistoryDepth = 0;
  if (WindowFlags.ResultHistoryDepth > 0) ResetResultHistory();
  auto pane = [&](int i) {
    return HorsePane{c.RunnerHorseIds[i], c.RunnerNames[i], c.RunnerTrainerCodes[i], c.RunnerTrainerNames[i],
                     c.HorseSymbolCode[i]};
  };
  // The opponent's pane comes first, then the row runner's pane, with the card race's distance,
  // surface and date.
  OpenHorseWindow({pane(o), pane(r), c.RaceDistance, c.RaceSurface, c.RaceDate, c.RaceWeekday, 0});
}

void OpenHeadToHeadRace() {
  const RaceHistoryState& h = History;
  const int row = h.HeadToHeadDetailRow;
  const int r = h.HeadToHeadRow, o = h.HeadToHeadCol - 3;
  // The detail row is 1-based, so detail row 1 maps to HeadToHeadDetails[0].
  if (row < 1 || r < 1 || r > Card.RunnerCount || o < 1 || o > Card.RunnerCount) return;
  if (row > static_cast<int>(h.HeadToHeadDetails.size())) return;
  Form().TaisenGrid->SetFocus();
  WindowFlags.ResultHistoryDepth = 0;
  if (WindowFlags.HorseHistoryDepth > 0) ResetHorseHistory();
  // Both runners' names go to the result window along with the race key.
  OpenRaceResultWindow(h.HeadToHeadDetails[static_cast<std::size_t>(row - 1)].raceKey, Card.RunnerNames[r],
                       Card.RunnerNames[o], 0, 0);
}

}  // namespace

void ConnectHistoryTabs(CardPages& f) {
  f.KakoImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { KakoMouseMove(x, y); };
  // Over the tabs' other parts the pointer is off the rows: the highlight goes.
  const auto leaveKako = [](TObject*, TShiftState, int, int) { KakoMouseMove(-1, -1); };
  for (TControl* c : std::initializer_list<TControl*>{f.KakoSht, f.KKMigiPnl1, f.KKMigiPnl2, f.KKShitaPnl}) {
    c->OnMouseMove = leaveKako;
  }
  for (TPanel* heading : f.KakoHeadingPnls) heading->OnMouseMove = leaveKako;
  const auto leaveCourse = [](TObject*, TShiftState, int, int) { CourseMouseMove(-1, -1); };
  for (TControl* c : std::initializer_list<TControl*>{f.CourseSht, f.ChakudoPnl, f.Panel58, f.Panel59, f.Panel60,
                                                      f.CSSeisekiBouPnl1, f.CSSeisekiBouPnl2, f.CSSeisekiShitaPnl}) {
    c->OnMouseMove = leaveCourse;
  }
  f.KakoImg->OnClick = [](TObject*) { KakoClick(); };
  f.CourseImg->OnMouseMove = [](TObject*, TShiftState, int x, int y) { CourseMouseMove(x, y); };
  f.CourseImg->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { CourseMouseDown(); };
  // A period change collects the races again; a going change (below) only recomputes the
  // statistics.
  f.CSKikanBox->OnSelect = [](TObject*) {
    if (!Ready()) return;
    History.CoursePeriodIndex = Form().CSKikanBox->ItemIndex();
    CollectCourseRacesOnTab();
  };
  f.CSBabaBox->OnSelect = [](TObject*) {
    if (!Ready()) return;
    History.CourseTabGoingFilter = Form().CSBabaBox->ItemIndex();
    ShowPostPositionStats();
  };
  // Only the left button pages, and HeldPaging repeats the step while it stays down.
  auto held = [](CoursePaging step) {
    return [step](TObject*, TMouseButton button, TShiftState, int, int) {
      if (button == mbLeft) HeldPaging(step);
    };
  };
  for (const auto& [button, step] :
       {std::pair{f.CSUpBtn, CoursePaging::kUp}, std::pair{f.CSDownBtn, CoursePaging::kDown},
        std::pair{f.CSPageUpBtn, CoursePaging::kPageUp}, std::pair{f.CSPageDownBtn, CoursePaging::kPageDown}}) {
    button->OnMouseDown = held(step);
  }
  // Top and end act once per click, with no repeat.
  f.CSTopBtn->OnClick = [](TObject*) {
    if (Ready()) CoursePage(CoursePaging::kTop);
  };
  f.CSEndBtn->OnClick = [](TObject*) {
    if (Ready()) CoursePage(CoursePaging::kEnd);
  };
  f.TaisenGrid->OnClick = [](TObject*) {
    CardPages& form = Form();
    // A click on the already selected cell opens the horse; any other click shows that cell's
    // details and makes it the selected cell.
    if (form.TaisenGrid->Col() == History.HeadToHeadCol && form.TaisenGrid->Row() == History.HeadToHeadRow) {
      OpenHeadToHeadHorse();
    } else {
      ShowHeadToHeadDetails();
    }
  };
  f.TaisenGrid->OnDblClick = [](TObject*) { OpenHeadToHeadHorse(); };
  // The first click on a details row only records it; a second click on the same row opens the
  // race.
  f.TaisenGrid2->OnClick = [](TObject*) {
    const int row = Form().TaisenGrid2->Row();
    if (row == History.HeadToHeadDetailRow) {
      if (Ready()) OpenHeadToHeadRace();
    } else {
      History.HeadToHeadDetailRow = row;
    }
  };
  f.TaisenGrid2->OnDblClick = [](TObject*) {
    if (Ready()) OpenHeadToHeadRace();
  };
  f.TaisenSht->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { Form().TaisenGrid->SetFocus(); };
}

}  // namespace zk
