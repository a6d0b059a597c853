/*
 * Checks the projected card built from TK special-registration records and the expected-runners
 * file that stores each race's chosen runners. The file holds one 18-line block per record in
 * record order, deleted and non-JRA records included, so a race's lines sit at 18 times its
 * record's position. Without the file, nominees are ranked by RankNominee and OrderByRank, shown
 * and saved. ExpectedRunnerChoice edits the expected and reserve lists and writes them back with
 * Decide, which rewrites only its own race's block; when DataSourceMode is 4, the file is never
 * created and the choice stays in memory.
 */
#include "card/expected_runners.h"

#include <gtest/gtest.h>

#include "card/day_loader.h"
#include "card/race_opening.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/text_helpers.h"
#include "race_day_fixture.h"

namespace zk::test {
namespace {

constexpr std::string_view kWeekend = "20240608";

// Gives a ten-character id from the race and nominee numbers; race 11, nominee 2 gives 2021111002.
std::string NomineeId(int race, int k) { return "20211" + Two(race) + "0" + Two(k); }
std::string NomineeName(int race, int k) { return J("トウロク") + Two(race) + Two(k); }
// The 36-byte name field as the record holds it.
std::string NameField(int race, int k) {
  std::string field = NomineeName(race, k);
  while (field.size() < kExpectedNameLength) field += J("　");
  return field;
}

class ExpectedRunnersTest : public RaceDayTest {
 protected:
  // A special registration at `course`, race `number`, with `nominees` nominees.
  static std::string Registration(std::string_view course, int number, int nominees, char kind = '1',
                                  std::string_view raceKind = "13") {
    std::string r = ServiceRecord("TK", kind,
                                  {{TK.raceKey, Key(kWeekend, course, number)},
                                   {TK.raceKind, raceKind},
                                   {TK.distance, "2000"},
                                   {TK.track, "11"},
                                   {TK.nomineeCount, "0" + Two(nominees)}});
    // Nominee entries are indexed from 0 while k runs from 1, so nominee k fills entry k - 1.
    for (int k = 1; k <= nominees; ++k) {
      SetField(r, TK.nominees.At(static_cast<std::size_t>(k - 1), TKNomineeEntry.horseId), NomineeId(number, k));
      SetField(r, TK.nominees.At(static_cast<std::size_t>(k - 1), TKNomineeEntry.horseName), NomineeName(number, k));
    }
    return r;
  }
  // The expected-runners file from blocks of names (each block padded to 18 lines).
  static void WriteExpected(const std::vector<std::vector<std::string>>& blocks) {
    TextFile f;
    f.Create(ExpectedRunnersFile());
    for (const auto& block : blocks) {
      // Short blocks are padded with EmptyExpectedLine, and entries past the eighteenth are never
      // written.
      for (std::size_t i = 0; i < 18; ++i) f.WriteLine(i < block.size() ? block[i] : EmptyExpectedLine());
    }
    f.Close();
  }
  static std::vector<std::string> ExpectedFileLines() {
    std::vector<std::string> lines;
    TextFile f;
    // A missing file yields no lines, which tests use to see that nothing was written.
    if (!f.OpenRead(ExpectedRunnersFile())) return lines;
    for (std::string l; f.ReadLine(l);) lines.push_back(l);
    return lines;
  }
  // The racecourse slot of a course code on the loaded day.
  static int CourseSlot(std::string_view code) {
    for (int c = 1; c <= Card.DayCourseCount; ++c) {
      if (Card.CourseCodes[c] == code) return c;
    }
    return 0;
  }
  static std::vector<std::string> RunnerNames() {
    std::vector<std::string> names;
    for (int row = 1; row <= Card.RunnerCount; ++row) names.push_back(TrimName(Card.RunnerNames[row]));
    return names;
  }
  // A weekend with a deleted and a non-JRA record between two JRA races.
  void AddWeekend() {
    // Record order sets the blocks: 05 race 11 is block 0, the deleted 05 race 10 is block 1, the
    // 30 race is block 2 and 08 race 11 is block 3.
    AddRecord(Registration("05", 11, 3));
    AddRecord(Registration("05", 10, 2, '0'));
    AddRecord(Registration("30", 11, 2));
    AddRecord(Registration("08", 11, 3));
  }
  bool OpenProjected(std::string_view course) {
    Card.ChosenRaceDay = kWeekend;
    Card.CardKind = 3;
    Card.SelectedCourse = 1;
    Card.SelectedRace = 0;
    // OpenRaceDay(0) loads the weekend with the fields just set; the race itself is then opened by
    // course slot, since each course has a single race slot.
    if (!OpenRaceDay(0)) return false;
    SelectRace(CourseSlot(course), 1);
    return true;
  }
};

TEST_F(ExpectedRunnersTest, EachRaceTakesTheBlockOfItsOwnRecordInTheFile) {
  AddWeekend();
  WriteExpected({{NameField(11, 2), NameField(11, 1)},
                 {NameField(10, 1)},
                 {NameField(11, 2)},
                 {NameField(11, 3), NameField(11, 1)}});
  ASSERT_TRUE(OpenProjected("05"));
  // The deleted record and the 30 record do not become racecourses, yet their blocks still take up
  // file lines.
  EXPECT_EQ(Card.DayCourseCount, 2);
  // Names come in the order of the race's own block, nominee 2 before nominee 1, not in nominee
  // order.
  EXPECT_EQ(RunnerNames(), (std::vector<std::string>{NomineeName(11, 2), NomineeName(11, 1)}));
  SelectRace(CourseSlot("08"), 1);
  EXPECT_EQ(Card.RaceCourseCode, "08");
  EXPECT_EQ(RunnerNames(), (std::vector<std::string>{NomineeName(11, 3), NomineeName(11, 1)}));
  EXPECT_EQ(Card.CardNotFinal[0], 1);
}

TEST_F(ExpectedRunnersTest, ChoiceIsWrittenIntoItsOwnRaceBlockOnly) {
  AddWeekend();
  const std::vector<std::vector<std::string>> blocks = {{NameField(11, 2), NameField(11, 1)},
                                                        {NameField(10, 1)},
                                                        {NameField(11, 2)},
                                                        {NameField(11, 3), NameField(11, 1)}};
  WriteExpected(blocks);
  ASSERT_TRUE(OpenProjected("08"));
  const std::vector<std::string> before = ExpectedFileLines();
  // Four records times 18 lines give 72 lines.
  ASSERT_EQ(before.size(), 72u);
  {
    // 決定 without a change rewrites the same lines.
    ExpectedRunnerChoice unchanged;
    ASSERT_TRUE(unchanged.Decide());
    EXPECT_EQ(ExpectedFileLines(), before);
  }
  ExpectedRunnerChoice choice;
  // Nominees 3 and 1 are expected, so only nominee 2 is left in reserve.
  ASSERT_EQ(choice.Reserve(), (std::vector<int>{2}));
  choice.ClickReserve(1);
  choice.ClickReserve(1);  // the selected horse again: it moves
  // The first click selects reserve row 1, and the second click on the selected row moves that
  // horse to the end of the expected list.
  EXPECT_EQ(choice.Expected(), (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(choice.Reserve().empty());
  EXPECT_EQ(choice.ReserveSelection(), 0);
  ASSERT_TRUE(choice.Decide());
  std::vector<std::string> after = ExpectedFileLines();
  ASSERT_EQ(after.size(), 72u);
  EXPECT_EQ(after[54 + 2], NameField(11, 2));
  after[54 + 2] = EmptyExpectedLine();
  // Putting that line back to empty restores the earlier file, so every other line was left
  // unchanged.
  EXPECT_EQ(after, before);  // every other race's lines stay
  SelectRace(CourseSlot("08"), 1);
  EXPECT_EQ(RunnerNames(), (std::vector<std::string>{NomineeName(11, 3), NomineeName(11, 1), NomineeName(11, 2)}));
}

TEST_F(ExpectedRunnersTest, AnotherProgramsStoreKeepsTheChoiceInMemoryOnly) {
  AddWeekend();
  // With mode 4, the projected card neither reads nor writes TKSoutei.dat under TK.
  gSettings.DataSourceMode = 4;
  ASSERT_TRUE(OpenProjected("08"));
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "TK" / "TKSoutei.dat"));
  ExpectedRunnerChoice choice;
  choice.SelectExpected(1);
  // Removing expected nominee 1 leaves two, and after Decide the reopened race shows two runners.
  choice.RemoveSelected();
  ASSERT_TRUE(choice.Decide());
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "TK" / "TKSoutei.dat"));
  SelectRace(CourseSlot("08"), 1);
  EXPECT_EQ(Card.RunnerCount, 2);
}

