// The pointer over the past-five-runs and index pages: which cell a point is, the selection
// that follows it, the highlight of comparable past runs, and the detail windows and the
// runs-to-disregard dialog opened from the cells through their entry points (which keep the
// windows' histories and subjects).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "card/card_pointer.h"
#include "card/card_result.h"
#include "card/detail_windows.h"
#include "card_fixture.h"
#include "core/dialogs.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"

namespace zk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zk::testing::AddRecord;

// The page as designed: name, jockey, trainer, marks, five past runs, rotation; rows from y 18.
const CardGeometry kPage{{21, 18, 174}, {195, 18, 62}, {257, 18, 48}, {305, 18, 83}, {388, 18, 109}, {933, 18, 58}};

TEST(CardPointerGeometry, PointsToAreasColumnsAndRows) {
  struct Case {
    int x, y, runners;
    HoverArea hover;
    ClickArea click;
  };
  const Case cases[] = {
      {388, 18, 3, HoverArea::kPastRun, ClickArea::kPastRun},       // first pixel of the fifth run back
      {388 + 544, 18 + 80, 3, HoverArea::kPastRun, ClickArea::kPastRun},  // last pixel of the latest run, third row
      {388, 18 + 81, 3, HoverArea::kNone, ClickArea::kElsewhere},   // below the third row
      {388, 17, 3, HoverArea::kNone, ClickArea::kElsewhere},        // the headings
      {305, 30, 3, HoverArea::kMarks, ClickArea::kElsewhere},
      {933, 30, 3, HoverArea::kRotation, ClickArea::kElsewhere},
      {21, 30, 3, HoverArea::kRunner, ClickArea::kHorse},
      {194, 30, 3, HoverArea::kRunner, ClickArea::kHorse},
      {195, 30, 3, HoverArea::kRunner, ClickArea::kJockey},
      {257, 30, 3, HoverArea::kRunner, ClickArea::kTrainer},
      {304, 30, 3, HoverArea::kRunner, ClickArea::kTrainer},
      {20, 30, 3, HoverArea::kNone, ClickArea::kElsewhere},         // the bracket column
      {400, 30, 0, HoverArea::kNone, ClickArea::kElsewhere},        // no runners
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(HoverAreaAt(kPage, c.x, c.y, c.runners), c.hover);
    EXPECT_EQ(ClickAreaAt(kPage, c.x, c.y, c.runners), c.click);
  }
  for (const auto& [x, column] : {std::pair{388, 5}, {496, 5}, {497, 4}, {606, 3}, {715, 2}, {824, 1}, {932, 1}}) {
    EXPECT_EQ(PastRunColumnAt(kPage, x), column) << x;
  }
  for (const auto& [y, row] : {std::pair{18, 1}, {44, 1}, {45, 2}, {18 + 27 * 17, 18}}) {
    EXPECT_EQ(RowAt(kPage.pastRuns, y), row) << y;
  }
}

// The index page as designed: name, jockey, trainer, 総合, five past runs of 93, 度外視.
const IndexGeometry kIndexPage{{21, 18, 174},  {195, 18, 62}, {257, 18, 48},
                               {421, 18, 64}, {485, 18, 93}, {950, 18, 41}};

