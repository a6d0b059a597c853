/*
 * Tests the race-day list: BuildRaceDayLine turns one day's race records into a line of a 12-byte
 * head and 28 bytes per racecourse, and FillRaceDayList completes or rewrites a year's stored list
 * file depending on DataSourceMode. Special registrations add a line of their own,
 * RaceDayGridCells splits a line into six cells, and ChooseRaceDayLine sets the card's day, kind
 * and course. WriteList and ReadList write and read the list files through TextFile so that each
 * test can set up and inspect them.
 */
#include "card/race_day_list.h"

#include <gtest/gtest.h>

#include "core/data_file.h"
#include "core/data_store.h"
#include "race_day_fixture.h"

namespace zk::test {
namespace {

class RaceDayListTest : public RaceDayTest {
 protected:
  // Writes one line per string, creating the folders first because the store may not have made
  // them yet.
  static void WriteList(const std::string& path, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());  // ASCII test paths
    TextFile f;
    f.Create(path);
    for (const auto& l : lines) f.WriteLine(l);
    f.Close();
  }
  static std::vector<std::string> ReadList(const std::string& path) {
    std::vector<std::string> lines;
    TextFile f;
    // A file that cannot be opened reads as an empty list.
    if (!f.OpenRead(path)) return lines;
    for (std::string l; f.ReadLine(l);) lines.push_back(l);
    return lines;
  }
  // A graded race `number` at `course` on `date`.
  static void AddNamedRace(std::string_view date, std::string_view course, int number, std::string_view name,
                           std::string_view grade, std::string_view condition, std::string_view start = "1540") {
    // Each named race has two registered runners, data kind '2' and the given start time.
    std::string r = RaceRecord(date, course, number, 2, '2', start);
    SetField(r, RA.raceName, name);
    SetField(r, RA.grade, grade);
    SetField(r, RA.youngestCondition, condition);
    AddRecord(r);
  }
};

// The head holds the date, the weekday and the count of races that are not deleted: race 2 at
// course 10 is kind '0', which leaves the three races counted as "03". A day with no race file
// gives no line.
TEST_F(RaceDayListTest, ADaysLineFromItsRaceFile) {
  AddRecord(RaceRecord("20240601", "05", 1, 2));
  AddNamedRace("20240601", "05", 11, J("東京優駿"), "A", "999");
  AddRecord(RaceRecord("20240601", "10", 1, 2));
  AddRecord(RaceRecord("20240601", "10", 2, 2, '0'));
  const std::optional<std::string> line = BuildRaceDayLine("20240601");
  ASSERT_TRUE(line.has_value());
  ASSERT_EQ(line->size(), 12u + 2 * 28);
  EXPECT_EQ(line->substr(0, 12), "20240601" + J("土") + "03");
  EXPECT_EQ(line->substr(12, 4), J("東京"));
  EXPECT_EQ(line->substr(16, 1), "(");
  EXPECT_NE(line->find(J("ＧⅠ")), std::string::npos);
  EXPECT_EQ(line->substr(40, 4), J("小倉"));
  EXPECT_NE(line->find(J("平場戦")), std::string::npos);
  EXPECT_FALSE(BuildRaceDayLine("20240602").has_value());
}

// In both modes the same four lines are shown: the kept line unchanged, the bare date completed,
// the all-deleted day with count "99" and a note, and the day without a race file with a note.
// Mode 14 also stores the completed line and drops the cancelled day from the file; mode 4 leaves
// the file as it was.
TEST_F(RaceDayListTest, BareDatesAreCompletedAndCancelledDaysShownOnce) {
  AddRecord(RaceRecord("20240601", "05", 1, 2));
  AddRecord(RaceRecord("20240525", "05", 1, 2, '0'));  // every race deleted: cancelled
  const std::string path = RaceDayListFile("2024");
  const std::string kept = "20240602" + J("日") + "12" + std::string(28, 'x');
  WriteList(path, {kept, "20240601", "20240525", "20240518"});  // the 18th has no race file
  struct Case {
    int mode;
    std::vector<std::string> stored;
  };
  for (const Case& c : {Case{14, {kept, "20240601" + J("土") + "01", "20240518"}},
                        Case{4, {kept, "20240601", "20240525", "20240518"}}}) {
    // The list file is rewritten for each mode because mode 14 changes it.
    WriteList(path, {kept, "20240601", "20240525", "20240518"});
    gSettings.DataSourceMode = static_cast<std::uint8_t>(c.mode);
    const std::vector<std::string> shown = FillRaceDayList("2024");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], kept);
    EXPECT_EQ(shown[1].substr(0, 12), "20240601" + J("土") + "01");
    EXPECT_EQ(shown[2].substr(10, 2), "99");
    EXPECT_EQ(shown[2].substr(12, 6), c.mode == 4 ? J("（開催") : J("（中止"));
    EXPECT_EQ(shown[3].substr(0, 8), "20240518");  // listed, with its note
    EXPECT_NE(shown[3].find(J("ありません")), std::string::npos);
    std::vector<std::string> stored = ReadList(path);
    // Only the 12-byte heads are compared, since the columns that follow are rebuilt.
    for (auto& l : stored) l = l.substr(0, std::min<std::size_t>(l.size(), 12));
    std::vector<std::string> want = c.stored;
    for (auto& l : want) l = l.substr(0, std::min<std::size_t>(l.size(), 12));
    EXPECT_EQ(stored, want) << "mode " << c.mode;
  }
}

