/*
 * Checks how OpenDay loads a race day into the global Card through the RaceDayTest fixture, which
 * writes race, runner and horse records with AddDay, AddRecord and Horse before each load. A
 * loaded day is held as racecourse slots in display order and as race slots numbered from 1 with
 * no gaps. Each slot keeps offsets into DayRunnerRecords, so later race and racecourse steps read
 * only memory, as the stepping test proves by deleting the files. The tests also cover mapping
 * race numbers to slots, race box titles, the rewrite of a year's race-day list, the messages and
 * card reset when a day cannot open, and opening the result window's race. Tests that loop over
 * several days call Fresh first, so no earlier case's records remain.
 */
#include "card/day_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "card/detail_windows.h"
#include "card/race_opening.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "race_day_fixture.h"

namespace zk::test {
namespace {

constexpr std::string_view kDay = "20240601";

// The race number of the runner record at a slot's row.
int RunnerRaceNumber(int course, int race, int row) {
  // Indexed [course slot][race slot][row], all from 1; a negative entry means the row has no
  // runner record, and the value is otherwise a byte offset into DayRunnerRecords.
  const int at = Card.DayRunnerOffsets[course][race][row];
  if (at < 0) return -1;
  // Reads the SE race-number field of the record starting at that offset; std::stoi throws if the
  // field is not numeric.
  return std::stoi(
      std::string(Read(std::string_view(Card.DayRunnerRecords).substr(static_cast<std::size_t>(at)), SE.raceNumber)));
}

TEST_F(RaceDayTest, AMissingRaceLeavesTheOtherSlotsWithTheirOwnRunners) {
  // Race 5 is absent, so the eleven races fill slots 1 to 11 with no gap left for it.
  AddDay(kDay, "05", {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_TRUE(OpenDay(kDay));
  EXPECT_EQ(Card.DayCourseCount, 1);
  ASSERT_EQ(Card.CourseRaceCounts[1], 11);
  for (int slot = 1; slot <= 11; ++slot) {
    // Slots before the gap keep their own number, and later ones are shifted by one: slot 5 holds
    // race 6, and slot 11 holds race 12.
    const int number = slot < 5 ? slot : slot + 1;
    EXPECT_EQ(RaceNumberOfSlot(1, slot), number);
    // Every row of every slot must point at a record of that slot's race, which shows that the
    // missing race did not shift runners into a neighbouring slot.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(RunnerRaceNumber(1, slot, row), number) << "slot " << slot;
  }
  // Race numbers are looked up among the slots; a number the day lacks has no slot.
  EXPECT_EQ(RaceSlotOfNumber(1, 6), 5);
  // Lookups fail with 0: race 5 is missing from the day, race 16 is beyond it, and racecourse 2
  // does not exist on this one-course day.
  EXPECT_EQ(RaceSlotOfNumber(1, 5), 0);
  EXPECT_EQ(RaceSlotOfNumber(1, 16), 0);
  EXPECT_EQ(RaceSlotOfNumber(2, 1), 0);
  EXPECT_EQ(Card.CardLoaded, 1);
}

TEST_F(RaceDayTest, AnIncompleteRaceEmptiesOnlyItsOwnSlot) {
  AddDay(kDay, "05", {1, 2});
  // The race record registers three runners, but only two runner records follow, so this race is
  // incomplete.
  AddRecord(RaceRecord(kDay, "05", 3, 3));  // three registered, two runner records
  AddRecord(RunnerRecord(kDay, "05", 3, 1));
  AddRecord(RunnerRecord(kDay, "05", 3, 2));
  AddDay(kDay, "05", {4, 5});
  // The second argument asks for race number 4; with races 1 to 5 in slots 1 to 5, slot 4 is
  // selected.
  ASSERT_TRUE(OpenDay(kDay, 4));
  EXPECT_EQ(Card.SelectedRace, 4);
  // AddDay without a count gives three runners per race, so the selected race shows three.
  EXPECT_EQ(Card.RunnerCount, 3);
  for (int slot : {1, 2, 4, 5}) EXPECT_EQ(RunnerRaceNumber(1, slot, 3), RaceNumberOfSlot(1, slot));
  // Even row 1, whose record exists, is -1: the whole slot is emptied, not just the missing row.
  EXPECT_EQ(Card.DayRunnerOffsets[1][3][1], -1);
  // Opening it shows an empty card.
  SelectRace(1, 3);
  EXPECT_EQ(Card.CurrentRaceIndex, 3);
  EXPECT_EQ(Card.RunnerCount, 0);
  // The card still counts as loaded even though the opened race has no runners.
  EXPECT_EQ(Card.CardLoaded, 1);
}

TEST_F(RaceDayTest, SelectedRaceNumberOpensItsSlot) {
  struct Case {
    std::vector<int> numbers;
    int asked;
    int slot;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 11, 11},
      {{5, 6, 7, 8, 9, 10, 11, 12}, 11, 7},
      {{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}, 11, 10},
  };
  for (const Case& c : cases) {
    Fresh();
    // The fourth argument gives each race two runners.
    AddDay(kDay, "05", c.numbers, 2);
    ASSERT_TRUE(OpenDay(kDay, c.asked));
    // The asked number maps to a slot by the day's own numbers: with races 5 to 12, race 11 is
    // slot 7, and with race 5 missing, race 11 is slot 10.
    EXPECT_EQ(Card.SelectedRace, c.slot);
    EXPECT_EQ(Card.RaceNumber, c.asked);
  }
}

TEST_F(RaceDayTest, KeyRaceIsTheOneOfTheFifteenOClockHour) {
  for (int n = 1; n <= 12; ++n) {
    // Races 1 to 9 get 1100 up to 1900, so race 5 (1500) also falls in the fifteen o'clock hour;
    // the expectation of race 10 (1540) pins which race is picked. Races 11 and 12 get 1610 and
    // 1650.
    const std::string time = n <= 9 ? "1" + std::to_string(n) + "00" : (n == 10 ? "1540" : n == 11 ? "1610" : "1650");
    AddRecord(RaceRecord(kDay, "05", n, 2, '7', time));
    for (int h = 1; h <= 2; ++h) AddRecord(RunnerRecord(kDay, "05", n, h));
  }
  ASSERT_TRUE(OpenDay(kDay));
  // CourseFirstRaceNumbers holds the key race number, and OpenDay with no race asked selects it.
  EXPECT_EQ(Card.CourseFirstRaceNumbers[1], 10);
  EXPECT_EQ(Card.SelectedRace, 10);
}

TEST_F(RaceDayTest, RacecoursesInDisplayOrderWithTheirLabels) {
  AddDay(kDay, "10", {1, 2}, 2);                      // 小倉
  std::string named = RaceRecord(kDay, "05", 11, 2);  // 東京
  SetField(named, RA.shortName3, J("安田記"));
  AddRecord(named);
  for (int h = 1; h <= 2; ++h) AddRecord(RunnerRecord(kDay, "05", 11, h));
  // Racecourse "30" is added but never becomes a slot, so only two racecourses load.
  AddDay(kDay, "30", {1}, 2);  // not JRA: left out
  ASSERT_TRUE(OpenDay(kDay));
  ASSERT_EQ(Card.DayCourseCount, 2);
  // "05" takes slot 1 although its records were added after those of "10".
  EXPECT_EQ(Card.CourseCodes[1], "05");
  EXPECT_EQ(Card.CourseCodes[2], "10");
  EXPECT_EQ(Card.CourseRaceCounts[2], 2);
  // A race with a short name is labelled with its number, a half-width R and the name.
  EXPECT_EQ(Card.DayRaceLabels[1][1], "11R" + J("安田記"));
  // A race without a short name gets a full-width number and R, a space and full-width blanks.
  EXPECT_EQ(Card.DayRaceLabels[2][2], J("２Ｒ 　　"));
}

// The race the result window shows opens on the card with its day: the racecourse found in the
// display order, a race number beyond the racecourse's races lowered to its last; only JRA races.
TEST_F(RaceDayTest, TheResultWindowsRaceOpensWithItsDay) {
  AddDay(kDay, "10", {1, 2}, 2);     // 小倉
  AddDay(kDay, "05", {1, 2, 3}, 2);  // 東京, first in display order
  struct Case {
    const char* key;
    bool opens;
    int course, race;
  };
  // The last two digits of each key are the race number. The second key asks race 5 of "10", which
  // has two races, so race 2 opens; "30" is refused.
  const Case cases[] = {
      {"2024060105030803", true, 1, 3},
      {"2024060110020605", true, 2, 2},
      {"2024060130010101", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // With depth 1, history entry 1 is the race the window shows.
    DetailWindows.ResultHistory[1].raceKey = c.key;
    WindowFlags.ResultHistoryDepth = 1;
    // The dialog count is taken first so that exactly one new message can be checked for the
    // refused key.
    const std::size_t shown = dialogs_.shown().size();
    ASSERT_EQ(OpenResultRaceDay(), c.opens);
    if (!c.opens) {
      ASSERT_EQ(dialogs_.shown().size(), shown + 1);
      EXPECT_EQ(dialogs_.shown().back().lines.at(0), J("中央競馬の成績のみ"));
      continue;
    }
    EXPECT_EQ(Card.ChosenRaceDay, kDay);
    EXPECT_EQ(Card.SelectedCourse, c.course);
    EXPECT_EQ(Card.RaceNumber, c.race);
  }
  // Both are global, so they are reset to keep this history out of later tests.
  DetailWindows.Reset();
  WindowFlags.Reset();
}

TEST_F(RaceDayTest, UndrawnRunnersInSyllabaryOrderWithVuAmongU) {
  // The '1' records and the "00" runner field give a card with undrawn runners, which are listed
  // by name rather than by number.
  AddRecord(RaceRecord(kDay, "05", 1, 3, '1'));
  AddRecord(RunnerRecord(kDay, "05", 1, 1, J("ワンダー"), '1', "00"));
  AddRecord(RunnerRecord(kDay, "05", 1, 2, J("ヴィクトリー"), '1', "00"));
  AddRecord(RunnerRecord(kDay, "05", 1, 3, J("エース"), '1', "00"));
  ASSERT_TRUE(OpenDay(kDay, 1));
  ASSERT_EQ(Card.RunnerCount, 3);
  // ヴ sorts among the ウ names, so ヴィクトリー comes before エース; ワンダー is last.
  EXPECT_EQ(TrimName(Card.RunnerNames[1]), J("ヴィクトリー"));
  EXPECT_EQ(TrimName(Card.RunnerNames[2]), J("エース"));
  EXPECT_EQ(TrimName(Card.RunnerNames[3]), J("ワンダー"));
  EXPECT_EQ(Card.CardNotFinal[0], 1);
  EXPECT_EQ(Card.CardNotFinal[1], 1);
}

TEST_F(RaceDayTest, ADeletedRaceRebuildsOnlyItsDaysLine) {
  AddDay(kDay, "05", {1, 2}, 2);
  // Race 3's record carries '0', so it counts as deleted and the day keeps two races.
  AddRecord(RaceRecord(kDay, "05", 3, 2, '0'));
  const std::string list = RaceDayListFile("2024");
  // The list holds one line per day, with the date, a weekday, a count and possibly racecourse
  // names; the middle line is the opened day's.
  const std::vector<std::string> before = {"20240602" + J("日") + "12" + J("東京"), std::string(kDay) + J("土") + "03",
                                           "20240526" + J("日") + "12"};
  {
    TextFile f;
    f.Create(list);
    for (const auto& l : before) f.WriteLine(l);
    f.Close();
  }
  ASSERT_TRUE(OpenDay(kDay));
  EXPECT_EQ(Card.CourseRaceCounts[1], 2);
  TextFile f;
  ASSERT_TRUE(f.OpenRead(list));
  std::vector<std::string> after;
  for (std::string l; f.ReadLine(l);) after.push_back(l);
  // Only the opened day's line changes, becoming the bare date; the lines before and after stay as
  // written and in order.
  EXPECT_EQ(after, (std::vector<std::string>{before[0], std::string(kDay), before[2]}));
}

TEST_F(RaceDayTest, DaysThatCannotOpenSayWhyAndResetTheCard) {
  struct Case {
    const char* what;
    bool raceRecords;
    bool runnerRecords;
    const char* firstLine;
  };
  const Case cases[] = {
      {"every race deleted", false, false, "選択なさった日の出馬表は、データが削除"},
      {"no runner records", true, false, "選択なさった日の出馬表は、競走馬データが不足して"},
  };
  for (const Case& c : cases) {
    Fresh();
    if (c.raceRecords)
      AddRecord(RaceRecord(kDay, "05", 1, 2));
    else
      AddRecord(RaceRecord(kDay, "05", 1, 2, '0'));
    // Without this runner record, the remaining race has no runners at all.
    if (c.runnerRecords) AddRecord(RunnerRecord(kDay, "05", 1, 1));
    const std::size_t shown = dialogs_.shown().size();
    EXPECT_FALSE(OpenDay(kDay)) << c.what;
    ASSERT_EQ(dialogs_.shown().size(), shown + 1) << c.what;
    // The first line of the message tells the two failures apart.
    EXPECT_EQ(dialogs_.shown().back().lines.at(0), J(c.firstLine)) << c.what;
    // A failed open leaves the card unloaded and CardKind at 0.
    EXPECT_EQ(Card.CardLoaded, 0);
    EXPECT_EQ(Card.CardKind, 0);
  }
}

TEST_F(RaceDayTest, StepsThroughTheDayWithoutReadingItsFilesAgain) {
  AddDay(kDay, "05", {1, 2, 3}, 2);
  for (int n = 1; n <= 3; ++n) {
    // Horse records give each runner the earnings field "000001000", which later reads back as
    // 1000.
    for (int h = 1; h <= 2; ++h) AddRecord(Horse(HorseId(n, h), J("テスト") + Two(n) + Two(h), "000001000"));
  }
  ASSERT_TRUE(OpenDay(kDay, 1));
  SelectNextRace();
  SelectNextRace();
  EXPECT_EQ(Card.SelectedRace, 3);
  // The day's race, runner and horse records are held: the files can go.
  for (const char* folder : {"RA", "SE", "UM"}) std::filesystem::remove_all(temp_.path() / "2024" / folder);
  std::filesystem::remove_all(temp_.path() / "2020" / "UM");
  SelectNextRace();
  // Stepping past the last race, slot 3, wraps to slot 1.
  EXPECT_EQ(Card.SelectedRace, 1);  // wraps
  EXPECT_EQ(Card.RaceNumber, 1);
  ASSERT_EQ(Card.RunnerCount, 2);
  EXPECT_EQ(Card.RunnerSexAge[2], J("　") + J("４"));
  // The horse record's earnings field is shown without its leading zeros.
  EXPECT_EQ(Card.RunnerClassEarnings[2], "1000");
  SelectPreviousRace();
  // Stepping back from race 1 wraps to race 3.
  EXPECT_EQ(Card.RaceNumber, 3);
  EXPECT_EQ(Card.RunnerSexAge[1], J("　") + J("４"));
}

// The race box's titles: the short name or the race number, age group, class and registered
// count; a projected card's blank short name is made from the race name.
TEST(RaceBoxTitles, OfFinalAndProjectedRaces) {
  struct Case {
    const char* what;
    bool projected;
    int number;
    const char *shortName, *name, *type;
    std::array<const char*, 4> conditions;
    const char* count;
    const char* title;
  };
  // The rows fix the title format: a named race shows its short name in place of the number, and a
  // projected card's count comes from a three-digit field, shown as its last two digits (018 gives
  // 18) or as 99 when it is 100. Without a short name, a projected race takes an abbreviation made
  // from its race name, as in トウル and 京大賞.
  const Case cases[] = {
      {"maiden", false, 1, "　　　", "", "11", {"703", "000", "000", "000"}, "16", "１Ｒ（２歳未勝利）[16]"},
      {"named", false, 11, "有馬記", "", "13", {"000", "999", "999", "999"}, "16", "有馬記（３歳上ＯＰ）[16]"},
      {"class by earnings", false, 12, "　　　", "", "14", {"000", "000", "016", "016"}, "14", "12Ｒ（４歳上1600）[14]"},
      {"the fourth when none is set", false, 10, "　　　", "", "23", {"000", "000", "000", "000"}, "08",
       "10Ｒ（３歳上）[08]"},
      {"jumps, three and up", false, 4, "　　　", "", "18", {"000", "703", "703", "703"}, "14", "４Ｒ（障３上未勝利）[14]"},
      {"jumps, four and up", false, 5, "　　　", "", "19", {"000", "000", "999", "999"}, "12", "５Ｒ（障４上ＯＰ）[12]"},
      {"newcomers", false, 5, "　　　", "", "12", {"000", "701", "000", "000"}, "18", "５Ｒ（３歳新馬）[18]"},
      {"projected, by its own name", true, 11, "　　　", "セントウルステークス", "13", {"000", "999", "999", "999"},
       "018", "トウル（３歳上ＯＰ）[18]"},
      {"projected, 京都大賞典", true, 11, "　　　", "京都大賞典", "13", {"000", "999", "999", "999"}, "012",
       "京大賞（３歳上ＯＰ）[12]"},
      {"projected, abbreviated", true, 11, "　　　", "ローズステークス", "12", {"000", "999", "000", "000"}, "100",
       "ローズ（３歳ＯＰ）[99]"},
      {"projected, its short name", true, 11, "神戸新", "神戸新聞杯", "12", {"000", "999", "000", "000"}, "020",
       "神戸新（３歳ＯＰ）[20]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string record;
    if (k.projected) {
      // A projected card reads TK special-registration records and their nominee count; a final
      // card reads RA records and their registered count.
      record = ServiceRecord("TK", '1',
                             {{TK.raceKey, Key(kDay, "09", k.number)},
                              {TK.shortName3, J(k.shortName)},
                              {TK.raceName, J(k.name)},
                              {TK.raceKind, k.type},
                              {TK.nomineeCount, k.count}});
      // The four condition fields are filled in order, and the age group and class in the title
      // come from them together with the race kind.
      for (std::size_t c = 0; c < 4; ++c) SetField(record, TK.conditions.At(c), k.conditions[c]);
    } else {
      record = ServiceRecord("RA", '7',
                             {{RA.raceKey, Key(kDay, "05", k.number)},
                              {RA.shortName3, J(k.shortName)},
                              {RA.raceKind, k.type},
                              {RA.registered, k.count}});
      for (std::size_t c = 0; c < 4; ++c) SetField(record, RA.conditions.At(c), k.conditions[c]);
    }
    EXPECT_EQ(RaceBoxTitle(record, k.projected), J(k.title));
  }
}

TEST_F(RaceDayTest, RaceBoxListsTheSelectedRacecoursesTitles) {
  AddDay(kDay, "05", {1, 2}, 2);
  ASSERT_TRUE(OpenDay(kDay, 1));
  // AddDay's default records give a 3歳上 title and a registered count of 02 for each race, in slot
  // order.
  EXPECT_EQ(RaceBoxTitles(), (std::vector<std::string>{J("１Ｒ（３歳上）[02]"), J("２Ｒ（３歳上）[02]")}));
}

// Two racecourses whose main races (the one of the fifteen o'clock hour) are races 11 and 10.
TEST_F(RaceDayTest, ARacecourseChangeKeepsThePlaceRelativeToEachMainRace) {
  const std::pair<const char*, int> courses[] = {{"05", 12}, {"10", 10}};
  for (const auto& [course, races] : courses) {
    for (int n = 1; n <= races; ++n) {
      const int main = races == 12 ? 11 : 10;
      // The main race of each racecourse runs at 1540, races before it at 1200 and races after it
      // at 1630.
      AddRecord(RaceRecord(kDay, course, n, 2, '7', n == main ? "1540" : n < main ? "1200" : "1630"));
      for (int h = 1; h <= 2; ++h) AddRecord(RunnerRecord(kDay, course, n, h));
    }
  }
  // Opening race 9 on racecourse 1 places the card two races before its main race, 11.
  ASSERT_TRUE(OpenDay(kDay, 9));
  ASSERT_EQ(Card.CourseFirstRaceNumbers[1], 11);
  ASSERT_EQ(Card.CourseFirstRaceNumbers[2], 10);
  SelectNextCourse();
  // On racecourse 2, whose main race is 10, the same offset of two before gives race 8.
  EXPECT_EQ(std::tie(Card.SelectedCourse, Card.SelectedRace), std::tuple(2, 8));  // two before the main race
  SelectNextCourse();
  EXPECT_EQ(std::tie(Card.SelectedCourse, Card.SelectedRace), std::tuple(1, 9));
  // Race 12 is one after racecourse 1's main race, which would be race 11 on racecourse 2.
  SelectRace(1, 12);
  SelectPreviousCourse();
  // Race 11 does not exist on racecourse 2, so the step lands on its last race, 10.
  EXPECT_EQ(std::tie(Card.SelectedCourse, Card.SelectedRace), std::tuple(2, 10));  // within its ten races
  EXPECT_EQ(CarriedRacePosition(1), 11);
}

TEST_F(RaceDayTest, ASingleRaceOrRacecourseIsNotSteppedThrough) {
  AddDay(kDay, "05", {11}, 2);
  ASSERT_TRUE(OpenDay(kDay));
  int opened = 0;
  // The hook fires for each race opening, so counting calls shows whether a step reopened the
  // race.
  CardHooks.RaceOpened.Subscribe("test", [&](int, int) { ++opened; });
  SelectNextRace();
  SelectPreviousRace();
  SelectNextCourse();
  SelectPreviousCourse();
  // With one race and one racecourse, none of the four steps opens anything.
  EXPECT_EQ(opened, 0);
  SelectRace(1, 1);  // the box's choice still opens it
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace zk::test