TEST_F(ExpectedRunnersTest, WithoutTheFileTheListIsRankedAndSavedWithABlockPerRecord) {
  AddWeekend();
  // Nominee 3 of the 京都 race has the highest earnings, nominee 1 none: no horse record ranks first.
  AddRecord(Horse(NomineeId(11, 2), NomineeName(11, 2), "000000500"));
  AddRecord(Horse(NomineeId(11, 3), NomineeName(11, 3), "000002000"));
  ASSERT_TRUE(OpenProjected("08"));
  // Nominee 1 has no horse record, which ranks it first; nominees 3 (2000) and 2 (500) follow by
  // earnings.
  EXPECT_EQ(RunnerNames(), (std::vector<std::string>{NomineeName(11, 1), NomineeName(11, 3), NomineeName(11, 2)}));
  const std::vector<std::string> lines = ExpectedFileLines();
  ASSERT_EQ(lines.size(), 72u);
  // With no file, the ranked order is saved in block 3 and the unused fourth line holds an empty
  // line.
  EXPECT_EQ(lines[54], NameField(11, 1));
  EXPECT_EQ(lines[57], EmptyExpectedLine());
}

// A horse whose newest run with a placing was `placing` by `margin` tenths.
void AddRun(std::string_view id, std::string_view name, int race, int placing, int margin, char kind = '7',
            std::string_view raceKind = "13") {
  const std::string key = Key("20240518", "05", race);
  AddRecord(ServiceRecord("RA", '7',
                          {{RA.raceKey, key},
                           {RA.raceKind, raceKind},
                           {RA.track, "11"},
                           {RA.youngestCondition, "005"},
                           {RA.prizes, "00050000"}}));
  // The run's SE record carries the placing as two digits and the margin after "00", so a margin
  // above 9 would widen the field.
  AddRecord(ServiceRecord("SE", kind,
                          {{SE.raceKey, key},
                           {SE.horseNumber, "01"},
                           {SE.horseId, id},
                           {SE.horseName, name},
                           {SE.place, Two(placing)},
                           {SE.prize, "00050000"},
                           {SE.timeDifferenceDigits, "00" + std::to_string(margin)}}));
  // AddHorseRun links the run to the horse's record, and RankNominee finds the run through that
  // link.
  AddHorseRun(id, key, "01");
}

