/*
 * Tests the results page: payout labels and the top five built from a single record, a race day
 * loaded into a course-by-race grid, the year's day list completed from stored race records, and
 * the panel for one race. The pure label builders take a record or runner list straight into a
 * ResultPanelTexts. The fixture-based tests write records into a fresh data folder through the
 * global Core state, so SetUp must reset Core and fix the folder and today before any record is
 * added.
 */
#include "analysis/results_tab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using layout::HR;
using layout::RA;
using layout::SE;
using testing::AddRecord;
using testing::ServiceRecord;
using testing::SetField;

// Builds a sixteen-character race key: the date, the course code, "0305", then the race as two
// digits, so Key("05", 11) gives "2024060205030511" and race 2 gets a leading zero.
std::string Key(std::string_view course, int race) {
  return "20240602" + std::string(course) + "0305" + (race < 10 ? "0" : "") + std::to_string(race);
}

// One payout record with a dead heat for first, no trio sales, three wide entries.
std::string PayoutFixture() {
  std::string hr = ServiceRecord("HR", '2', {{HR.raceKey, Key("05", 11)}});
  // Writes a combination and a payout into slot i of a repeated field, using the inner layout to
  // find the offsets within that slot.
  auto set = [&](const Field& f, std::size_t i, const auto& inner, std::string_view combo, std::string_view pay) {
    SetField(hr, f.At(i, inner.combination), combo);
    SetField(hr, f.At(i, inner.payout), pay);
  };
  const auto& s = layout::HRSingleEntry;
  const auto& p = layout::HRPairEntry;
  set(HR.win, 0, s, "03", "000000450");
  set(HR.win, 1, s, "07", "000000450");
  set(HR.win, 2, s, "00", "000000000");
  set(HR.place, 0, s, "03", "000000150");
  set(HR.place, 1, s, "07", "000000160");
  set(HR.place, 2, s, "05", "000000300");
  // Every unused slot is filled with zero combinations and zero payouts so that no slot is left
  // undefined in the record.
  for (std::size_t i = 3; i < 5; ++i) set(HR.place, i, s, "00", "000000000");
  set(HR.bracketQuinella, 0, s, "24", "000001230");
  for (std::size_t i = 1; i < 3; ++i) set(HR.bracketQuinella, i, s, "00", "000000000");
  set(HR.quinella, 0, p, "0307", "000000900");
  for (std::size_t i = 1; i < 3; ++i) set(HR.quinella, i, p, "0000", "000000000");
  set(HR.wide, 0, p, "0307", "000000300");
  set(HR.wide, 1, p, "0305", "000000500");
  set(HR.wide, 2, p, "0507", "000000600");
  for (std::size_t i = 3; i < 7; ++i) set(HR.wide, i, p, "0000", "000000000");
  set(HR.exacta, 0, p, "0307", "000001500");
  set(HR.exacta, 1, p, "0703", "000001600");
  for (std::size_t i = 2; i < 6; ++i) set(HR.exacta, i, p, "0000", "000000000");
  // A blank trio combination is what makes the panel report the trio as not sold.
  for (std::size_t i = 0; i < 3; ++i) set(HR.trio, i, layout::HRTrioEntry, "      ", "000000000");
  set(HR.trifecta, 0, layout::HRTrifectaEntry, "030705", "000012000");
  for (std::size_t i = 1; i < 6; ++i) set(HR.trifecta, i, layout::HRTrifectaEntry, "000000", "000000000");
  return hr;
}

TEST(ResultPayouts, EveryLabelFromOneRecord) {
  ResultPanelTexts t;
  FillPayoutTexts(PayoutFixture(), t);
  EXPECT_EQ(t.tan, J("単 450円"));
  EXPECT_EQ(t.tan2, J(" 450円"));  // the dead heat's second win payout
  EXPECT_EQ(t.tan3, "");
  EXPECT_EQ(t.fuku[1], J("複 150円"));
  EXPECT_EQ(t.fuku[3], J(" 300円"));
  EXPECT_EQ(t.fuku[4], "");
  // Quinella and exacta share one label, with horse numbers turned full-width and each payout
  // pasted directly after its combination.
  EXPECT_EQ(t.umaren, J("馬連 (３－７)900円   馬単 (３－７)1500円 (７－３)1600円"));
  EXPECT_EQ(t.wakuren, J("枠連 (２－４)1230円   三連複 発売なし"));
  EXPECT_EQ(t.sanren, J("三連単 (３-７-５)12000円"));
  EXPECT_EQ(t.wide[1], J("ワイド (３－７)300円 (３－５)500円"));
  EXPECT_EQ(t.wide[2], J(" (５－７)600円"));
  EXPECT_EQ(t.wide[3], "");

  // No place sales and no wide sales; an unsold bracket quinella shows no "発売なし".
  std::string unsold = PayoutFixture();
  // A zero payout in the first place slot turns the whole place label into the not-sold note.
  SetField(unsold, HR.place.At(0, layout::HRSingleEntry.payout), "000000000");
  SetField(unsold, HR.wide.At(0, layout::HRPairEntry.combination), "0000");
  // A "00" bracket combination leaves only the bare prefix, while the trio note is still appended
  // to the same label.
  SetField(unsold, HR.bracketQuinella.At(0, layout::HRSingleEntry.combination), "00");
  ResultPanelTexts u;
  FillPayoutTexts(unsold, u);
  EXPECT_EQ(u.fuku[1], J("複 発売なし"));
  EXPECT_EQ(u.wide[1], J("ワイド 発売なし"));
  EXPECT_EQ(u.wide[2], "");
  EXPECT_EQ(u.wakuren, J("枠連   三連複 発売なし"));
}