TEST(CardPointerGeometry, IndexPagePointsToAreasAndRuns) {
  struct Case {
    int x, y;
    HoverArea hover;
    ClickArea click;
    int run;
  };
  const Case cases[] = {
      {485, 30, HoverArea::kPastRun, ClickArea::kPastRun, 5},  // the first pixel of the fifth run back
      {577, 30, HoverArea::kPastRun, ClickArea::kPastRun, 5},
      {578, 30, HoverArea::kPastRun, ClickArea::kPastRun, 4},
      {949, 30, HoverArea::kPastRun, ClickArea::kPastRun, 1},
      {950, 30, HoverArea::kRunner, ClickArea::kDisregard, 0},  // the 度外視 column: the row as a whole
      {990, 18 + 80, HoverArea::kRunner, ClickArea::kDisregard, 0},
      {991, 30, HoverArea::kNone, ClickArea::kElsewhere, 0},
      {484, 30, HoverArea::kRunner, ClickArea::kElsewhere, 0},  // 総合: hover only
      {305, 30, HoverArea::kRunner, ClickArea::kElsewhere, 0},
      {300, 30, HoverArea::kRunner, ClickArea::kTrainer, 0},
      {195, 30, HoverArea::kRunner, ClickArea::kJockey, 0},
      {21, 30, HoverArea::kRunner, ClickArea::kHorse, 0},
      {20, 30, HoverArea::kNone, ClickArea::kElsewhere, 0},    // the bracket column
      {500, 17, HoverArea::kNone, ClickArea::kElsewhere, 0},   // the headings
      {960, 18 + 81, HoverArea::kNone, ClickArea::kElsewhere, 0},  // below the third row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(IndexHoverAreaAt(kIndexPage, c.x, c.y, 3), c.hover);
    EXPECT_EQ(IndexClickAreaAt(kIndexPage, c.x, c.y, 3), c.click);
    if (c.run != 0) {
      EXPECT_EQ(PastRunAt(kIndexPage.pastRuns, c.x), c.run);
    }
  }
}

class CardPointer : public test::CardStoreTest {
 protected:
  void SetUp() override {
    CardStoreTest::SetUp();
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    CardPointerHooks.Reset();
    Core.UiReady = 1;
    DetailWindowHooks.Show = [this](DetailWindow w) { shown_.push_back(w); };
    CardPointerHooks.DrawPastRunPanel = [this] { ++pastRunPanels_; };
    CardPointerHooks.DrawProfilePanel = [this] { ++profilePanels_; };
    Card.CardLoaded = 1;
    Card.RunnerCount = 3;
    Card.RaceDate = "20240602";
    Card.RaceDistance = 2000;
    Card.RaceSurface = J("芝");
    for (int i = 1; i <= 3; ++i) {
      const auto r = static_cast<std::size_t>(i);
      Card.RunnerHorseIds[r] = "202010000" + std::to_string(i);
      Card.RunnerNames[r] = J("テストウマ") + std::to_string(i);
      Card.RunnerJockeyCodes[r] = "0100" + std::to_string(i);
      Card.RunnerTrainerCodes[r] = "0200" + std::to_string(i);
      Card.RunnerHorseRecordOffsets[r] = 0;
    }
  }
  void TearDown() override {
    WindowFlags.Reset();
    DetailWindows.Reset();
    DetailWindowHooks.Reset();
    CardPointerHooks.Reset();
    CardStoreTest::TearDown();
  }
  // Moves the pointer to the middle of a cell and clicks there.
  void ClickCell(int x, int row) {
    CardPointerMoved(kPage, x, 18 + 27 * (row - 1) + 13);
    CardClicked(kPage);
  }
  void PastRun(int row, int slot, const char* date, const char* course = "東京", int distance = 1600) {
    const auto r = static_cast<std::size_t>(row), s = static_cast<std::size_t>(slot);
    Card.PastRunCourseNames[r][s] = J(course);
    Card.PastRunSurfaces[r][s] = J("芝");
    Card.PastRunGoings[r][s] = J("良");
    Card.PastRunDistances[r][s] = distance;
    Card.PastRunDates[r][s] = date;
    Card.PastRunKeys[r][s] = std::string(date) + "05010111";
    Card.PastRunColours[r][s] = kPastRunPlainColour;
  }
  std::uint32_t Colour(int row, int slot) const {
    return Card.PastRunColours[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)];
  }

  testing::ScriptedDialogs dialogs_;
  std::vector<DetailWindow> shown_;
  int pastRunPanels_ = 0, profilePanels_ = 0;
};

