// The hit-rate study over a hand-built day: the one-day page's rows as the page shows them and
// payout records with known results, checked against counts worked out by hand.
#include "predict/study.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record_layouts.h"
#include "predict/day_prediction.h"
#include "predict/study_fixture.h"

namespace zk {
namespace {

using namespace study_fixture;

const std::vector<int> kRanked = {5, 3, 8, 1, 12, 2, 7, 10, 4, 6, 9, 11};

// 中山 races 1-4 and 阪神 11R; records the study passes over besides.
class StudyDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DayListVenue& nakayama = page_.venues[0];
    SetRow(nakayama, 1, J("１Ｒ 　　"), "Ａ", kRanked, 8);
    SetRow(nakayama, 2, J("２Ｒ 　　"), "Ｂ", kRanked, 8, true);
    SetRow(nakayama, 3, J("３Ｒ 　　"), "穴", kRanked, 8);
    SetRow(nakayama, 4, J("４Ｒ 　　"), "Ｃ", {3, 6, 1, 2, 4, 5, 7, 8}, 8);
    nakayama.cells[5][0] = J("５Ｒ 　　");
    nakayama.cells[5][1] = J("予想中");
    SetRow(page_.venues[1], 1, "11R" + J("有馬記"), "Ａ", kRanked, 8);
    day_.raceDate = kDate;
    day_.courseCodes = {"06", "09", ""};
    day_.page = &page_;

    using layout::HR;
    Payout r1("06", 1);
    r1.Pay(HR.quinella, 0, "0508", 1500).Pay(HR.exacta, 0, "0508", 3000);
    r1.Pay(HR.wide, 0, "0305", 200).Pay(HR.wide, 1, "0508", 300).Pay(HR.wide, 2, "0308", 400);
    r1.Pay(HR.win, 0, "05", 250).Pay(HR.place, 0, "05", 130).Pay(HR.place, 1, "08", 200).Pay(HR.place, 2, "03", 150);
    r1.Pay(HR.trio, 0, "030508", 5000).Pay(HR.trifecta, 0, "050308", 20000);
    Payout r2("06", 2);
    r2.Pay(HR.quinella, 0, "0512", 4000).Pay(HR.win, 0, "03", 600).Pay(HR.place, 0, "03", 200);
    r2.Pay(HR.place, 1, "05", 180);
    // Ranks 1, 5 and 8: beyond the marks, since the second rank's cell is decorated.
    r2.Pay(HR.trio, 0, "051012", 30000);
    Payout r3("06", 3);
    r3.Pay(HR.quinella, 0, "0509", 12000).Pay(HR.exacta, 0, "0509", 50000).Pay(HR.win, 0, "09", 1000);
    r3.Pay(HR.place, 0, "09", 300);
    // Eight runners without a quinella: the bracket quinella 36 stands for the horse pair 0306.
    Payout r4("06", 4, 8);
    r4.Pay(HR.quinella, 0, "0000", 0).Pay(HR.bracketQuinella, 0, "36", 800).Pay(HR.win, 0, "03", 200);
    // A dead heat for first: two quinella payouts (both bought from two points on), two winners.
    Payout r5("09", 11);
    r5.Pay(HR.quinella, 0, "0305", 900).Pay(HR.quinella, 1, "0508", 1100);
    r5.Pay(HR.exacta, 0, "0503", 2000).Pay(HR.exacta, 1, "0508", 2500).Pay(HR.exacta, 2, "0305", 1800);
    r5.Pay(HR.win, 0, "05", 300).Pay(HR.win, 1, "03", 400).Pay(HR.place, 0, "05", 110);
    Payout noRow("06", 9), predicting("06", 5), fourth("05", 1);
    for (Payout* p : {&noRow, &predicting, &fourth}) p->Pay(HR.quinella, 0, "0305", 500).Pay(HR.win, 0, "05", 200);
    payouts_ = {r1.rec, r2.rec, noRow.rec, r3.rec, r4.rec, predicting.rec, r5.rec, fourth.rec};
  }