TEST_F(ExpectedRunnersTest, RankingByEarningsThenPlacingThenMargin) {
  struct Nominee {
    const char* id;
    const char* earnings;  // nullptr: no horse record
    int placing;           // 0: no run
    int margin;
  };
  const Nominee nominees[] = {
      {"2021100001", "000001000", 2, 3}, {"2021100002", "000001000", 1, 5}, {"2021100003", "000001000", 1, 1},
      {"2021100004", nullptr, 0, 0},     {"2021100005", "000002000", 0, 0}, {"2021100006", "000001000", 3, 0},
  };
  std::vector<NomineeRank> ranks;
  int race = 1;
  for (const Nominee& n : nominees) {
    const std::string name = J("ウマ") + std::string(n.id).substr(9);
    if (n.earnings) AddRecord(Horse(n.id, name, n.earnings));
    if (n.placing > 0) AddRun(n.id, name, race++, n.placing, n.margin);
    // The first braced member is false here; the next test shows that true leaves a flat run with
    // nothing counted.
    ranks.push_back(RankNominee(n.id, name, {false, J("　　　")}, false));
  }
  EXPECT_EQ(ranks[3].key, 9999999);
  EXPECT_EQ(ranks[4].placing, 99);
  // A winner's margin is stored negated, while a placed horse keeps its margin.
  EXPECT_EQ(ranks[1].margin, -5);
  EXPECT_EQ(ranks[0].margin, 3);
  // The order is earnings first, with no horse record (9999999) at the top, then 2000; among the
  // 1000s, placing comes next and then margin ascending. That gives index 1 (1st, -5), index 2
  // (1st, -1), index 0 (2nd) and index 5 (3rd).
  EXPECT_EQ(OrderByRank(ranks), (std::vector<int>{3, 4, 1, 2, 0, 5}));
}