TEST_F(CardPointer, MovingSelectsRowAndColumnAndLeavingClearsIt) {
  CardPointerMoved(kPage, 388 + 544, 18 + 27 + 5);
  EXPECT_EQ(Card.SelectedCardRow, 2);
  EXPECT_EQ(Card.SelectedCardColumn, 1);
  EXPECT_EQ(pastRunPanels_, 1);
  CardPointerMoved(kPage, 388 + 545 - 109, 18 + 27 + 9);  // the same cell: nothing drawn again
  EXPECT_EQ(pastRunPanels_, 1);
  CardPointerMoved(kPage, 200, 18 + 54);
  EXPECT_EQ(Card.SelectedCardRow, 3);
  EXPECT_EQ(Card.SelectedCardColumn, -1);
  EXPECT_EQ(profilePanels_, 1);
  CardPointerMoved(kPage, 320, 18);
  EXPECT_EQ(Card.SelectedCardColumn, -2);
  CardPointerMoved(kPage, 400, 18 + 81);  // below the three rows
  EXPECT_EQ(Card.SelectedCardRow, 0);
  Core.UiReady = 0;
  CardPointerMoved(kPage, 400, 18);
  EXPECT_EQ(Card.SelectedCardRow, 0);
}

TEST_F(CardPointer, IndexPageHoverSelectsRowsAndRunsAndShowsTheirDetail) {
  int details = 0, frames = 0;
  CardPointerHooks.DrawIndexHoverDetail = [&] { ++details; };
  CardPointerHooks.PaintCardFrame = [&] { ++frames; };
  IndexPointerMoved(kIndexPage, 485, 18 + 27 + 5);  // the fifth run back of row 2
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(2, 5));
  EXPECT_EQ(Card.CareerPanelRedraw, 1);  // a new row: the runner's detail comes with the run
  EXPECT_EQ(pastRunPanels_, 1);
  IndexPointerMoved(kIndexPage, 949, 18 + 27 + 5);  // the last run, same row
  EXPECT_EQ(Card.SelectedCardColumn, 1);
  EXPECT_EQ(Card.CareerPanelRedraw, 0);
  EXPECT_EQ(pastRunPanels_, 2);
  IndexPointerMoved(kIndexPage, 960, 18 + 27 + 5);  // 度外視: the row as a whole
  EXPECT_EQ(Card.SelectedCardColumn, -1);
  EXPECT_EQ(details, 1);
  IndexPointerMoved(kIndexPage, 100, 18 + 27 + 9);  // the name of the same row: nothing again
  EXPECT_EQ(details, 1);
  Card.RunnerHorseRecordOffsets[3] = -1;  // no horse record: the area is only cleared
  IndexPointerMoved(kIndexPage, 100, 18 + 54 + 1);
  EXPECT_EQ(Card.SelectedCardRow, 3);
  EXPECT_EQ(details, 1);
  EXPECT_EQ(frames, 1);
  IndexPointerMoved(kIndexPage, 500, 18 + 81);  // below the rows
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(0, 0));
  EXPECT_EQ(frames, 2);
  Core.UiReady = 0;
  IndexPointerMoved(kIndexPage, 500, 18);
  EXPECT_EQ(Card.SelectedCardRow, 0);
}

TEST_F(CardPointer, IndexPageClicksOpenTheDisregardDialogAndThePastRunsResult) {
  int dialogs = 0;
  CardPointerHooks.OpenDisregardDialog = [&] { ++dialogs; };
  PastRun(2, 3, "20240115");
  auto click = [](int x, int row) {
    IndexPointerMoved(kIndexPage, x, 18 + 27 * (row - 1) + 13);
    IndexClicked(kIndexPage);
  };
  click(960, 1);
  EXPECT_EQ(dialogs, 1);
  click(671 + 10, 2);  // the third run back
  EXPECT_THAT(shown_, ElementsAre(DetailWindow::kResult));
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2024011505010111");
  click(671 + 10, 1);  // a run the runner does not have: nothing
  click(200, 3);
  click(260, 3);
  click(30, 1);
  EXPECT_THAT(shown_, ElementsAre(DetailWindow::kResult, DetailWindow::kJockey, DetailWindow::kTrainer));
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre("この競走馬のデータは、登録されていません。"));

  // While the program is busy neither the pointer nor a click does anything.
  Core.UiReady = 0;
  click(960, 2);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Card.SelectedCardRow, 1);
  // Nothing without a selected row.
  Core.UiReady = 1;
  Card.SelectedCardRow = 0;
  IndexClicked(kIndexPage);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(CardPointer, LeavingTheImageClearsTheSelectionAndThePrizePanel) {
  int frames = 0, deselected = 0;
  CardPointerHooks.PaintCardFrame = [&] { ++frames; };
  CardPointerHooks.DeselectRow = [&] { ++deselected; };
  IndexPointerMoved(kIndexPage, 500, 30);
  CardPointerLeft();
  EXPECT_EQ(std::tie(Card.SelectedCardRow, Card.SelectedCardColumn), std::tuple(0, 0));
  EXPECT_EQ(frames, 1);
  CardPointerLeft();  // nothing selected: nothing cleared again
  EXPECT_EQ(frames, 1);
  Card.PrizePanelShown = 1;
  CardPointerLeft();
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(deselected, 3);  // the move's own deselect, then one per clearing
}