TEST(ResultTopFive, DeadHeatsShareThePlaceAndUnplacedRunnersStayOut) {
  ResultPanelTexts t;
  // Each runner is given as number, name and place. Place 0 is left out, the two runners in first
  // both get "１着", the next runner is third, and runners placed sixth and beyond are dropped.
  FillTopFive({{9, "I", 4}, {3, "C", 1}, {12, "L", 0}, {7, "G", 1}, {5, "E", 3}, {1, "A", 5}, {2, "B", 6}}, t);
  EXPECT_EQ(t.chaku[1], J("１着 C"));
  EXPECT_EQ(t.chaku[2], J("１着 G"));
  EXPECT_EQ(t.chaku[3], J("３着 E"));
  EXPECT_EQ(t.chaku[4], J("４着 I"));
  EXPECT_EQ(t.chaku[5], J("５着 A"));
  EXPECT_EQ(t.ban[1], J("３"));
  EXPECT_EQ(t.ban[4], J("９"));

  ResultPanelTexts two;
  // A two-digit horse number stays half-width. The unplaced runner fills no second line.
  FillTopFive({{12, "L", 1}, {4, "D", 0}}, two);
  EXPECT_EQ(two.ban[1], "12");
  EXPECT_EQ(two.chaku[2], "");
}

// Fixture that points the data folder inside a temporary folder, so every test starts with an
// empty store.
class ResultsDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.DataFolder = (temp_.path() / "JraData").string();
    Core.SetToday("20240610");
  }
  void TearDown() override { Core.Reset(); }

  // Builds a race record with kind '7' by default. The course fields are chosen so that the panel
  // test can check the distance and going text.
  static std::string Race(std::string_view course, int race, char kind = '7', const char* name = "テスト特別") {
    return ServiceRecord("RA", kind,
                         {{RA.raceKey, Key(course, race)},
                          {RA.weekday, "2"},
                          {RA.raceName, J(name)},
                          {RA.distance, "2000"},
                          {RA.track, "24"},
                          {RA.turfGoing, "1"},
                          {RA.dirtGoing, "3"},
                          {RA.registered, "03"},
                          {RA.starters, "03"}});
  }

  // Owns the temporary folder that serves as the data folder for the test's lifetime.
  testing::TempFolder temp_;
};

TEST_F(ResultsDayTest, ColumnsInDisplayOrderWithoutAFourthCourseOrRacesPastTwelve) {
  AddRecord(Race("08", 1));   // 京都
  AddRecord(Race("05", 11));  // 東京
  // A name made only of full-width spaces counts as no name, so the cell shows only the race
  // number.
  AddRecord(Race("05", 2, '7', "　　"));
  AddRecord(Race("05", 13));  // outside 1..12
  AddRecord(Race("09", 1));   // 阪神
  AddRecord(Race("01", 1));   // a fourth racecourse
  const ResultsDay day = LoadResultsDay("20240602");
  EXPECT_EQ(day.dateLabel, J("2024/06/02 日曜日"));
  EXPECT_EQ(day.courses[0].code, "05");
  EXPECT_EQ(day.courses[1].code, "08");
  EXPECT_EQ(day.courses[2].code, "09");
  EXPECT_EQ(day.cells[0][0], J("東京"));
  EXPECT_EQ(day.cells[0][11], J("11Ｒ テスト特別"));
  EXPECT_EQ(day.cells[0][2], J("２Ｒ"));  // a race without a name
  // The key prefix is the race key without its two race digits. ResultsRaceKey appends them again.
  EXPECT_EQ(day.courses[0].keyPrefix, "2024060205030500");
  EXPECT_EQ(ResultsRaceKey(day.courses[0], 11), Key("05", 11));
}