// The kind '2' registration on June 8th adds a line at the top with the head "特" and "H0", and
// that line is also written to the special-day cache. The kind '1' registration at course 30 adds
// no line, so three lines are shown, and the 2023 list stays at its one line.
TEST_F(RaceDayListTest, TheSpecialLineOfItsYearAmongTheDays) {
  std::string tk = ServiceRecord("TK", '2',
                                 {{TK.raceKey, Key("20240608", "05", 11)},
                                  {TK.raceName, J("安田記念")},
                                  {TK.grade, "A"},
                                  {TK.youngestCondition, "999"}});
  AddRecord(tk);
  AddRecord(ServiceRecord("TK", '1', {{TK.raceKey, Key("20240609", "30", 11)}}));
  const std::string columns(28, 'x');
  WriteList(RaceDayListFile("2024"), {"20240602" + J("日") + "12" + columns, "20240601" + J("土") + "12" + columns});
  WriteList(RaceDayListFile("2023"), {"20231224" + J("日") + "12" + columns});
  const std::vector<std::string> shown = FillRaceDayList("2024");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].substr(0, 12), "20240608" + J("特") + "H0");
  EXPECT_EQ(shown[0].size(), 12u + 28);
  EXPECT_EQ(ReadList(SpecialDayCacheFile()), std::vector<std::string>{shown[0]});
  EXPECT_EQ(FillRaceDayList("2023").size(), 1u);
  const std::array<std::string, 6> cells = RaceDayGridCells(shown[0]);
  EXPECT_EQ(cells[0], "06/08");
  EXPECT_EQ(cells[1], J("特"));
  EXPECT_EQ(cells[2], J("ﾊﾝﾃﾞo"));
  EXPECT_EQ(RaceDayGridCells(shown[1])[2], " 12R");
  // OK on the special line opens a projected card.
  ChooseRaceDayLine(shown[0], 2);
  EXPECT_EQ(Card.ChosenRaceDay, "20240608");
  EXPECT_EQ(Card.CardKind, 3);
  EXPECT_EQ(Card.SelectedCourse, 2);
  ChooseRaceDayLine(shown[1], 1);
  EXPECT_EQ(Card.CardKind, 1);
}

// Races 1–10 start at "1", n mod 6, "00", so race 5 starts at 1500 and race 11 at 1535, yet each
// column names race 11. Course 05 is listed before 01 although 01 is added later, and the count is
// 24.
TEST_F(RaceDayListTest, MainRaceAroundThreeOClock) {
  // Two racecourses of 12 races, the one of course 01 read after that of course 05.
  for (const char* course : {"05", "01"}) {
    for (int n = 12; n >= 1; --n) {
      const std::string start = n == 12 ? "1610" : n == 11 ? "1535" : "1" + std::to_string(n % 6) + "00";
      AddNamedRace("20240602", course, n, J("レース") + std::to_string(n), " ", "016", start);
    }
  }
  std::optional<std::string> line = BuildRaceDayLine("20240602");
  ASSERT_TRUE(line && line->size() == 12u + 2 * 28);
  EXPECT_EQ(line->substr(10, 2), "24");
  EXPECT_EQ(line->substr(12, 4), J("東京"));
  EXPECT_EQ(line->substr(40, 4), J("札幌"));
  EXPECT_EQ(line->substr(17, 10), J("レース11・"));
  EXPECT_EQ(line->substr(45, 10), J("レース11・"));

  // Start times unknown: the second-to-last race; a race without a name is a 平場戦; a long
  // name is cut at 16 bytes on a character boundary.
  AddNamedRace("20240603", "06", 1, J("いちばんめのレース"), " ", "005", "0000");
  AddNamedRace("20240603", "06", 2, {}, " ", "005", "0000");
  AddNamedRace("20240603", "06", 3, J("さいごのレース"), " ", "005", "0000");
  AddNamedRace("20240603", "07", 1, std::string(15, 'A') + J("長い名前"), " ", "005", "0000");
  line = BuildRaceDayLine("20240603");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->substr(12, 4), J("中山"));
  EXPECT_EQ(line->substr(17, 6), J("平場戦"));
  EXPECT_EQ(line->substr(45, 18), std::string(15, 'A') + " " + J("・"));
}

// Maps a pointer x to a column index with the given column widths; the expected indices are those
// listed in the cases.
TEST(RaceDayGrid, ColumnUnderThePointer) {
  const std::array<int, 6> widths = {34, 16, 34, 178, 178, 178};
  struct Case {
    int x, column;
  };
  for (const Case c : {Case{10, 1}, Case{90, 1}, Case{300, 2}, Case{450, 3}, Case{618, 3}}) {
    EXPECT_EQ(RaceDayGridColumn(c.x, widths), c.column) << c.x;
  }
}

}  // namespace
}  // namespace zk::test
