/*
 * Tests for the racing-newspaper page. Each test fills the global Card, Predict and Core state,
 * draws the page onto a recording canvas, and then looks up the recorded frame and text operations
 * by their exact pixel positions. The fixture creates a data folder for each process and starts
 * every test with a three-runner race. Because the state is global, each test resets it before
 * filling it and again in TearDown. Several free functions are also checked directly: bracket
 * sizes, grade text, career counts and the image name and size.
 */
#include "predict/newspaper/newspaper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "card/card_state.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/canvas.h"
#include "predict/predict_state.h"
#include "support/store_builder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using testing::AddHorseRun;
using testing::AddRecord;
using testing::ServiceRecord;

// A race of n runners at Tokyo, turf 1600 m, with a full header.
void FillCard(int n) {
  // Card and Predict are global and shared with the drawing code. Resetting both keeps fields set
  // by an earlier test, or an earlier case in a loop, out of this race.
  Card.Reset();
  Predict.Reset();
  Card.CardLoaded = 1;
  Card.CardKind = 1;
  Card.RunnerCount = n;
  Card.RaceDate = "20081123";
  Card.RaceStartTime = J("１５４０");
  Card.RaceWeekday = J("日");
  Card.RaceCourseName = J("東京");
  Card.RaceCourseCode = "05";
  Card.RaceTrackCode = "11";
  Card.RaceNumber = 11;
  Card.RaceRunningCount = "28";
  Card.RaceShortName = J("ジャパンＣ");
  Card.RaceName = J("ジャパンカップ");
  Card.CurrentRaceCondition = J("サラ系３歳以上（国際）");
  Card.RaceGradeText = J(" ＧⅠ");
  Card.RaceSurface = J("芝");
  Card.RaceDistance = 1600;
  Card.RaceTurn = J("左");
  Card.RacePaceText = J("Ｍ");
  Card.RacePrizes[1] = 2500000;
  Card.RacePrizesWithAdded[1] = 2500000;
  // Runner fields are filled from index 1 to n, the same 1-based numbering the tests read back.
  for (int i = 1; i <= n; ++i) {
    Card.RunnerNames[i] = J("テスト") + J("　");
    Card.RunnerEntryIndex[i] = i;
    Card.RunnerHorseRecordOffsets[i] = -1;
  }
}

class Newspaper : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adding the process id to the folder name keeps separate test processes from sharing one data
    // folder.
    root_ = fs::temp_directory_path() / ("zk_newspaper_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "JraData");
    Core.Reset();
    // Both folders point at the fresh temporary folder, so any data the page code looks for is
    // looked for only there.
    Core.DataFolder = Core.RankingFolder = (root_ / "JraData").string();
    // Three runners is the default; tests that need another field size call FillCard again.
    FillCard(3);
  }
  void TearDown() override {
    Card.Reset();
    Predict.Reset();
    Core.Reset();
    // The error_code overload lets teardown finish even if the folder cannot be removed.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  TCanvasRecording& Draw() {
    // Clearing first means the recording holds only this draw's operations, which Frames and
    // TextAtPoint read afterwards.
    canvas_.recording.Clear();
    DrawNewspaperPage(canvas_);
    return canvas_.recording;
  }
  std::vector<TRect> Frames() {
    std::vector<TRect> out;
    for (const TCanvasOp& op : canvas_.recording.ops)
      if (op.kind == TCanvasOp::FrameRect) out.push_back(op.rect);
    return out;
  }
  // A text matches only if its rectangle's top-left corner equals the point exactly; the first
  // match in drawing order wins. The pointer stays valid until the next Draw clears the recording.
  const TCanvasOp* TextAtPoint(int x, int y) {
    for (const TCanvasOp& op : canvas_.recording.ops)
      if (op.kind == TCanvasOp::Text && op.rect.Left == x && op.rect.Top == y) return &op;
    return nullptr;
  }
  std::string TextAtPointOr(int x, int y) {
    const TCanvasOp* op = TextAtPoint(x, y);
    return op ? op->text : "<none>";
  }
  fs::path root_;
  TRecordingCanvas canvas_;
};

