#include "racehistory/past_ten_years.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_store.h"
#include "core/store_fixture.h"
#include "platform/text/cp932.h"
#include "racehistory/history_store.h"

namespace zk {
namespace {

using test::AddPayouts;
using test::AddRace;
using test::AddRunner;
using test::Placed;
using test::Race;
using test::Runner;

using State = PastTenYearsRow::State;

class PastTenYearsFill : public test::TempStore {
 protected:
  void SetUp() override {
    TempStore::SetUp();
    Core.RankingFolder = root_.string() + "/own";
  }
  static Race Named(const std::string& key, const char* name) {
    Race r;
    r.key = key;
    r.shortName = J(name);
    r.laps = test::kEvenLaps;
    return r;
  }
};

TEST_F(PastTenYearsFill, RenamedRaceAndAMissingYear) {
  // 2023: the race itself, second in its day's file.
  AddRace(Named("2023031206020511", "弥生賞"));
  const Race y2023 = Named("2023031206020512", "京成Ａ");
  AddRace(y2023);
  Runner second = Placed("05", "02");
  second.margin = "112";
  second.name = J("セカンド");
  second.popularity = "03";
  for (const Runner& r : {Placed("03", "01"), second, Placed("07", "03"), Placed("01", "04")}) AddRunner(y2023.key, r);
  AddPayouts(y2023.key, 450, 150, 700, 1230);
  // 2022: not run. 2021: a month earlier, under its former name, a dead heat for first; no
  // quinella sold.
  const Race y2021 = Named("2021022806020811", "京王Ａ");
  AddRace(y2021);
  for (const Runner& r : {Placed("02", "01"), Placed("04", "01"), Placed("06", "03")}) AddRunner(y2021.key, r);
  AddPayouts(y2021.key, 600, 200, 780, 0);
  // 2020: searched from February on; only two runners placed; no payouts.
  const Race y2020 = Named("2020022306020811", "京王Ａ");
  AddRace(y2020);
  for (const Runner& r : {Placed("01", "01"), Placed("02", "02")}) AddRunner(y2020.key, r);

  std::vector<int> changes;
  const PastTenYears p =
      FillPastTenYears({J("京成Ａ"), false, "20240310"}, [&](const PastTenYears&, int row) { changes.push_back(row); });
  EXPECT_EQ(p.searched, 10);
  const std::array<State, 4> states{State::kFound, State::kNotFound, State::kFound, State::kFound};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.rows[i].state, states[i]) << i;
  for (int i = 4; i < 10; ++i) EXPECT_EQ(p.rows[i].state, State::kNotFound) << i;
  EXPECT_EQ(p.rows[1].year, "2022");
  EXPECT_TRUE(p.rows[1].title.empty());
  EXPECT_EQ(changes.front(), 0);
  EXPECT_EQ(changes.back(), 9);

  const PastTenYearsRow& a = p.rows[0];
  EXPECT_EQ(a.raceKey, y2023.key);
  EXPECT_EQ(a.dateText, "03/12");
  EXPECT_EQ(a.title, J("中山 京成Ａ（1000万）"));
  EXPECT_EQ(a.conditions, J("［３歳上，馬齢］"));
  EXPECT_EQ(a.courseText, J("芝1600m晴良 ８頭"));
  EXPECT_EQ(a.pace, J("　Ｍ"));
  const PastTenYearsLine& w = a.lines[0];
  EXPECT_EQ(w.place, J("１"));
  EXPECT_EQ(w.sexAge, J("牡４"));
  EXPECT_EQ(w.timeOrMargin, J("1分34秒5"));
  EXPECT_EQ(w.last3f, J("34秒5"));
  EXPECT_EQ(w.weightJockey, J("５７武豊"));
  EXPECT_EQ(w.corners, " 2- 2- 1");
  EXPECT_EQ(w.numberPopularity, J("３番１人"));
  EXPECT_EQ(w.bodyWeight, "480");
  EXPECT_EQ(a.lines[1].timeOrMargin, J(" １1/2"));  // drawn after a blank
  EXPECT_EQ(a.lines[1].numberPopularity, J("５番３人"));
  EXPECT_EQ(a.lines[2].place, J("３"));
  EXPECT_EQ(a.WinPayoutLine(), J("単勝   450円"));
  EXPECT_EQ(a.SecondPayoutLine(), J("馬連  1230円"));

  const PastTenYearsRow& b = p.rows[2];
  EXPECT_EQ(b.dateText, "02/28");
  EXPECT_EQ(b.lines[0].place, J("１"));
  EXPECT_EQ(b.lines[1].place, J("１"));
  EXPECT_EQ(b.lines[2].place, J("３"));
  EXPECT_EQ(b.SecondPayoutLine(), J("枠連   780円"));