  const std::string& Cell(const StudyResult& r, StudyGrid g, int col, int row) {
    return r.cells[static_cast<std::size_t>(g)][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  }

  DayListSource page_;
  StudyDay day_;
  std::vector<std::string> payouts_;
};

TEST_F(StudyDayTest, QuinellaOfEveryPointCountByRacecourse) {
  const StudyResult r = EvaluateStudy(day_, payouts_);
  EXPECT_EQ(r.totalLabel, J("全レース馬連（5戦）"));
  // [column][row]: 中山, 阪神, (no third racecourse), all.
  const char* const expected[6][5] = {
      {},
      {"", "的中 25％　回収 200％", "的中100％　回収 900％", " ", "的中 40％　回収 340％"},
      {"", "的中 50％　回収 288％", "的中100％　回収1000％", " ", "的中 60％　回収 430％"},
      {"", "的中 75％　回収 394％", "的中100％　回収 500％", " ", "的中 80％　回収 415％"},
      {"", "的中 75％　回収 225％", "的中100％　回収 286％", " ", "的中 80％　回収 237％"},
      // 12 ranked runners buy 11 pairs; the eight-runner race 7.
      {"", "的中100％　回収 458％", "的中100％　回収 182％", " ", "的中100％　回収 398％"},
  };
  for (int col = 1; col <= 5; ++col) {
    for (int row = 1; row <= 4; ++row) {
      SCOPED_TRACE(testing::Message() << "column " << col << " row " << row);
      EXPECT_EQ(Cell(r, kStudyQuinellaAll, col, row), J(expected[col][row]));
    }
  }
}

TEST_F(StudyDayTest, GradeGroupsWideWinAndPlace) {
  const StudyResult r = EvaluateStudy(day_, payouts_);
  struct Case {
    StudyGrid grid;
    int col, row;
    const char* text;
  };
  const Case cases[] = {
      // Quinella, two points: Ａのみ = races 1 and 11R; ＡとＢ adds race 2; 穴 = race 3.
      {kStudyQuinellaGrade, 2, 3, "的中100％　回収 875％"},
      {kStudyQuinellaGrade, 2, 2, "的中 67％　回収 583％"},
      {kStudyQuinellaGrade, 2, 1, "的中  0％　１戦"},
      // Wide only where the record has wide payouts (race 1).
      {kStudyWide, 1, 3, "的中100％　回収 200％"},
      {kStudyWide, 2, 2, "的中100％　回収 250％"},
      {kStudyWide, 2, 1, " "},
      // Win, one point: the dead heat's winner 05 hits once.
      {kStudyWin, 1, 3, "的中100％　回収 275％"},
      {kStudyWin, 1, 2, "的中 67％　回収 183％"},
      {kStudyWin, 1, 1, "的中  0％　１戦"},
      {kStudyWin, 4, 3, ""},  // no win column for seven points
      // The win roll over ＡとＢ: a race missed with one point; every race hit with two and
      // three (the dead heat's two payouts paid on one race).
      {kStudyWin, 1, 4, "転がし失敗 ３戦"},
      {kStudyWin, 2, 4, "的中100％　回収1313％"},
      {kStudyWin, 3, 4, "的中100％　回収 389％"},
      // Place: the top pick placed in every ＡとＢ race (130, 180, 110 rolled).
      {kStudyPlace, 1, 3, "的中100％　回収 120％"},
      {kStudyPlace, 1, 4, "的中100％　回収 257％"},
      {kStudyPlace, 2, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " column " << c.col << " row " << c.row);
    EXPECT_EQ(Cell(r, c.grid, c.col, c.row), J(c.text));
  }
}

TEST_F(StudyDayTest, HitListsOfTheSeventeenPointRule) {
  const StudyResult r = EvaluateStudy(day_, payouts_);
  auto texts = [&](StudyList l) {
    std::vector<std::string> out;
    for (const StudyHit& h : r.hits[static_cast<std::size_t>(l)]) out.push_back(h.text);
    return out;
  };
  EXPECT_EQ(texts(kStudyQuinellaHits),
            (std::vector<std::string>{J("♪中山１Ｒ 馬連１５００円"), J("♪中山２Ｒ 馬連４０００円"),
                                      J("♪中山３Ｒ 馬連１２０００円"), J("♪中山４Ｒ 枠連８００円"),
                                      J("♪阪神11Ｒ 馬連９００円")}));
  EXPECT_EQ(texts(kStudyExactaHits),
            (std::vector<std::string>{J("♪中山１Ｒ 馬単３０００円"), J("♪中山３Ｒ 馬単５００００円"),
                                      J("♪阪神11Ｒ 馬単２０００円 ２５００円")}));
  EXPECT_EQ(texts(kStudyTrioHits), (std::vector<std::string>{J("♪中山１Ｒ ３連複５０００円")}));
  EXPECT_EQ(texts(kStudyTrifectaHits), (std::vector<std::string>{J("♪中山１Ｒ ３連単２００００円")}));
  ASSERT_EQ(r.hits[kStudyQuinellaHits].size(), 5u);
  EXPECT_EQ(r.hits[kStudyQuinellaHits][0].raceKey, "2023122406050801");
  EXPECT_EQ(r.hits[kStudyQuinellaHits][4].raceKey, "2023122409050811");
}

TEST_F(StudyDayTest, NoPayoutsLeaveEveryCellBlank) {
  const StudyResult r = EvaluateStudy(day_, {});
  EXPECT_EQ(r.totalLabel, J("全レース馬連（0戦）"));
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(Cell(r, kStudyQuinellaAll, col, 4), " ");
  EXPECT_EQ(Cell(r, kStudyWin, 1, 4), " ");
  for (const auto& list : r.hits) EXPECT_TRUE(list.empty());
}

TEST(StudyCell, RatesRoundHalfUpAndTheReturnStopsAt9999) {
  struct Case {
    StudyTally t;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, " "},
      {{12, 0, 0, 1200}, "的中  0％　１２戦"},
      {{12, 12, 1200, 1200}, "的中100％　回収 100％"},
      {{3, 1, 1000, 300}, "的中 33％　回収 333％"},
      {{8, 1, 100, 800}, "的中 13％　回収  13％"},  // 12.5 % up
      {{1, 1, 2000000, 100}, "的中100％　回収9999％"},
      {{1, 1, 500, 0}, "的中100％　回収   0％"},  // no stake: no division
  };
  for (const Case& c : cases) EXPECT_EQ(StudyCellText(c.t), J(c.text)) << c.text;
}

TEST(StudyPayouts, OnlyWholeRecordsOfTheDayEachRaceOnce) {
  auto rec = [](const std::string& key, const char* kind) {
    std::string r(layout::HR.kLength, ' ');
    Write(r, layout::HR.recordKind, "HR");
    Write(r, layout::HR.dataKind, kind);
    Write(r, layout::HR.raceKey, key);
    return r;
  };
  const std::string first = rec("2023122406050801", "2"), again = rec("2023122406050801", "1");
  const std::string bytes = first + again + rec("2023122406050802", "0") + rec("2023122306050803", "2") +
                            rec("2023122409050801", "2") + rec("2023122406050804", "2").substr(0, 300);
  const std::vector<std::string> kept = DayPayoutRecords(bytes, kDate);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], first);
  EXPECT_EQ(std::string(Read(kept[1], layout::HR.raceKey)), "2023122409050801");
}

}  // namespace
}  // namespace zk