bool Has(const std::vector<TRect>& rects, TRect r) {
  for (const TRect& x : rects)
    if (x.Left == r.Left && x.Top == r.Top && x.Right == r.Right && x.Bottom == r.Bottom) return true;
  return false;
}

TEST_F(Newspaper, FrameFollowsTheRunnerCount) {
  struct Case {
    int runners, height, separators;
  };
  // Rows are 55 pixels apart. With one runner the frame is 113 high; each extra row adds 55, so 18
  // runners give 113 + 17 * 55 = 1048. There is one separator between each pair of adjacent rows.
  for (const Case& c : {Case{1, 113, 0}, Case{18, 1048, 17}}) {
    FillCard(c.runners);
    Draw();
    const auto frames = Frames();
    EXPECT_TRUE(Has(frames, {0, 0, 1078, c.height})) << c.runners;
    EXPECT_TRUE(Has(frames, {1, 1, 1077, c.height - 1}));
    int separators = 0;
    for (const TRect& r : frames)
      if (r.Left == 22 && r.Right == 1076 && r.Bottom == r.Top + 1) ++separators;
    EXPECT_EQ(separators, c.separators) << c.runners;
  }
}

TEST(NewspaperBrackets, SizesPerFieldSize) {
  struct Case {
    int runners;
    std::array<int, 9> sizes;
  };
  // Element 0 is 0 in every case, and elements 1 to 8 are the bracket sizes. With 17 runners,
  // brackets 1 to 7 hold two horses each and bracket 8 holds three. With 5 runners, brackets 6 to
  // 8 are empty.
  const Case cases[] = {
      {12, {0, 1, 1, 1, 1, 2, 2, 2, 2}}, {16, {0, 2, 2, 2, 2, 2, 2, 2, 2}}, {17, {0, 2, 2, 2, 2, 2, 2, 2, 3}},
      {18, {0, 2, 2, 2, 2, 2, 2, 3, 3}}, {8, {0, 1, 1, 1, 1, 1, 1, 1, 1}},  {5, {0, 1, 1, 1, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(BracketSizes(c.runners), c.sizes) << c.runners;
}

TEST_F(Newspaper, BracketColumnOnlyForAFixedDraw) {
  FillCard(17);
  Draw();
  // Bracket 8 holds horses 15, 16 and 17, drawn 55 pixels apart, its number in white on black.
  const int top8 = 62 + 55 * 14;
  EXPECT_EQ(TextAtPointOr(5, top8 + 3), "15");
  EXPECT_EQ(TextAtPointOr(5, top8 + 113), "17");
  const TCanvasOp* eight = TextAtPoint(4, top8 + 32);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(eight->text, J("８"));
  EXPECT_EQ(eight->fontColor, clWhite);
  EXPECT_EQ(eight->brushColor, clBlack);
  // Setting CardNotFinal[0] removes the bracket column's numbers.
  Card.CardNotFinal[0] = 1;
  Draw();
  EXPECT_EQ(TextAtPoint(5, top8 + 3), nullptr);
  // The first row's number, checked at x 6, is gone as well.
  EXPECT_EQ(TextAtPoint(6, 62 + 3), nullptr);
  EXPECT_NE(canvas_.recording.FindText(J("テスト")), nullptr);  // the rows are still drawn
}

TEST_F(Newspaper, HeaderTexts) {
  Draw();
  // The yyyymmdd date is drawn as yy/mm/dd: 20081123 becomes 08/11/23.
  EXPECT_EQ(TextAtPointOr(6, 15), "08/11/23");
  // A full-width colon is inserted after the first four bytes of the start time, that is, after
  // its first two full-width digits.
  EXPECT_EQ(TextAtPointOr(7, 25), J("１５４０").substr(0, 4) + J("：") + J("１５４０").substr(4));
  EXPECT_EQ(TextAtPointOr(61, 20), J("曜"));
  // Compared with "5R" at x 76 below, a one-digit race number is drawn 5 pixels further right.
  EXPECT_EQ(TextAtPointOr(71, 18), "11R");
  EXPECT_EQ(TextAtPointOr(108, 9), J("第28回"));
  // The prize is divided by 100 and right-aligned to five characters: 2500000 gives 25000, and
  // 1200 gives "   12".
  EXPECT_EQ(TextAtPointOr(905, 7), J("１着本賞金") + "25000" + J("万"));
  // When the prize with added money equals the base prize, no second prize line is drawn.
  EXPECT_EQ(TextAtPointOr(905, 22), "<none>");  // equal first prizes
  EXPECT_NE(canvas_.recording.FindText(J("（左回り）")), nullptr);
  EXPECT_NE(canvas_.recording.FindText(J(" ＧⅠ")), nullptr);  // an international race of 2008

  // The second draw uses a zero running count, an all-zero start time, a holiday weekday, no base
  // prize and a two-part turn text.
  Card.RaceRunningCount = "0";
  Card.RaceStartTime = J("００００");
  Card.RaceWeekday = J("祝");
  Card.RacePrizes[1] = 0;
  Card.RacePrizesWithAdded[1] = 1200;
  Card.RaceTurn = J("右　外");
  Card.RaceNumber = 5;
  Draw();
  EXPECT_EQ(TextAtPoint(108, 9), nullptr);
  // Without a running count, the race name moves up to y 6 at the same x.
  EXPECT_EQ(TextAtPointOr(108, 6), J("ジャパンＣ"));  // the race name starts at 108
  EXPECT_EQ(TextAtPoint(7, 25), nullptr);
  // With the holiday mark, (61, 20) shows this text where a normal weekday showed the other one.
  EXPECT_EQ(TextAtPointOr(61, 20), J("日"));
  EXPECT_EQ(TextAtPointOr(76, 18), "5R");
  EXPECT_EQ(TextAtPointOr(905, 7), J("１着本賞金"));
  EXPECT_EQ(TextAtPointOr(905, 22), J("１着総賞金") + "   12" + J("万"));
  EXPECT_NE(canvas_.recording.FindText(J("（右　外）")), nullptr);
}

TEST(NewspaperGrade, JpnRule) {
  struct Case {
    const char* grade;
    const char* date;
    const char* condition;
    const char* count;
    const char* name3;
    const char* shown;
  };
  // Each case shows whether the grade is rewritten with the Jpn prefix. In 2008 it is rewritten
  // without the international condition, but not with it and a count of 28. The same race in 2010
  // keeps its G grade. A count of " 3" is rewritten even with the international condition. The
  // named race is rewritten in 2011 but not in 2010.
  const Case cases[] = {
      {" ＧⅠ", "20081123", "サラ系３歳以上", "28", "", "[JpnⅠ"},
      {" ＧⅠ", "20101123", "サラ系３歳以上", "28", "", " ＧⅠ"},
      {" ＧⅠ", "20081123", "サラ系３歳以上（国際）", "28", "", " ＧⅠ"},
      {" ＧⅠ", "20081123", "サラ系３歳以上（国際）", " 3", "", "[JpnⅠ"},
      {" ＧⅢ", "20070101", "（国際）", "50", "ＡＪＣ", "[JpnⅢ"},
      {" ＧⅡ", "20110101", "（国際）", "50", "南部杯", "[JpnⅡ"},
      {" ＧⅡ", "20100101", "（国際）", "50", "南部杯", " ＧⅡ"},
      {"ＧⅡ", "20081123", "", "1", "", "ＧⅡ"},  // "Ｇ" not at bytes 2-3
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewspaperGradeText(J(c.grade), c.date, J(c.condition), c.count, J(c.name3)), J(c.shown)) << c.shown;
}

TEST_F(Newspaper, RunnerRows) {
  // Row 1: a long name, blinkers, a demoted run of 900 m on 1 May, a first start's weight.
  Card.RunnerNames[1] = J("ロングネームホースです") + J("　");  // 22 bytes
  Card.RunnerWeights[1] = "57";
  Card.RunnerJockeyNames[1] = J("武豊");
  Card.RunnerBlinkers[1] = "1";
  Card.BodyWeightText[1] = "480(---)";
  Card.PastRunCourseNames[1][1] = J("東京");
  Card.PastRunDates[1][1] = "20080501";
  Card.PastRunDistances[1][1] = 900;
  Card.PastRunSurfaces[1][1] = J("ダ");
  Card.PastRunGoings[1][1] = J("良");
  Card.PastRunFinishes[1][1] = "05";
  Card.PastRunArrivals[1][1] = "02";
  Card.PastRunMargins[1][1] = "0.3";
  Card.PastRunTimes[1][1] = "1123";
  // Row 2: scratched, with odds and a user mark that are not drawn.
  Card.ScratchCode[2] = 1;
  Card.ProgramMarks[2] = J("◎");
  Card.WinOddsText[2] = " 3.5";
  Card.UserMarks[2] = J("○");
  // Early-speed indices: row 3 of 10 is first in rank but too low for a frame.
  Predict.IndicesComputed = true;
  Predict.Best.V(Best::CardEarly) = {0, 0, 10};
  Predict.Best.Rank(Best::CardEarly) = {2, 3, 1};
  Predict.Best.Order(Best::CardEarly) = {3, 1, 2};
  Draw();

  // Runner text rows start at y 59 and are 55 pixels apart.
  const int T1 = 59, T2 = 114, T3 = 169;
  const TCanvasOp* name = TextAtPoint(46, T1 + 1);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->fontName, J("ＭＳ Ｐゴシック"));
  EXPECT_EQ(TextAtPointOr(220, T1 + 15), "B");
  // Past-run cells are 112 pixels wide from x 453. Run 1 is drawn in the fifth cell, at 453 + 112
  // * 4 = 901.
  const int m1 = 453 + 112 * 4;  // the last run's cell
  const TCanvasOp* place = TextAtPoint(m1 + 95, T1 + 1);
  ASSERT_NE(place, nullptr);
  // A finish of 05 with an arrival of 02 is shown as this mark instead of a place, and not in
  // bold.
  EXPECT_EQ(place->text, J("降"));
  EXPECT_EQ(place->fontStyle & fsBold, 0u);
  EXPECT_EQ(TextAtPointOr(m1 + 74, T1 + 1), "0.3");        // the margin and time stay
  // The time at its place, or further left so that it ends inside the cell.
  const TCanvasOp* time = canvas_.recording.FindText("1.12.3");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->rect.Top, T1 + 27);
  EXPECT_LE(time->rect.Left, m1 + 79);
  EXPECT_LE(time->rect.Right, m1 + 111);
  EXPECT_TRUE(time->rect.Left == m1 + 79 || time->rect.Right == m1 + 111);
  // The distance is shown in hundreds of metres with two digits, so 900 m becomes 09, between the
  // surface and the going.
  EXPECT_EQ(TextAtPointOr(m1 + 2, T1 + 14), J("ダ09良"));
  // Month and day are each right-aligned to two characters: 20080501 becomes " 5. 1".
  EXPECT_EQ(TextAtPointOr(m1 + 14, T1 + 3), " 5. 1");
  // A body-weight text with "(---)" is shown as a first-start note at the row's right edge.
  EXPECT_EQ(TextAtPointOr(1033, T1 + 39), J("（初出）"));

  // A scratched name is drawn one pixel further left than normal, at x 45, and struck out.
  const TCanvasOp* struck = TextAtPoint(45, T2 + 1);
  ASSERT_NE(struck, nullptr);
  EXPECT_NE(struck->fontStyle & fsStrikeOut, 0u);
  EXPECT_EQ(TextAtPointOr(344, T2 + 2), J("(取消)"));
  EXPECT_EQ(canvas_.recording.FindText(J("◎")), nullptr);
  EXPECT_EQ(canvas_.recording.FindText(" 3.5"), nullptr);
  EXPECT_EQ(canvas_.recording.FindText("User"), nullptr);

  // A value of 10 in tenths is drawn as 1.0. Because it is too low for a frame, its frame
  // characters are two blanks.
  EXPECT_EQ(TextAtPointOr(226, T3 + 40), "  1.0 ");  // frame "  ", 2 pixels in
  // No earlier race: zero counts beside the race's surface, distance and course.
  EXPECT_EQ(TextAtPointOr(156, T3 + 28), "0");
  EXPECT_EQ(TextAtPointOr(165, T3 + 29), ".0.0.0");
  EXPECT_EQ(TextAtPointOr(130, T3 + 41), J("東京"));
}

// Builds an RA service record holding the race key, distance and track. The record kind defaults
// to '7'; the career test passes '9' for its cancelled race. Runner builds the matching SE record.
std::string Race(const std::string& key, const char* distance, const char* track, char kind = '7') {
  return ServiceRecord("RA", kind, {{layout::RA.raceKey, key}, {layout::RA.distance, distance}, {layout::RA.track, track}});
}
std::string Runner(const std::string& key, const char* horse, const char* number, const char* place) {
  return ServiceRecord("SE", '7', {{layout::SE.raceKey, key},
                                   {layout::SE.horseNumber, number},
                                   {layout::SE.horseId, horse},
                                   {layout::SE.place, place}});
}

TEST_F(Newspaper, CareerCountsEarlierRacesOnly) {
  const char* horse = "2005100001";
  Card.RunnerHorseIds[1] = horse;
  struct R {
    std::string key;
    const char* distance;
    const char* track;
    const char* place;
    char kind;
  };
  // Each key begins with the race date. The last run's date, 20081123, equals Card.RaceDate, so it
  // is not counted.
  const R runs[] = {
      {"2008050405010201", "1600", "11", "01", '7'},  // Tokyo turf 1600: both lines
      {"2008060108030401", "1600", "11", "03", '7'},  // Kyoto turf 1600: the distance line
      {"2008090605040101", "2000", "11", "12", '7'},  // Tokyo turf 2000: the course line
      {"2008100505040201", "1600", "23", "02", '7'},  // dirt 1600: neither
      {"2008101205040301", "1600", "11", "01", '9'},  // a cancelled race: not counted
      {"2008112305050811", "1600", "11", "01", '7'},  // the loaded race's day: not counted
  };
  for (const R& r : runs) {
    AddRecord(Race(r.key, r.distance, r.track, r.kind));
    AddRecord(Runner(r.key, horse, "01", r.place));
    AddHorseRun(horse, r.key, "01");
  }
  const CareerRecord c = CountCareer(1);
  // Both arrays count wins, seconds, thirds and worse finishes. The distance line has the win (01)
  // and the third (03). The course line has the win and the twelfth place (12), counted as worse.
  EXPECT_EQ(c.distance, (std::array<int, 4>{1, 0, 1, 0}));
  EXPECT_EQ(c.course, (std::array<int, 4>{1, 0, 0, 1}));
}

TEST(NewspaperImage, NameAndSize) {
  EXPECT_EQ(NewspaperImageName("20081123", J("ジャパンＣ")), J("2008ジャパンＣ") + ".bmp");
  // Slashes and backslashes are removed from the name, and only the year of the date is kept.
  EXPECT_EQ(NewspaperImageName("20081123", "a/b\\c"), "2008abc.bmp");
  EXPECT_EQ(NewspaperImageWidth(), 1086);
  // The image is 55 pixels per runner plus 77, so 16 runners give 957.
  EXPECT_EQ(NewspaperImageHeight(16), 55 * 16 + 77);
}

}  // namespace
}  // namespace zk