  const PastTenYearsRow& c = p.rows[3];
  EXPECT_EQ(c.raceKey, y2020.key);
  EXPECT_EQ(c.lines[1].place, J("２"));
  EXPECT_TRUE(c.lines[2].place.empty());  // no runner for the third line: it stays empty
  EXPECT_TRUE(c.lines[2].name.empty());
  EXPECT_TRUE(c.WinPayoutLine().empty());

  EXPECT_EQ(p.winAverage, J("平均単勝配当   525円"));
  EXPECT_EQ(p.secondAverage, J("平均馬連配当  1005円"));
}

// The months around the race's own are taken across the turn of the year: a December race is
// looked for in January of the next year's folder, a January race in December of the year before.
TEST_F(PastTenYearsFill, MonthSearchCrossesTheTurnOfTheYear) {
  struct Case {
    const char* name;
    const char* raceDate;
    const char* expected;  // the key found for last year
    const char* tooFar;    // the same name eleven months away, in the searched year's own folder
  };
  for (const Case& c : {Case{"朝日Ｃ", "20241215", "2024010706010111", "2023010806010111"},
                        Case{"京金杯", "20240114", "2022121809050611", "2023121709050611"}}) {
    std::filesystem::remove_all(root_);
    AddRace(Named(c.tooFar, c.name));
    AddRace(Named(c.expected, c.name));
    const PastTenYears p = FillPastTenYears({J(c.name), false, c.raceDate});
    EXPECT_EQ(p.rows[0].state, State::kFound) << c.name;
    EXPECT_EQ(p.rows[0].raceKey, c.expected) << c.name;
    EXPECT_EQ(p.rows[0].year, "2023");
    EXPECT_NE(p.rows[1].raceKey, c.expected) << c.name;  // the race found is not found twice
    // Without payouts nothing enters the averages.
    EXPECT_EQ(p.winAverage, J("平均単勝配当"));
    EXPECT_EQ(p.secondAverage, J("平均馬連配当"));
  }
}

// One day's race file of records (short name, condition, grade, data kind).
struct Rec {
  const char* name;
  const char* condition = "010";
  const char* grade = " ";
  char kind = '7';
};

using SameRace = test::TempStore;

TEST_F(SameRace, NamesFormerNamesAndExceptions) {
  struct Case {
    const char* query;
    bool graded;
    std::vector<Rec> records;
    int expected;
  };
  const std::vector<Case> cases{
      {"京成Ａ", false, {{"弥生賞"}, {"京王Ａ"}}, 2},
      {"新潟２", false, {{"新潟３"}}, 1},                    // ages counted a year higher
      {"京王２", false, {{"京成３"}}, 1},                    // the former name of its age wording
      {"フェア", true, {{"フェア", "010"}, {"テ３牝"}}, 2},  // graded: the non-open race is another
      {"フェア", false, {{"フェア", "999"}, {"フェア", "010"}}, 2},
      {"アイビ", false, {{"アイビ", "010", "E"}}, 1},
      {"アイビ", true, {{"アイビ", "010", "E"}}, 0},
      {"オーロ", false, {{"オーロ", "009"}}, 0},
      {"朝ＦＳ", false, {{"朝日３"}}, 1},                               // the second former name
      {"京成Ａ", false, {{"京成Ａ", "010", " ", '9'}, {"京成Ａ"}}, 2},  // cancelled record skipped
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(root_);
    std::string path;
    int number = 1;
    for (const Rec& r : c.records) {
      Race race;
      char key[32];
      std::snprintf(key, sizeof key, "20200412050201%02d", number++);
      race.key = key;
      race.shortName = J(r.name);
      race.condition = r.condition;
      race.grade = r.grade;
      race.dataKind = r.kind;
      path = AddRace(race);
    }
    EXPECT_EQ(FindSameRaceRecord(path, {J(c.query), c.graded, "20210412"}), c.expected) << c.query << c.graded;
  }
  EXPECT_EQ(FindSameRaceRecord(Path("none.dat"), {J("京成Ａ"), false, "20210412"}), 0);
}

TEST(PastTenYearsTexts, MarginsAndSpeedIndex) {
  struct Case {
    const char* code;
    const char* text;
  };
  for (const Case& c : {Case{"112", "１1/2"}, Case{" 12", " 1/2"}, Case{"A  ", "  頭  "}, Case{"2  ", "  ２  "},
                        Case{"D  ", " 同着  "}, Case{"Z  ", "  10  "}}) {
    EXPECT_EQ(MarginCodeText(c.code), J(c.text)) << c.code;
  }
  PastTenYearsRow row;
  row.winnerSpeedIndex = 564;
  EXPECT_EQ(row.SpeedIndexLine(), J("SP指数…５６"));
  row.winnerSpeedIndex = 55;
  EXPECT_EQ(row.SpeedIndexLine(), J("SP指数…０６"));
  row.winnerSpeedIndex = 0;
  EXPECT_TRUE(row.SpeedIndexLine().empty());
}

}  // namespace
}  // namespace zk
