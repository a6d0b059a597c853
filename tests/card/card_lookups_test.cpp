#include "card/card_lookups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "card/card_state.h"
#include "card_fixture.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

using layout::KS;
using layout::RC;
using zk::testing::AddRecord;
using zk::testing::ServiceRecord;
using zk::testing::SetField;

TEST(RaceConditionText, FromTheRacesCodes) {
  struct Case {
    const char* type;
    const char* symbol;
    const char* weight;
    const char* condition;
    const char* course;
    const char* text;
  };
  const Case cases[] = {
      {"13", "A10", "1", "005", "05", "（混）牡，３歳以上500万下，ハンデ"},
      {"13", "000", "4", "999", "30", "３歳以上ＯＰ，定量，地方"},
      {"00", "000", "0", "000", "30", "地方"},  // nothing before: no leading comma
      {"00", "000", "0", "000", "A6", "海外"},
      {"11", "N24", "3", "701", "05", "（国際）牝（特指），２歳新馬，馬齢"},
      {"12", "K32", "2", "100", "09", "（抽）（市）「西」牡・ｾﾝ若手騎手，３歳10000万下，別定"},
      {"18", "M03", "0", "703", "07", "九州産馬［指］，障害３歳以上未勝利"},
      {"24", "000", "0", "101", "05", "４歳以上"},  // 101 is no class limit
      {"19", "000", "0", "702", "05", "障害４歳以上未出走"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(RaceConditionText(k.type, k.symbol, k.weight, k.condition, k.course), J(k.text));
  }
}

TEST(PrepRacePriority, ByPreparatoryRaceAndPlacing) {
  struct Case {
    const char* target;
    const char* prep;
    int placing;
    int value;
  };
  const Case cases[] = {
      {"桜花賞", "Ｆレビ", 2, 9999999 - 2}, {"桜花賞", "Ｆレビ", 4, 0},        {"桜花賞", "アネモ", 2, 9999980 - 2},
      {"桜花賞", "アネモ", 3, 0},           {"東京優", "プリン", 1, 9999970 - 1}, {"東京優", "プリン", 2, 0},
      {"優駿牝", "桜花賞", 4, 9999999 - 4}, {"菊花賞", "セント", 3, 9999990 - 3}, {"菊花賞", "弥生賞", 1, 0},
      {"桜花賞", "Ｆレビ", 0, 0},           {"ＮＨＫ", "ＮＺＴ", 1, 9999999 - 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.target << " " << k.prep << " " << k.placing);
    EXPECT_EQ(PrepRacePriority(J(k.target), J(k.prep), k.placing), k.value);
  }
}

// The whole of a repeated field (all its entries).
Field Whole(const Field& f) { return {f.offset, f.End() - f.offset, f.name}; }

class JockeyRatesTest : public CardStoreTest {
 protected:
  void AddJockey(const char* code, const char* area, const char* thisYear, const char* lastYear) {
    AddRecord(ServiceRecord("KS", '7', {{KS.code, code},
                                        {KS.area, area},
                                        {KS.fileYear, "2024"},
                                        {Whole(KS.stats.At(0, layout::StatsBlockEntry.flatCounts)), thisYear},
                                        {Whole(KS.stats.At(1, layout::StatsBlockEntry.flatCounts)), lastYear}}));
  }
};

TEST_F(JockeyRatesTest, RatesOverTwoYearsOfFlatRides) {
  Card.RaceDate = "20240602";
  // 25 rides this year (2 wins, 6 in the first three), 5 or 4 last year.
  const char* thisYear = "000002000001000003000005000004000010";
  AddJockey("01126", "2", thisYear, "000001000001000001000001000000000001");
  AddJockey("01127", "1", thisYear, "000001000001000001000001000000000000");
  AddJockey("01128", "9", thisYear, "000001000001000001000001000000000001");

  struct Case {
    const char* code;
    int win, top3;
    const char* area;
  };
  const Case cases[] = {
      {"01126", 100, 300, "栗東"},  // 30 rides: 3 wins, 9 in the first three
      {"01127", -1, -1, "美浦"},    // 29 rides
      {"01128", 100, 300, "不明"},
      {"09999", -1, -1, ""},        // no record
      {"", -1, -1, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    int win = 0, top3 = 0;
    EXPECT_EQ(JockeyYearRates(k.code, win, top3), J(k.area));
    EXPECT_EQ(win, k.win);
    EXPECT_EQ(top3, k.top3);
  }
}

class CourseRecordTest : public CardStoreTest {
 protected:
  // A course record of 東京 turf 2400 m set in race `number` on `date` by a race of `type`.
  static std::string Record(const char* date, const char* number = "11", const char* type = "13") {
    std::string key = std::string(date) + "05050811";
    key.replace(14, 2, number);
    return ServiceRecord("RC", '7', {{RC.recordClass, "1"},
                                     {RC.raceKey, key},
                                     {RC.raceKind, type},
                                     {RC.distance, "2400"},
                                     {RC.track, "11"},
                                     {RC.category, "4"},
                                     {RC.time, "2223"},
                                     {RC.weather, "1"},
                                     {RC.turfGoing, "1"},
                                     {RC.dirtGoing, "0"},
                                     {RC.holderId, "2015104961"},
                                     {RC.holderName, J("アーモンドアイ")},
                                     {RC.holderSex, "2"},
                                     {RC.trainerCode, "01075"},
                                     {RC.trainerName, J("国枝　栄")},
                                     {RC.weightCarried, "530"},
                                     {RC.jockeyCode, "05339"},
                                     {RC.jockeyName, J("Ｃ．ルメール")}});
  }
  int Ask(std::string_view type = "13", CourseRecordMode mode = CourseRecordMode::kCard) {
    return CourseRecord("20240602", "05", "11", 2400, type, mode, out_);
  }
  CourseRecordTexts out_;
};

TEST_F(CourseRecordTest, TheLatestRecordSetBeforeTheRace) {
  EXPECT_EQ(Ask(), 0);  // no record file
  EXPECT_EQ(out_.header, "");
  EXPECT_EQ(out_.latest, "");

  AddRecord(Record("20181125"));
  std::string later = Record("20191124");
  SetField(later, RC.time, "2225");
  AddRecord(later);
  AddRecord(Record("20240602"));  // set on the race day itself: not before the race
  std::string otherTrack = Record("20200101");
  SetField(otherTrack, RC.track, "12");
  AddRecord(otherTrack);
  std::string notACourseRecord = Record("20200101");
  SetField(notACourseRecord, RC.recordClass, "2");
  AddRecord(notACourseRecord);

  EXPECT_EQ(Ask(), 2);
  EXPECT_EQ(out_.header, J("コースレコード "));
  EXPECT_EQ(out_.latest, J("2分22秒5 アーモンドアイ ５３ルメール 2019.11.24"));
  EXPECT_EQ(out_.time, "2225");
}

TEST_F(CourseRecordTest, SameDayRecordsByRaceNumberAndTheLineFormat) {
  std::string early = Record("20181125", "09");
  std::string late = Record("20181125", "10");
  SetField(late, RC.weightCarried, "575");
  SetField(late, RC.jockeyName, J("武　豊"));
  SetField(late, RC.holderName, J("ディープインパクト"));  // 18 bytes: the whole of what is shown
  AddRecord(late);
  AddRecord(early);
  EXPECT_EQ(Ask(), 2);
  EXPECT_EQ(out_.latest, J("2分22秒3 ディープインパクト 57.5武豊 2018.11.25"));
}

TEST_F(CourseRecordTest, BreedAndAgeClassesMatchTheRaceType) {
  AddRecord(Record("20181125", "11", "13"));
  AddRecord(Record("20171125", "11", "11"));  // two-year-old
  AddRecord(Record("20161125", "11", "21"));  // two-year-old, other breed
  AddRecord(Record("20151125", "11", "23"));  // other breed
  struct Case {
    const char* type;
    int count;
    const char* header;
    const char* year;
  };
  const Case cases[] = {{"13", 1, "コースレコード ", "2018"},
                        {"14", 1, "コースレコード ", "2018"},
                        {"11", 1, "コース２歳レコード ", "2017"},
                        {"21", 1, "コース２歳レコード ", "2016"},
                        {"24", 1, "コースレコード ", "2015"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    EXPECT_EQ(Ask(k.type), k.count);
    EXPECT_EQ(out_.header, J(k.header));
    EXPECT_NE(out_.latest.find(k.year), std::string::npos);
  }
}

TEST_F(CourseRecordTest, CountsBeyondAByte) {
  struct Case {
    int records, count;
  };
  const Case cases[] = {{1, 1}, {256, 256}, {1000, 1000}, {1001, 1000}};
  const std::string one = Record("20181125");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.records);
    Fresh();
    std::string file;
    for (int i = 0; i < k.records; ++i) file += one;
    AddRecord(file);  // all records at once: the file of 東京
    EXPECT_EQ(Ask(), k.count);
    EXPECT_EQ(out_.time, "2223");
  }
}

// A record once found is given again only while the record file is as it was: a record added,
// the file replaced or removed by another program is seen at the next request.
TEST_F(CourseRecordTest, KnownRecordsFollowTheirFile) {
  const std::string file = Core.DataFolder + "/RC/RC05.dat";
  auto setLongAgo = [&] {
    // Written long ago: a file changed just now is never trusted to stay as it was.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  AddRecord(Record("20181125"));
  setLongAgo();
  EXPECT_EQ(Ask(), 1);
  EXPECT_EQ(Ask(), 1);
  EXPECT_EQ(out_.time, "2223");
  std::string faster = Record("20191124");
  SetField(faster, RC.time, "2219");
  AddRecord(faster);
  setLongAgo();
  EXPECT_EQ(Ask(), 2);
  EXPECT_EQ(out_.time, "2219");
  std::filesystem::remove(file);
  EXPECT_EQ(Ask(), 0);
  EXPECT_EQ(out_.latest, "");
}

TEST_F(CourseRecordTest, ExportLineOfTheLatestRecord) {
  const std::string& wide = J("　");
  EXPECT_EQ(Ask("13", CourseRecordMode::kExport), 0);
  const std::string none = std::string(35, '0') + wide + wide + wide + wide + wide + wide + wide + wide + wide +
                           std::string(9, '0') + wide + wide + wide + wide + std::string(6, '0') + wide + wide +
                           wide + wide;
  EXPECT_EQ(out_.time, none);

  AddRecord(Record("20171125"));
  AddRecord(Record("20181125"));
  AddRecord(ServiceRecord("SE", '7', {{layout::SE.raceKey, "2018112505050811"},
                                      {layout::SE.horseNumber, "07"},
                                      {layout::SE.horseId, "2015104961"}}));
  EXPECT_EQ(Ask("13", CourseRecordMode::kExport), 2);
  const std::string expected = std::string("1") + "2223" + "2018112505050811" + "1" + "1" + "2015104961" + "07" +
                               J("アーモンドアイ　　") + "2" + "530" + "05339" + J("ルメール") + "0" + "01075" +
                               J("国枝栄　");
  EXPECT_EQ(out_.time, expected);
  EXPECT_EQ(out_.time.size(), 84u);
  EXPECT_EQ(out_.latest, J("2分22秒3 アーモンドアイ ５３ルメール 2018.11.25"));

  // The holder's runner record missing: horse number "00".
  Fresh();
  AddRecord(Record("20181125"));
  Ask("13", CourseRecordMode::kExport);
  EXPECT_EQ(out_.time.substr(33, 2), "00");
}

}  // namespace
}  // namespace zk::test