TEST_F(ExpectedRunnersTest, AQuickResultAddsItsEarningsOnlyForTheSameKindOfRace) {
  const std::string id = "2021100001";
  AddRecord(Horse(id, J("ウマ"), "000001000"));
  AddRun(id, J("ウマ"), 1, 1, 2, '5');
  // A quick-result record ('5') of the same race kind adds its prize to the 1000 from the horse
  // record.
  EXPECT_GT(RankNominee(id, J("ウマ"), {false, J("　　　")}, false).key, 1000);
  EXPECT_EQ(RankNominee(id, J("ウマ"), {true, J("　　　")}, false).key, 0);                   // jump earnings, flat run
  EXPECT_EQ(RankNominee("20211000x1", J("ウマ"), {false, J("　　　")}, false).key, 9999999);  // no file named
}

TEST(ExpectedRunnerNames, VuSortsAmongU) {
  const std::vector<std::string> names = {J("ンジャメナ"), J("ヴィクトリー"), J("ウインド"), J("ウオッカ"), J("アイ")};
  // The indices run アイ, ウインド, ウオッカ, ヴィクトリー, ンジャメナ: ヴ sorts among the ウ names, after both of them.
  EXPECT_EQ(OrderByName(names), (std::vector<int>{4, 2, 3, 1, 0}));
}

class ExpectedRunnerChoiceTest : public ExpectedRunnersTest {
 protected:
  // 25 nominees, nominee k with earnings 10 × k; the card shows nominees 1 and 2.
  void SetUp() override {
    ExpectedRunnersTest::SetUp();
    Card.EntryCount = 25;
    for (int k = 1; k <= 25; ++k) {
      Card.NomineeHorseIds[k] = NomineeId(11, k);
      Card.NomineeNames[k] = NameField(11, k);
      AddRecord(Horse(NomineeId(11, k), NomineeName(11, k), "0000000" + Two(k)));
    }
    Card.RunnerCount = 2;
    // Rows 1 and 2 point at nominees 1 and 2, which start out as the expected list.
    Card.RunnerEntryIndex[1] = 1;
    Card.RunnerEntryIndex[2] = 2;
  }
};