TEST_F(CardPointer, ClickHighlightsComparableRunsAndASecondClickOpensTheResult) {
  PastRun(1, 1, "20240115");
  PastRun(2, 1, "20231120");  // two months before, the year before: comparable
  PastRun(2, 2, "20231015");  // three months before: not
  PastRun(3, 1, "20240301");  // two months after
  PastRun(3, 2, "20240115", "中山");
  PastRun(3, 3, "20240115", "東京", 1800);
  Card.PastRunFinishes[2][1] = "01";

  ClickCell(388 + 4 * 109, 1);
  EXPECT_EQ(Card.SameRaceHighlighted, 1);
  for (const auto& [row, slot, lit] : {std::tuple{1, 1, true}, {2, 1, true}, {2, 2, false}, {3, 1, true}, {3, 2, false},
                                      {3, 3, false}}) {
    EXPECT_EQ(Colour(row, slot) == kComparableRunColour, lit) << row << "/" << slot;
  }
  EXPECT_THAT(shown_, IsEmpty());

  ClickCell(388 + 4 * 109, 2);  // a highlighted cell
  EXPECT_THAT(shown_, ElementsAre(DetailWindow::kResult));
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2023112005010111");
  EXPECT_EQ(DetailWindows.ResultHistory[1].markName, Card.RunnerNames[2]);

  // A click elsewhere ends the highlight: each cell takes its finish's colour again.
  CardPointerMoved(kPage, 5, 5);
  CardClicked(kPage);
  EXPECT_EQ(Card.SameRaceHighlighted, 0);
  EXPECT_EQ(Colour(2, 1), kPastRunWinnerColour);
  EXPECT_EQ(Colour(1, 1), kPastRunPlainColour);
}

TEST_F(CardPointer, JockeyAndTrainerCellsOpenTheirWindowsKeepingThePreviousSubject) {
  ClickCell(200, 1);
  ClickCell(200, 2);
  EXPECT_THAT(shown_, ElementsAre(DetailWindow::kJockey, DetailWindow::kJockey));
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01002");
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "01001");
  EXPECT_EQ(DetailWindows.JockeyStatsMode, 2);
  ClickCell(200, 2);  // the subject already first: both stay
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "01001");
  EXPECT_EQ(WindowFlags.JockeyWindowState, 1);

  Card.RaceSurface = J("障");
  ClickCell(260, 3);
  EXPECT_EQ(shown_.back(), DetailWindow::kTrainer);
  EXPECT_EQ(DetailWindows.TrainerWindowCode, "02003");
  EXPECT_EQ(DetailWindows.TrainerStatsMode, 3);

  Card.RunnerJockeyCodes[1] = "00000";
  shown_.clear();
  ClickCell(200, 1);
  EXPECT_THAT(shown_, IsEmpty());
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre("騎手は、まだ未定です。"));
}

