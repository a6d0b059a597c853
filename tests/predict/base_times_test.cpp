#include "predict/base_times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/store_fixture.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"
#include "predict/store_records.h"

namespace zk {
namespace {

using test::RaceSpec;
using test::RunnerSpec;

// Two runners rated 323 (1:10.0, last 35.0) and 328 (1:11.0, last 35.0) over 1200 m.
std::vector<RunnerSpec> TwoRated() {
  RunnerSpec a, b;
  b.horseNumber = "02";
  b.time = "1110";
  return {a, b};
}

// The second of TwoRated with "999" for its last 600 m, and with no finishing time.
std::vector<RunnerSpec> NoLastTimeForTheSecond() {
  std::vector<RunnerSpec> runners = TwoRated();
  runners[1].last = "999";
  return runners;
}
std::vector<RunnerSpec> NoTimeForTheSecond() {
  std::vector<RunnerSpec> runners = TwoRated();
  runners[1].time = "0000";
  return runners;
}

class BaseTimes : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.RankingFolder = root_.string() + "/own";
  }
  // The base-time file of a meeting, written by hand.
  void PutBaseTimes(const std::string& name, const std::vector<std::string>& lines) {
    WriteLineFile(Core.RankingFolder + "/" + name.substr(2, 4) + "/KT/" + name, lines);
  }
  // A day line: day, date, then eight fields (turf 良 稍重 重 不良, dirt likewise).
  static std::string Line(const std::string& day, const std::string& date, std::vector<std::string> fields) {
    fields.resize(8, "00000");
    std::string line = day + date;
    for (const std::string& f : fields) line += f;
    return line;
  }
  // Meeting 2024-06-02 with day 5 (2024-03-10) and three later days listed (so the meeting is not
  // filled again), and a race stored for day 6 (2024-03-11), whose line the file does not hold yet.
  void StoreADayNotYetInItsMeetingsFile() {
    PutBaseTimes("KT20240602.dat", {"121", Line("05", "20240310", {"13300"}), Line("07", "20240323", {}),
                                    Line("08", "20240324", {}), Line("09", "20240330", {})});
    RaceSpec r;
    r.date = "20240311";
    r.day = "06";
    RunnerSpec c = TwoRated()[0], d = TwoRated()[1];
    d.time = "1105";
    d.last = "352";  // the race's value 328
    store_.Race(r, {c, d});
    store_.Write();
  }
  test::StoreBuilder store_;
};

TEST_F(BaseTimes, DayLineFromQualifyingRaces) {
  RaceSpec r;
  r.number = 1;
  store_.Race(r, TwoRated());  // (323 + 328 + 1) div 2 = 326, + 4 for a race of kind 13: turf 良 330
  r.number = 2;
  r.distance = 1600;           // too long
  store_.Race(r, TwoRated());
  r = RaceSpec{};
  r.number = 3;
  r.track = "23";              // dirt, going 稍重
  r.dirtGoing = "2";
  RunnerSpec c = TwoRated()[0], d = TwoRated()[1];
  d.time = "1105";
  d.last = "352";              // rated 325: (323 + 325 + 1) div 2 + 4 = 328
  store_.Race(r, {c, d});
  r = RaceSpec{};
  r.number = 4;
  r.starters = 15;             // three best: (323 + 323 + 328 + 1) div 3 + 4 = 329
  r.registered = 16;
  RunnerSpec e = c;
  e.horseNumber = "03";
  e.last = "345";              // rated 323
  store_.Race(r, {c, d.horseNumber == "02" ? TwoRated()[1] : d, e});
  r.number = 5;                // 15 starters, two rated: not counted
  RunnerSpec unrated = e;
  unrated.last = "000";
  store_.Race(r, {c, TwoRated()[1], unrated});
  store_.Write();

  DayBaseTimes day;
  ASSERT_TRUE(CollectDayBaseTimes("20240310", "06", "", day));
  // Turf 良: two races, (330 + 329) × 10 / 2 = 3295; dirt 稍重: one race of 328.
  EXPECT_EQ(day.Line("20240310"), "0520240310" "23295" "00000" "00000" "00000" "00000" "13280" "00000" "00000");
  EXPECT_EQ(Slurp("own/KTHiduke.dat"), "20240310");
}

