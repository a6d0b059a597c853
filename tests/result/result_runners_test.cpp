// The result grid's runner rows: the columns of each kind of runner, the row order, the marks
// from the day's index cache, and what the result carries into the open card.

#include "result/result_runners.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/text/cp932.h"
#include "predict/index_cache.h"
#include "predict/prediction.h"
#include "result/result_display.h"
#include "result/result_fixture.h"

namespace zk::test {
namespace {

std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

TEST(ResultColumns, SingleFieldTexts) {
  struct Case {
    std::string (*format)(std::string_view);
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {ResultGridOddsText, "0123", "12.3"},  {ResultGridOddsText, "0023", " 2.3"},
      {ResultGridOddsText, "1235", " 124"},  {ResultGridOddsText, "9999", "999-"},
      {ResultGridOddsText, "    ", " 0.0"},  {ResultGridOddsText, "0**0", "    "},
      {ResultPopularityText, "05", "５"},    {ResultPopularityText, "12", "12"},
      {ResultPopularityText, "00", ""},      {ResultPopularityText, "**", "--"},
      {ResultBodyWeightText, "480+012", "480(+12)"}, {ResultBodyWeightText, "480-004", "480(－4)"},
      {ResultBodyWeightText, "480 000", "480(±0)"},  {ResultBodyWeightText, "480    ", "480(---)"},
      {ResultBodyWeightText, "480+104", "480(+99)"},
      {ResultMarginText, "D  ", " 同着"},   {ResultMarginText, "A  ", "  頭"},
      {ResultMarginText, "112", "１1/2"},   {ResultMarginText, " 34", "　3/4"},
      {ResultMarginText, "T  ", " 大差"},   {ResultMarginText, "3  ", "  ３"},
      {ResultCornersText, "01020304", " 1- 2- 3- 4"}, {ResultCornersText, "00001210", "  -  -12-10"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(c.format(c.in)), c.out) << c.in;
  EXPECT_EQ(ResultTimeDifferenceText(3), " 0.3");
  EXPECT_EQ(ResultTimeDifferenceText(-12), "-1.2");
  EXPECT_EQ(ResultTimeDifferenceText(250), " 9.9");
  EXPECT_EQ(ResultPrizeText(123456, 10000), "  1334");
  EXPECT_EQ(ResultPrizeText(0, 0), " ");
}

class ResultRows : public ResultStore {
 protected:
  static constexpr const char* kKey = "2024051205021011";
  // Places 1, 2, 2 (a dead heat), a disqualified runner, a scratch and a runner that did not
  // finish; a seventh slot without a record.
  void SetUp() override {
    ResultStore::SetUp();
    std::string ra = Race(kKey, 1600, "17", "120115118121122120115119", '7', "07");
    testing::SetField(ra, RA.cornerNumber.At(0), "3");
    testing::SetField(ra, RA.passingOrder.At(0), "1,2,3-6=4");
    testing::AddRecord(ra);
    std::string second = Runner(kKey, 2, 2, "1346", "ビービー");
    testing::SetField(second, SE.margin, "D  ");
    std::string third = Runner(kKey, 3, 2, "1346", "シーシー");
    testing::SetField(third, SE.margin, "D  ");
    std::string disqualified = Runner(kKey, 4, 0, "1350", "ディーディー");
    testing::SetField(disqualified, SE.abnormality, "5");
    std::string scratched = Runner(kKey, 5, 0, "0000", "イーイー");
    testing::SetField(scratched, SE.abnormality, "1");
    testing::SetField(scratched, SE.last3f, "000");
    std::string stopped = Runner(kKey, 6, 0, "0000", "エフエフ");
    testing::SetField(stopped, SE.abnormality, "4");
    for (const std::string& se : {Runner(kKey, 1, 1, "1345", "エーエー"), second, third, disqualified, scratched, stopped}) {
      testing::AddRecord(se);
    }
  }
  static std::string Cell(int row, int col) { return U(Result.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]); }
};

TEST_F(ResultRows, EachKindOfRunnerAndTheRowOrder) {
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  EXPECT_EQ((std::vector<int>(Result.RowOrder.begin() + 1, Result.RowOrder.end())),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  const char* finish[] = {"", "１着", "２着", "２着", "失格", "取消", "中止", ""};
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(Cell(row, 0), finish[row]) << row;
  // The winner: marked (no name asked for), its time, no difference.
  EXPECT_EQ(Cell(1, 1), "１");
  EXPECT_EQ(Cell(1, 2), "＞エーエー　　　　　（牡４）");
  EXPECT_EQ(Cell(1, 3), " 1.34.5");
  EXPECT_EQ(Cell(1, 4), "");
  EXPECT_EQ(Cell(1, 8), "５７");
  EXPECT_EQ(Cell(1, 11), " 12.3");
  // The dead heat.
  EXPECT_EQ(Cell(2, 4), " 0.1");
  EXPECT_EQ(Cell(2, 5), " 同着");
  EXPECT_EQ(Cell(3, 5), " 同着");
  EXPECT_EQ(Cell(2, 2).substr(0, 3), "　");
  // The scratch: no time, no last furlongs.
  EXPECT_EQ(Cell(5, 3), "");
  EXPECT_EQ(Cell(5, 6), "");
  // The slot without a record and the rows below the runners.
  EXPECT_EQ(Cell(7, 0), "");
  EXPECT_EQ(Cell(7, 2), "　　　　　　　　　　（　？）");
  EXPECT_EQ(Cell(9, 2), " ");
  // The runners' pace from corner 3: first half plus the gap before them, against the second
  // half and their own last furlongs.
  EXPECT_EQ(Cell(1, 15), " 遅Ｍ");
  EXPECT_EQ(Cell(5, 15), " ----");
  // Without an index cache the marks column is blank.
  EXPECT_EQ(Cell(1, 17), "  　");
}

TEST_F(ResultRows, TiesAndUnplacedRunnersKeepHorseNumberOrder) {
  Result.Reset();
  Result.DataKind = "7";
  Result.Runners.assign(6, ResultRunner{});
  const int finish[] = {0, 4, 2, 0, 1, 2};
  for (int k = 1; k <= 5; ++k) Result.Runners[static_cast<std::size_t>(k)].finish = finish[k];
  OrderResultRows();
  EXPECT_EQ((std::vector<int>(Result.RowOrder.begin() + 1, Result.RowOrder.end())), (std::vector<int>{4, 2, 5, 1, 3}));
  // At the first list without numbers: by name, "ヴ" after "ウ".
  Result.DataKind = "1";
  Result.NumbersUnassigned = true;
  const char* names[] = {"", "ヴィクトリー", "ウインド", "アイ", "ウオッカ", "カイ"};
  for (int k = 1; k <= 5; ++k) Result.Runners[static_cast<std::size_t>(k)].name = J(names[k]);
  OrderResultRows();
  EXPECT_EQ((std::vector<int>(Result.RowOrder.begin() + 1, Result.RowOrder.end())), (std::vector<int>{3, 2, 4, 1, 5}));
}

TEST_F(ResultRows, MarksComeFromTheDayCacheAndTheCardKeepsItsRace) {
  // The card shows another race with its own prediction.
  Card.CardLoaded = 1;
  Card.RaceKey = "2024051205021001";
  Card.RaceNumber = 1;
  Card.ProgramMarks[1] = J("◎");
  Card.RunnerCount = 8;
  const CardState before = Card;

  // The day's cache holds the result race's prediction and a user mark.
  EngineCard card;
  card.date = "20240512";
  card.courseCode = "05";
  card.raceNumber = 11;
  card.going = J("良");
  card.runnerCount = 7;
  Prediction p;
  p.ranked = {3, 1, 2};
  p.markedCount = 3;
  p.boundary = 3;
  PlaceMarks(p);
  const std::array<Prediction, 4> perGoing{p, p, p, p};
  IndexCacheSave save;
  save.perGoing = &perGoing;
  save.userMarks[0] = J("▲");
  SaveIndexCache(card, save);
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  EXPECT_EQ(Cell(1, 17), " ○▲");  // horse 1: the program's ○, the user's ▲
  EXPECT_EQ(Cell(3, 17), " ◎　");  // horse 3
  EXPECT_EQ(Card.RaceKey, before.RaceKey);
  EXPECT_EQ(Card.ProgramMarks, before.ProgramMarks);
  EXPECT_EQ(Card.RunnerCount, before.RunnerCount);

  // A cache that cannot be read gives no marks and leaves the card as it was.
  const std::string path = IndexCacheFile("20240512", "05");
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  EXPECT_EQ(Cell(1, 17), "  　");
  EXPECT_EQ(Card.RaceKey, before.RaceKey);
  EXPECT_EQ(Card.ProgramMarks, before.ProgramMarks);
}

TEST_F(ResultRows, ScratchesAndJockeyChangesReachTheOpenCard) {
  Card.CardLoaded = 1;
  Card.RaceKey = kKey;
  Card.RunnerCount = 7;
  for (int n = 1; n <= 7; ++n) {
    Card.RunnerJockeyCodes[static_cast<std::size_t>(n)] = "010" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    Card.RunnerJockeyNames[static_cast<std::size_t>(n)] = J("騎手");
  }
  Card.RunnerJockeyCodes[2] = "09999";  // the result names another jockey
  ASSERT_TRUE(DisplayRaceResult(kKey, "", "", 0, ""));
  const ResultCardFeedback f = ApplyResultToCard();
  EXPECT_TRUE(f.scratches);
  EXPECT_TRUE(f.jockeyChanges);
  EXPECT_EQ(Card.ScratchCode[5], 1);
  EXPECT_EQ(Card.ScratchCode[4], 0);  // disqualified is no scratch
  EXPECT_EQ(Card.RunnerJockeyCodes[2], "01002");
  EXPECT_EQ(Card.JockeyChanged[2], 1);
  // Slot 7 has no runner record: its jockey and name on the card stay.
  EXPECT_EQ(Card.RunnerJockeyCodes[7], "01007");
  EXPECT_EQ(Card.JockeyChanged[7], 0);
  EXPECT_EQ(U(Card.RunnerJockeyNames[7]), "騎手");
  EXPECT_EQ(dialogs_.shown().size(), 2u);
  // Shown again, nothing is new.
  EXPECT_FALSE(ApplyResultToCard().scratches);
}

// The race's records lie among other races' records of the day, one deleted and one number
// given twice: after the draw each slot takes the first live record of its number, wherever it
// lies; before it the slots take the live records in file order. A slot left over stays empty.
TEST_F(ResultRows, SlotsTakeTheFirstLiveRecordsWhereverTheyLie) {
  struct Case {
    const char* key;
    char kind;
    const char* slots[3];
  } cases[] = {
      {"2024051205021012", '7', {"イチバン", "ニバン", ""}},
      {"2024051205021013", '1', {"ニバン", "イチバン", "ニセモノ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string key = c.key;
    testing::AddRecord(Race(key, 1600, "17", "", c.kind, "03"));
    std::string deleted = Runner(key, 1, 1, "1345", "ケサレタ");
    testing::SetField(deleted, layout::Head.dataKind, "0");
    const std::string other = "2024051205021001";
    for (const std::string& se : {Runner(other, 1, 1, "1345", "ベツ"), deleted, Runner(key, 2, 2, "1346", "ニバン"),
                                  Runner(other, 2, 2, "1346", "ベツベツ"), Runner(key, 1, 1, "1345", "イチバン"),
                                  Runner(key, 2, 3, "1347", "ニセモノ")}) {
      testing::AddRecord(se);
    }
    ASSERT_TRUE(DisplayRaceResult(key, "", "", 0, ""));
    ASSERT_EQ(Result.Runners.size(), 4u);
    for (std::size_t k = 1; k <= 3; ++k) {
      const ResultRunner& r = Result.Runners[k];
      EXPECT_EQ(r.present, *c.slots[k - 1] != '\0') << k;
      if (r.present) {
        EXPECT_EQ(U(r.name).substr(0, std::string(c.slots[k - 1]).size()), c.slots[k - 1]) << k;
      }
    }
  }
}

TEST_F(ResultRows, MoreRunnersThanSlotsAtTheFirstList) {
  const std::string key = "2024051205021012";
  testing::AddRecord(Race(key, 1600, "17", "", '1', "22"));
  for (int k = 1; k <= 22; ++k) {
    std::string se = Runner(key, 0, 0, "0000", "ナマエ");
    testing::SetField(se, SE.horseNumber, "00");
    testing::AddRecord(se);
  }
  ASSERT_TRUE(DisplayRaceResult(key, "", "", 0, ""));
  EXPECT_EQ(Result.RunnerCount, 22);
  EXPECT_EQ(Result.Runners.size(), 23u);
  EXPECT_TRUE(Result.NumbersUnassigned);
  EXPECT_EQ(Result.Grid.size(), 24u);
  EXPECT_EQ(Cell(22, 1), "　");
  EXPECT_EQ(Cell(22, 17), " ");  // no marks for more than 18 runners
}

}  // namespace
}  // namespace zk::test