TEST_F(CardPointer, HorseCellOpensTheHorseWindowOnceForTheRaceDay) {
  AddRecord(zk::testing::ServiceRecord("UM", '1', {{layout::UM.horseId, Card.RunnerHorseIds[1]},
                                                   {layout::UM.name, Card.RunnerNames[1]}}));
  AddRecord(zk::testing::ServiceRecord("UM", '1', {{layout::UM.horseId, Card.RunnerHorseIds[2]},
                                                   {layout::UM.name, Card.RunnerNames[2]}}));
  WindowFlags.ResultHistoryDepth = 3;
  DetailWindows.ResultHistory[3].raceKey = "2024010105010111";

  ClickCell(30, 1);
  EXPECT_THAT(shown_, ElementsAre(DetailWindow::kHorse));
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.HorseHistory[1].left.horseId, Card.RunnerHorseIds[1]);
  EXPECT_EQ(DetailWindows.HorseHistory[1].date, "20240602");
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);  // the result window keeps its current entry
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2024010105010111");

  ClickCell(30, 2);  // the first horse moves to the right pane
  EXPECT_EQ(DetailWindows.HorseHistory[1].left.horseId, Card.RunnerHorseIds[2]);
  EXPECT_EQ(DetailWindows.HorseHistory[1].right.horseId, Card.RunnerHorseIds[1]);

  // The horse already shown for this race day: the window comes back, the history stays.
  WindowFlags.HorseExploreOpen = 1;
  ClickCell(30, 2);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(WindowFlags.HorseExploreOpen, 0);
  EXPECT_EQ(shown_.size(), 3u);

  ClickCell(30, 3);  // no horse record
  EXPECT_THAT(dialogs_.ShownUtf8(), ElementsAre("この競走馬のデータは、登録されていません。"));
  EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(CardPointer, ThePredictionPageMapsItsRowsToRunners) {
  CardPointerHooks.PredictionPageShown = [] { return true; };
  CardPointerHooks.RowOrder = [](int row) { return 4 - row; };
  Card.SelectedCardRow = 1;
  OpenSelectedRunnerJockey();
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01003");
}

TEST_F(CardPointer, RightPressTogglesThePastRunDisplay) {
  CardRightPressed();
  EXPECT_EQ(Card.PastRunDisplayMode, 2);
  CardRightPressed();
  EXPECT_EQ(Card.PastRunDisplayMode, 1);
  Card.RunnerCount = 0;
  CardRightPressed();
  EXPECT_EQ(Card.PastRunDisplayMode, 1);
}

TEST_F(CardPointer, TheFavouritesMarkForTheWholeDayPrediction) {
  const auto row = [](int n) { return static_cast<std::size_t>(n); };
  struct Case {
    int favourite;       // 0 none
    const char* mark;    // the favourite's program mark
    std::vector<int> marked;
    const char* expected;
  };
  for (const Case& c : {Case{2, "◎", {3, 2}, "◎"}, Case{1, "？", {3, 2}, "？"}, Case{1, "△", {3, 2}, "…"},
                        Case{0, "", {3, 2}, "　"}}) {
    SCOPED_TRACE(c.expected);
    for (int n = 1; n <= 3; ++n) {
      Card.PopularityText[row(n)] = J(n == c.favourite ? "１" : "５");
      Card.ProgramMarks[row(n)] = J(n == c.favourite ? c.mark : "▲");
    }
    EXPECT_EQ(Cp932ToUtf8(ResultFavouriteMark(c.marked)), c.expected);
  }
}

TEST(DetailWindowHistories, KeepFiveAndResetToTheCurrentEntry) {
  WindowFlags.Reset();
  DetailWindows.Reset();
  for (int k = 1; k <= 7; ++k) OpenRaceResultWindow("race" + std::to_string(k), {}, {}, 0, 0);
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 5);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "race3");
  EXPECT_EQ(DetailWindows.ResultHistory[5].raceKey, "race7");
  EXPECT_EQ(WindowFlags.FrontDetailWindow, 2);
  ResetResultHistory();
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "race7");
  WindowFlags.Reset();
  DetailWindows.Reset();
}

}  // namespace
}  // namespace zk