TEST_F(BaseTimes, WhichRacesQualify) {
  struct Case {
    const char* what;
    std::function<void(RaceSpec&)> change;
    std::string course = "06";
    int value;  // the race's value, 0 when it does not count
    std::vector<RunnerSpec> runners = TwoRated();
  };
  // 1:22.0 and 1:23.0 with 35.0 over 1400 m rate 319 and 323: (319 + 323 + 1) div 2 + 4.
  std::vector<RunnerSpec> at1400 = TwoRated();
  at1400[0].time = "1220";
  at1400[1].time = "1230";
  const Case cases[] = {
      {"plain", [](RaceSpec&) {}, "06", 330},
      {"1400 m still counts", [](RaceSpec& r) { r.distance = 1400; }, "06", 325, at1400},
      {"1401 m", [](RaceSpec& r) { r.distance = 1401; }, "06", 0, at1400},
      {"jump", [](RaceSpec& r) { r.track = "51"; }, "06", 0},
      {"rain on good going", [](RaceSpec& r) { r.weather = "3"; }, "06", 0},
      {"rain on soft going", [](RaceSpec& r) { r.weather = "3", r.turfGoing = "2"; }, "06", 330},
      {"kind 11", [](RaceSpec& r) { r.kind = "11"; }, "06", 0},
      {"kind 12 with class 010", [](RaceSpec& r) { r.kind = "12"; }, "06", 330},
      {"kind 12, grade A, open", [](RaceSpec& r) { r.kind = "12", r.grade = "A", r.condition = "999"; }, "06", 332},
      {"kind 14, class 016", [](RaceSpec& r) { r.kind = "14", r.condition = "016"; }, "06", 334},
      {"class 005 at a main course", [](RaceSpec& r) { r.condition = "005"; }, "06", 0},
      {"class 005 on turf elsewhere", [](RaceSpec& r) { r.condition = "005"; }, "01", 0},
      // Allowed on dirt away from the main courses: 326 + 4 − 4 for the class − 2 away.
      {"class 005 on dirt elsewhere", [](RaceSpec& r) { r.condition = "005", r.track = "24"; }, "01", 324},
      {"newcomers", [](RaceSpec& r) { r.condition = "701"; }, "06", 0},
      {"symbol N00", [](RaceSpec& r) { r.symbol = "N00"; }, "06", 330},
      {"symbol B00", [](RaceSpec& r) { r.symbol = "B00"; }, "06", 0},
      {"symbol 020", [](RaceSpec& r) { r.symbol = "020"; }, "06", 0},
      {"seven starters", [](RaceSpec& r) { r.starters = 7; }, "06", 0},
      {"away from the main courses", [](RaceSpec&) {}, "01", 328},
      {"away, grade B", [](RaceSpec& r) { r.grade = "B"; }, "01", 330},
      {"going code 5", [](RaceSpec& r) { r.turfGoing = "5"; }, "06", 0},
      // One runner with a time: the other's "999" (no last 600 m) is not a rating, so the race has
      // too few rated runners to count.
      {"a last 600 m of 999", [](RaceSpec&) {}, "06", 0, NoLastTimeForTheSecond()},
      {"a non-starter", [](RaceSpec&) {}, "06", 0, NoTimeForTheSecond()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceSpec r;
    r.course = c.course;
    c.change(r);
    test::StoreBuilder store;
    store.Race(r, c.runners);
    std::filesystem::remove_all(root_ / "2024");
    store.Write();
    DayBaseTimes day;
    ASSERT_TRUE(CollectDayBaseTimes(r.date, c.course, "", day));
    int sum = 0;
    for (const auto& surface : day.sums) {
      for (int value : surface) sum += value;
    }
    EXPECT_EQ(sum, c.value);
  }
}

TEST_F(BaseTimes, UnfinishedOrMissingDays) {
  RaceSpec r;
  store_.Race(r, TwoRated());
  r.number = 2;
  r.dataKind = '2';  // not yet a result
  store_.Race(r, TwoRated());
  store_.Write();
  DayBaseTimes day;
  EXPECT_FALSE(CollectDayBaseTimes("20240310", "06", "", day));
  EXPECT_FALSE(Exists("own/KTHiduke.dat"));
  EXPECT_FALSE(CollectDayBaseTimes("20240311", "06", "", day));  // no race 1

  // The stamp moves only forward.
  RaceSpec later;
  later.date = "20240317";
  RaceSpec earlier;
  earlier.date = "20240303";
  store_.Race(later, TwoRated());
  store_.Race(earlier, TwoRated());
  store_.Write();
  ASSERT_TRUE(CollectDayBaseTimes("20240317", "06", "", day));
  ASSERT_TRUE(CollectDayBaseTimes("20240303", "06", "", day));
  EXPECT_EQ(Slurp("own/KTHiduke.dat"), "20240317");
}

TEST_F(BaseTimes, PoolingFallbackChain) {
  PutBaseTimes("KT20240602.dat", {"121", Line("05", "20240310", {"23300"}), Line("06", "20240311", {"13360"}),
                                  Line("03", "20240305", {"00000", "13410"})});
  struct Case {
    const char* going;
    int expected;
  };
  const Case cases[] = {
      {"良", 3320},    // date and the day after: (2 × 3300 + 3360) div 3 = 3320 → 332
      {"稍", 3380},    // nothing within two days; five days back 341, less 1; less 20 off 良
      {"重", 3320},    // no 重 anywhere: 良 of the same days, 332 + 2; less 20
      {"不", 3340},    // 332 + 4; less 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.going);
    EXPECT_EQ(ReadBaseTime("20240310", "06", "0205", J("芝"), J(c.going), ""), c.expected);
  }
  // Without a line of its own the date has no base time.
  EXPECT_EQ(ReadBaseTime("20240312", "06", "0206", J("芝"), J("良"), ""), 0);
}

TEST_F(BaseTimes, EarlierDayOnGoodGoingLosesThree) {
  PutBaseTimes("KT20240602.dat",
               {"121", Line("05", "20240310", {"00000", "13300"}), Line("01", "20240301", {"13410"})});
  EXPECT_EQ(ReadBaseTime("20240310", "06", "0205", J("芝"), J("良"), ""), 3380);  // 341 − 3
}

TEST_F(BaseTimes, PreviousMeetingAndTheTokyoCut) {
  // The race day before in the same meeting is not final yet; the meeting before holds dirt.
  RaceSpec sameMeeting;
  sameMeeting.date = "20240303";
  sameMeeting.dataKind = '1';
  RaceSpec previous;
  previous.date = "20240225";
  previous.meeting = "01";
  previous.day = "08";
  store_.Race(sameMeeting);
  store_.Race(previous);
  store_.Write();
  PutBaseTimes("KT20240602.dat", {"121", Line("05", "20240310", {"13300"})});
  PutBaseTimes("KT20240601.dat", {"121", Line("08", "20240225", {"00000", "00000", "00000", "00000", "13250"})});
  // 325 from the meeting before, less 3 on good going.
  EXPECT_EQ(ReadBaseTime("20240310", "06", "0205", J("ダ"), J("良"), ""), 3220);

  // 東京 in 2003 takes nothing from 2002; another racecourse does.
  RaceSpec tokyo;
  tokyo.date = "20021228";
  tokyo.course = "05";
  tokyo.meeting = "05";
  tokyo.day = "08";
  RaceSpec nakayama = tokyo;
  nakayama.course = "06";
  store_.Race(tokyo);
  store_.Race(nakayama);
  store_.Write();
  PutBaseTimes("KT20030501.dat", {"121", Line("01", "20030105", {})});
  PutBaseTimes("KT20020505.dat", {"121", Line("08", "20021228", {"13250"})});
  PutBaseTimes("KT20030601.dat", {"121", Line("01", "20030105", {})});
  PutBaseTimes("KT20020605.dat", {"121", Line("08", "20021228", {"13250"})});
  EXPECT_EQ(ReadPreviousMeetingBaseTime("20030105", "05", "0101", J("芝"), J("良"), ""), 0);
  EXPECT_EQ(ReadPreviousMeetingBaseTime("20030105", "06", "0101", J("芝"), J("良"), ""), 325);
}

TEST_F(BaseTimes, TrackPartsAndTheirFallbacks) {
  // 京都: the outer course has no base time of its own, the inner one has 330.
  PutBaseTimes("KT20240801.dat", {"121", Line("05", "20240310", {})});
  PutBaseTimes("KT20240801u.dat", {"121", Line("05", "20240310", {"13300"})});
  EXPECT_EQ(ComputeBaseTime("20240310080105", J("芝"), "18", J("良")), 3300 - 30);
  EXPECT_EQ(ComputeBaseTime("20240310080105", J("芝"), "17", J("良")), 3300);
  EXPECT_EQ(ReadBaseTime("20240310", "06", "0105", J("芝"), J("良"), J("内")), 0);
  EXPECT_EQ(ReadBaseTime("20240310", "08", "0105", J("芝"), J("良"), J("直")), 0);
  EXPECT_EQ(ComputeBaseTime("20240310080105", J("障"), "17", J("良")), 0);
  EXPECT_EQ(ComputeBaseTime("20240310300105", J("ダ"), "23", J("良")), 0);
}

TEST_F(BaseTimes, StaleOrDamagedFilesAreRebuilt) {
  store_.Race(RaceSpec{}, TwoRated());
  store_.Write();
  const std::string file = "own/2024/KT/KT20240602.dat";
  for (const std::vector<std::string>& old : std::vector<std::vector<std::string>>{
           {"120", Line("05", "20240310", {"13990"})},
           {"121", Line("05", "20240310", {"1399X"})},
           {"121", Line("05", "20240310", {"13990"}).substr(0, 30)},
           {"abc"}}) {
    SCOPED_TRACE(old[0]);
    WriteLineFile(Path(file), old);
    const std::vector<std::string> lines = LoadBaseTimeFile("20240310", "06", "0205", "");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], Line("05", "20240310", {"13300"}));
    EXPECT_EQ(Slurp(file), "121\r\n" + lines[1] + "\r\n");
  }
}