TEST_F(ExpectedRunnerChoiceTest, TopByPrizeTakesEighteenAndLeavesTheRestInReserveOrder) {
  ExpectedRunnerChoice choice;
  EXPECT_EQ(choice.ByPrize().front(), 25);
  // The reserve holds the 23 nominees that are not expected.
  EXPECT_EQ(choice.Reserve().size(), 23u);
  choice.TakeTopByPrize();
  ASSERT_EQ(choice.Expected().size(), 18u);
  EXPECT_EQ(choice.Expected().front(), 25);
  EXPECT_EQ(choice.Expected().back(), 8);
  // The top 18 by earnings, 25 down to 8, replace nominees 1 and 2, and the remaining seven go to
  // reserve in earnings order.
  EXPECT_EQ(choice.Reserve(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
  // A nineteenth: a message, nothing moves.
  choice.SelectReserve(1);
  // Adding a nineteenth horse is refused with the 18-horse message.
  EXPECT_FALSE(choice.AddSelected());
  EXPECT_EQ(dialogs_.shown().back().lines.at(0), J("想定出走馬には、１８頭まで登録できます。"));
  EXPECT_EQ(choice.Expected().size(), 18u);
  choice.Clear();
  EXPECT_TRUE(choice.Expected().empty());
  EXPECT_EQ(choice.Reserve().size(), 25u);
  // Decide with an empty expected list is refused, since it needs at least two.
  EXPECT_FALSE(choice.Decide());
  EXPECT_EQ(dialogs_.shown().back().lines.at(0), J("想定出走馬に２頭以上登録してください。"));
}

TEST_F(ExpectedRunnerChoiceTest, AddingGoesToTheEndOrToItsRankingPlace) {
  ExpectedRunnerChoice choice;
  // The reserve is in earnings order, 25, 24 and so on down to 3, so row 1 is nominee 25.
  choice.SelectReserve(1);  // nominee 25
  ASSERT_TRUE(choice.AddSelected());
  EXPECT_EQ(choice.Expected(), (std::vector<int>{1, 2, 25}));
  // The selection stays on row 1, which now holds the next reserve horse.
  EXPECT_EQ(choice.ReserveSelection(), 1);  // now nominee 24
  choice.PressExpectedSortBox(1);
  // Box 1 sorts the expected list by earnings.
  EXPECT_EQ(choice.Expected(), (std::vector<int>{25, 2, 1}));
  choice.SelectReserve(3);  // nominee 22
  choice.AddSelected();
  // While that sort is on, an added horse goes to its ranking place instead of the end.
  EXPECT_EQ(choice.Expected(), (std::vector<int>{25, 22, 2, 1}));
  // ↑ and ↓ leave the sorted order.
  choice.SelectExpected(3);
  choice.MoveUp();
  EXPECT_EQ(choice.ExpectedSortMode(), 0);
  EXPECT_EQ(choice.Expected(), (std::vector<int>{25, 2, 22, 1}));
  // The selection follows the moved horse, from row 3 to row 2.
  EXPECT_EQ(choice.ExpectedSelection(), 2);
  choice.MoveDown();
  choice.MoveDown();
  // Two moves down take nominee 2 from row 2 to row 4.
  EXPECT_EQ(choice.Expected(), (std::vector<int>{25, 22, 1, 2}));
  // Name order of the reserve list; the box pressed twice returns to free order.
  choice.SetReserveSortMode(2);
  // In name order the reserve starts with nominee 3, the lowest number left, since the names
  // differ only in their numbers.
  EXPECT_EQ(choice.Reserve().front(), 3);
  choice.PressExpectedSortBox(2);
  // Box 2 sorts the expected list by name, and pressing it again turns the sort off.
  EXPECT_EQ(choice.Expected(), (std::vector<int>{1, 2, 22, 25}));
  choice.PressExpectedSortBox(2);
  EXPECT_EQ(choice.ExpectedSortMode(), 0);
  // Clicking the selected expected runner moves it back.
  choice.ClickExpected(4);
  // The first click selects row 4 (nominee 25), and the second click moves it back to reserve.
  choice.ClickExpected(4);
  EXPECT_EQ(choice.Expected(), (std::vector<int>{1, 2, 22}));
}

TEST_F(ExpectedRunnerChoiceTest, MovingTheLastReserveHorseLeavesNoSelection) {
  ExpectedRunnerChoice choice;
  choice.SelectReserve(23);
  ASSERT_TRUE(choice.AddSelected());
  // Once the only reserve horse has moved, no reserve row is selected and a further add fails.
  EXPECT_EQ(choice.ReserveSelection(), 0);
  EXPECT_FALSE(choice.AddSelected());
  EXPECT_EQ(choice.Expected().size(), 3u);
}

}  // namespace
}  // namespace zk::test