// The day list shows the year's stored race days: bare dates completed and saved, a day without
// a race left kept (its count "00"), a day whose race file is missing left bare, and never the
// line of the coming special registrations, which belongs to the race-card's day dialog.
TEST_F(ResultsDayTest, DayListIsTheYearsStoredRaceDaysCompleted) {
  AddRecord(Race("05", 11));
  // A kind '0' race record for the 1st gives that day a stored line with a race count of "00".
  AddRecord(ServiceRecord("RA", '0', {{RA.raceKey, "2024060105030411"}, {RA.weekday, "1"}}));
  const std::string noRaceLeft = "20240526" + J("日") + "00";
  // The list holds four race days. One of them is already a full line for a day with no race left.
  testing::WriteFile(RaceDayListFile("2024"), "20240609\r\n20240602\r\n20240601\r\n" + noRaceLeft + "\r\n");
  testing::WriteFile(SpecialDayCacheFile(), "20240608" + J("特") + "H0" + J("東京") + "(" + std::string(22, ' ') + ")\r\n");

  const std::vector<std::string> lines = ResultsDayLines("2024");
  // Four lines, not five: the special-registration cache line is not merged in.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "20240609");  // no race file: shown as stored
  EXPECT_EQ(lines[1].substr(0, 16), "20240602" + J("日") + "01" + J("東京"));
  EXPECT_EQ(lines[2], "20240601" + J("土") + "00");
  EXPECT_EQ(lines[3], noRaceLeft);
  // The completed lines are written back to the year's list file, each ending in CRLF.
  EXPECT_EQ(testing::ReadFile(RaceDayListFile("2024")),
            lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");

  struct Row {
    std::size_t line;
    const char* date;
    std::string races;
  };
  // A bare date line has a single space as its race-count cell.
  const Row rows[] = {{0, "06/09", " "}, {1, "06/02", " 01R"}, {2, "06/01", " 00R"}, {3, "05/26", " 00R"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.date);
    const auto cells = ResultsDayCells(lines[r.line]);
    EXPECT_EQ(cells[0], r.date);
    EXPECT_EQ(cells[2], r.races);
  }
  EXPECT_EQ(ResultsDayCells(lines[1])[3].substr(0, 4), J("東京"));
}

TEST_F(ResultsDayTest, AMissingDayShowsNothingAndIsNeverCreated) {
  const ResultsDay day = LoadResultsDay("20240609");
  EXPECT_EQ(day.cells[0][0], " ");
  EXPECT_TRUE(day.courses[0].code.empty());
  // Loading a day that has no records must not create its record file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(RaceRecordFile("2024060905")));
  // A date written with slashes also finds nothing.
  EXPECT_TRUE(LoadResultsDay("2024/6/9").courses[0].code.empty());
}

TEST_F(ResultsDayTest, PanelShowsCourseTopFiveAndPayoutsAndACancelledRaceOnlyItsNote) {
  AddRecord(Race("05", 11));
  // Kind '9' marks the 12th race as cancelled, which the second half of the test relies on.
  AddRecord(Race("05", 12, '9'));
  // Horse h is placed 4 - h, so horse 3 wins and becomes ban[1].
  for (int h = 1; h <= 3; ++h) {
    AddRecord(ServiceRecord("SE", '7',
                            {{SE.raceKey, Key("05", 11)},
                             {SE.horseNumber, "0" + std::to_string(h)},
                             {SE.horseName, J("ウマ") + std::to_string(h)},
                             {SE.place, "0" + std::to_string(4 - h)},
                             {SE.time, "2015"},
                             {SE.last3f, "350"}}));
  }
  AddRecord(PayoutFixture());
  const ResultPanelTexts t = BuildResultPanel(Key("05", 11), J("東京11Ｒ"));
  EXPECT_EQ(t.name, J("東京11Ｒ"));
  // The expected text pairs track code "24" with the dirt going field, which is "3".
  EXPECT_EQ(t.course, J("ダ2000m重"));
  EXPECT_EQ(t.chaku[1].substr(0, 5), J("１着 "));
  EXPECT_EQ(t.ban[1], J("３"));
  EXPECT_EQ(t.tan, J("単 450円"));
  EXPECT_EQ(t.speed, "");  // no base time in this store

  const ResultPanelTexts cancelled = BuildResultPanel(Key("05", 12), J("東京12Ｒ"));
  // A cancelled race shows only its note in the name label, and the course and payout labels stay
  // empty.
  EXPECT_EQ(cancelled.name, J("（降雪・暴風雨等の影響により中止）"));
  EXPECT_EQ(cancelled.course, "");
  EXPECT_EQ(cancelled.tan, "");
}

}  // namespace
}  // namespace zk