TEST_F(BaseTimes, MeetingIsEvaluatedOnceAndKept) {
  for (const char* date : {"20240302", "20240303", "20240309", "20240310"}) {
    RaceSpec r;
    r.date = date;
    r.day = std::string(date) == "20240302" ? "01" : std::string(date) == "20240303" ? "02"
            : std::string(date) == "20240309" ? "03" : "04";
    store_.Race(r, TwoRated());
  }
  store_.Write();
  const std::vector<std::string> lines = LoadBaseTimeFile("20240309", "06", "0203", "");
  // The date first, then the meeting's earlier days backwards, then the later one.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].substr(0, 10), "0320240309");
  EXPECT_EQ(lines[2].substr(0, 10), "0220240303");
  EXPECT_EQ(lines[3].substr(0, 10), "0120240302");
  EXPECT_EQ(lines[4].substr(0, 10), "0420240310");
  // The next request reads the file: the store's records are no longer needed.
  std::filesystem::remove_all(root_ / "2024");
  EXPECT_EQ(ReadBaseTime("20240310", "06", "0204", J("芝"), J("良"), ""), 3300);
}

// A meeting can run past its eighth day (five weekends, a holiday Monday). The base time of its
// eighth day pools the ninth, the day after: it is the same whichever of the two was asked first.
TEST_F(BaseTimes, DaysPastTheEighthArePooledWhicheverDayCameFirst) {
  RaceSpec eighth;
  eighth.date = "20240317";
  eighth.day = "08";
  store_.Race(eighth, TwoRated());  // 330
  RaceSpec ninth;
  ninth.date = "20240318";
  ninth.day = "09";
  RunnerSpec c = TwoRated()[0], d = TwoRated()[1];
  d.time = "1105";
  d.last = "352";  // 328
  store_.Race(ninth, {c, d});
  store_.Write();
  const std::string eighthKey = "20240317060208", ninthKey = "20240318060209";
  for (const bool scoped : {false, true}) {
    for (const std::string& first : {eighthKey, ninthKey}) {
      SCOPED_TRACE(std::string(scoped ? "in a scope, " : "") + first + " first");
      std::filesystem::remove_all(Core.RankingFolder);
      std::optional<BaseTimeScope> scope;
      if (scoped) scope.emplace();
      BaseTimeMemo memo;
      const int firstAnswer = memo(first, J("芝"), "17", J("良"));
      EXPECT_EQ(firstAnswer, ComputeBaseTime(first, J("芝"), "17", J("良")));
      EXPECT_EQ(memo(eighthKey, J("芝"), "17", J("良")), 3290);  // (3300 + 3280) div 2
      EXPECT_EQ(memo(ninthKey, J("芝"), "17", J("良")), 3290);
    }
  }
}

// A run's base time is asked again after another run's day was added to its meeting's file:
// the pool of its neighbouring days has grown, and it is given what the files give now.
TEST_F(BaseTimes, RememberedBaseTimesGiveWayToALineAddedSince) {
  StoreADayNotYetInItsMeetingsFile();
  BaseTimeMemo memo;
  const int before = memo("20240310060205", J("芝"), "17", J("良"));
  EXPECT_EQ(before, 3300);
  EXPECT_EQ(memo("20240311060206", J("芝"), "17", J("良")), ComputeBaseTime("20240311060206", J("芝"), "17", J("良")));
  const int after = memo("20240310060205", J("芝"), "17", J("良"));
  EXPECT_NE(after, before);
  EXPECT_EQ(after, ComputeBaseTime("20240310060205", J("芝"), "17", J("良")));
}

// A base time once worked out is given again only while the files it came from are as they
// were: a base-time file replaced or removed by another program is seen at the next request.
TEST_F(BaseTimes, KnownBaseTimesFollowTheirFiles) {
  const std::string file = "own/2024/KT/KT20240602.dat";
  auto put = [&](const std::string& field) {
    PutBaseTimes("KT20240602.dat", {"121", Line("05", "20240310", {field})});
    // Written long ago: a file changed just now is never trusted to stay as it was.
    std::filesystem::last_write_time(Path(file), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  auto baseTime = [] { return ComputeBaseTime("20240310060205", J("芝"), "17", J("良")); };
  put("13300");
  EXPECT_EQ(baseTime(), 3300);
  EXPECT_EQ(baseTime(), 3300);
  put("13410");
  EXPECT_EQ(baseTime(), 3410);
  std::filesystem::remove(Path(file));
  EXPECT_EQ(baseTime(), 0);
}

// A race day once found is given again only while the race files of the days the walk passed
// are as they were: a race day added between, or the day found cancelled, is seen at once.
TEST_F(BaseTimes, FoundRaceDaysFollowTheirFiles) {
  const std::filesystem::path folder = std::filesystem::path(RaceRecordFile("2024022506010101")).parent_path();
  auto write = [&](const char* date, char kind, const char* course = "06") {
    RaceSpec r;
    r.date = date;
    r.dataKind = kind;
    r.course = course;
    store_.Race(r);
    store_.Write();
    // Written long ago: files changed just now are never trusted to stay as they were.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : std::filesystem::directory_iterator(folder)) std::filesystem::last_write_time(f.path(), old);
    std::filesystem::last_write_time(folder, old);
  };
  // Alone, and as the walks of one computation do (the days' races read whole and kept).
  auto found = [](bool scoped) {
    std::optional<BaseTimeScope> scope;
    if (scoped) scope.emplace();
    return FindPreviousRaceDay("20240301");
  };
  for (const bool scoped : {false, true, false, true}) {
    SCOPED_TRACE(scoped);
    write("20240225", '7');
    EXPECT_EQ(found(scoped), "20240225");
    EXPECT_EQ(found(scoped), "20240225");
    write("20240228", '7');
    EXPECT_EQ(found(scoped), "20240228");
    EXPECT_EQ(found(!scoped), "20240228");
    write("20240228", '9');  // its one race cancelled
    EXPECT_EQ(found(scoped), "20240225");
    EXPECT_EQ(found(!scoped), "20240225");
  }
  // A scope takes the races of the day found with the day: they are those its file holds now.
  for (const char* course : {"06", "05", "06"}) {
    SCOPED_TRACE(course);
    write("20240228", '7', course);
    const BaseTimeScope scope;
    EXPECT_EQ(FindPreviousRaceDay("20240301"), "20240228");
    EXPECT_EQ(FindPreviousRaceDay("20240301", "06"), std::string(course) == "06" ? "20240228" : "20240225");
    EXPECT_EQ(FindPreviousRaceDay("20240301", "05"), std::string(course) == "05" ? "20240228" : "");
  }
}

// Inside a scope a meeting's file is read once for all its dates, a line added for one date
// included: the base times are those the file gives read afresh.
TEST_F(BaseTimes, AScopeReadsAMeetingsFileOnce) {
  StoreADayNotYetInItsMeetingsFile();
  const std::string file = BaseTimeFile("20240310", "06", "02", "");
  int scoped[2] = {};
  {
    const BaseTimeScope scope;
    scoped[1] = ComputeBaseTime("20240311060206", J("芝"), "17", J("良"));  // adds its day's line
    const FileReadLog log;
    scoped[0] = ComputeBaseTime("20240310060205", J("芝"), "17", J("良"));
    EXPECT_FALSE(log.Paths().contains(file));
  }
  ASSERT_EQ(ReadLineFile(file)->size(), 6u);
  EXPECT_EQ(scoped[0], 3290);  // (3300 + 3280) div 2: the line added is pooled
  EXPECT_EQ(scoped[0], ComputeBaseTime("20240310060205", J("芝"), "17", J("良")));
  EXPECT_EQ(scoped[1], ComputeBaseTime("20240311060206", J("芝"), "17", J("良")));
}

TEST_F(BaseTimes, RaceDayFinders) {
  for (const char* date : {"20240229", "20240602", "20240225"}) {
    RaceSpec r;
    r.date = date;
    store_.Race(r);
  }
  RaceSpec cancelled;
  cancelled.date = "20240227";
  cancelled.dataKind = '9';
  store_.Race(cancelled);
  store_.Write();
  EXPECT_EQ(FindPreviousRaceDay("20240301"), "20240229");
  EXPECT_EQ(FindPreviousRaceDay("20240229"), "20240225");
  EXPECT_EQ(FindPreviousRaceDay("20240229", "05"), "");
  EXPECT_EQ(FindPreviousRaceDay("20240229", "06", "03"), "");
  EXPECT_EQ(FindNextRaceDay("20240225", "06", "02"), "20240229");
  EXPECT_EQ(FindNextRaceDay("20240530"), "");  // the day after today is not looked at
  EXPECT_EQ(FindPreviousRaceDay("x"), "");
}

// Without a course the next race day is the first whose race file holds a race that counts,
// wherever in the file it stands.
TEST_F(BaseTimes, NextRaceDayOfAnyCourseSkipsCancelledRaces) {
  RaceSpec allCancelled;
  allCancelled.date = "20240227";
  allCancelled.dataKind = '9';
  store_.Race(allCancelled);
  for (int number : {1, 2, 3}) {
    RaceSpec r;
    r.date = "20240301";
    r.number = number;
    r.dataKind = number == 1 ? '9' : number == 2 ? '0' : '7';
    store_.Race(r);
  }
  RaceSpec later;
  later.date = "20240310";
  store_.Race(later);
  store_.Write();
  EXPECT_EQ(FindNextRaceDay("20240225"), "20240301");
  EXPECT_EQ(FindNextRaceDay("20240301"), "20240310");
  EXPECT_EQ(FindNextRaceDay("20240310"), "");
}

}  // namespace
}  // namespace zk
