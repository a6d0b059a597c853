/*
 * Checks the race-rule helpers: weekday and going names, race-name abbreviation, grade and class
 * texts, class levels, the going of a race record, the gap in a passing order, and the amount used
 * for the earnings class. Most tests feed tables of inputs through one function each. The last
 * fixture writes a race record into a temporary store so that EarningsClassAmount can take its
 * amount from the stored race instead of from the prize passed in.
 */
#include "core/race_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_store.h"
#include "core/record_layouts.h"
#include "platform/text/cp932.h"
#include "store_fixture.h"

namespace zk {
namespace {

// Codes 1 to 8 map in order onto the eight day names. Any other text, including "0", "9", "11" and
// empty, gives a full-width blank.
TEST(RaceRules, WeekdayCodeName) {
  const char* names[] = {"土", "日", "祝", "月", "火", "水", "木", "金"};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(WeekdayCodeName(std::to_string(k)), J(names[k - 1]));
  for (const char* other : {"9", "0", "", "11"}) EXPECT_EQ(WeekdayCodeName(other), J("　")) << other;
}

// Trailing full-width padding is dropped and sponsor prefixes ending in 賞 or 杯 are removed.
// Endings such as カップ, ステークス and トロフィー shrink to a full-width letter, and some whole names are
// replaced outright.
TEST(RaceRules, AbbreviateRaceName) {
  struct Case {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"朝日チャレンジカップ", "朝日チャレンジＣ"},
      {"チャレンジカップ", "ＣＣ"},
      {"ジャパンカップ", "ジャパンＣ"},
      {"有馬記念　　　　　　　　　　　　　　　　　　　　　　　　　　", "有馬記念"},
      {"サンケイスポーツ賞フローラステークス", "フローラＳ"},
      {"日刊賞２歳ステークス", "日刊賞２歳Ｓ"},  // no cut before 歳 + Ｓ
      {"京王杯スプリングカップ", "京王杯スプリングＣ"},
      {"読売マイラーズカップ", "マイラーズＣ"},
      {"報知杯弥生賞", "弥生賞"},
      {"日刊スポーツ賞中山金杯", "中山金杯"},
      {"中日新聞社賞有馬記念", "有馬記念"},
      {"テレビ東京杯青葉賞", "青葉賞"},
      {"東京新聞賞秋分賞", "秋分賞"},
      {"ＨＴＢ杯北斗特別", "北斗特別"},
      {"農林水産省賞典皐月賞", "皐月賞"},
      {"ＪＲＡ８０周年記念中山記念", "中山記念"},
      {"開場８０周年記念", "開場８０周年記念"},
      {"フューチュリティステークス", "朝日杯ＦＳ"},
      {"ニュージーランドトロフィー", "ニュージーランドＴ"},
      {"産経賞オールカマー", "オールカマー"},
      {"阪神ジュベナイルフィリーズ", "阪神ジュベナイルＦ"},
      {"フィリーズレビュー", "フィリーズレビュー"},
      {"アイビスサマーダッシュ", "アイビスサマーＤ"},
      {"ゴールデンホイップトロフィー", "ＧホイップＴ"},
      {"東京競馬場特別", "特別"},
      {"", ""},
  };
  // The input is turned into CP932 and the result back into UTF-8, so the expected texts can stay
  // plain literals.
  for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(AbbreviateRaceName(J(c.name))), c.shortName) << c.name;
}

// The condition code is read as hundreds: "016" gives 16 × 100 = 1600, shown as "1600" short and
// "1600万" long. The course codes "44" and "A6" replace the class with 地方 and 海外. A grade letter
// outranks the condition, so "005" with grade "A" gives ＧⅠ. A blank condition gives two full-width
// blanks short and an empty long text.
TEST(RaceRules, GradeClassTexts) {
  struct Case {
    const char* condition;
    const char* grade;
    const char* course;
    std::string shortText, longText;
  } cases[] = {
      {"005", " ", "05", " 500", J("500万")},
      {"016", " ", "05", "1600", J("1600万")},
      {"100", " ", "05", "1000", J("10000")},  // both cut to their width
      {"000", " ", "44", J("地方"), J("地方")},
      {"000", " ", "A6", J("海外"), J("海外")},
      {"000", " ", "05", " 0", J("000万")},
      {"999", "E", "05", J("ＯＰ"), J("ＯＰ")},
      {"701", " ", "05", J("新馬"), J("新馬")},
      {"702", " ", "05", J("未出"), J("未出走")},
      {"703", " ", "05", J("未勝"), J("未勝利")},
      {"005", "A", "05", J("ＧⅠ"), J("ＧⅠ")},
      {"999", "C", "05", J("ＧⅢ"), J("ＧⅢ")},
      {"999", "D", "05", J("重賞"), J("重賞")},
      {"999", "G", "05", J("ＪⅡ"), J("J・GⅡ")},
      {"   ", " ", "05", J("　　"), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GradeClassText(c.condition, c.grade, c.course), c.shortText) << c.condition << c.grade << c.course;
    EXPECT_EQ(GradeClassLongText(c.condition, c.grade, c.course), c.longText) << c.condition << c.grade << c.course;
  }
}

// By the table, the level depends on all four inputs together. " 500" kind 11 gives 7 with an age
// bonus and 3 without, and ＧⅡ gives 12 for kind 13 but 11 for kind 21. The symbols A20 and B00
// lower "1000" from 7 to 6 and M20 to 5. A level of 0 comes from a local race or from 未勝 with kind
// 13 and symbol B20.
TEST(RaceRules, ClassLevel) {
  struct Case {
    std::string classText;
    const char* kind;
    const char* symbol;
    int ageBonus;
    int level;
  } cases[] = {
      {"1000", "12", "A00", 1, 7},   {"1000", "12", "A00", 0, 5},   {" 500", "11", "A00", 1, 7},
      {" 500", "11", "A00", 0, 3},   {"1600", "13", "A00", 1, 7},   {J("未勝"), "11", "A00", 1, 5},
      {J("新馬"), "22", "A00", 1, 3}, {J("ＯＰ"), "11", "A00", 1, 9}, {J("ＪⅢ"), "18", "A00", 0, 11},
      {J("ＧⅡ"), "21", "A00", 0, 11}, {J("ＧⅡ"), "13", "A00", 0, 12}, {J("ＧⅠ"), "11", "A00", 0, 12},
      {J("ＧⅠ"), "13", "A00", 0, 13}, {"1000", "12", "A20", 1, 6},   {"1000", "12", "B00", 1, 6},
      {"1000", "12", "M20", 1, 5},   {J("未勝"), "13", "B20", 0, 0}, {J("地方"), "", "", 0, 0},
  };
  for (const Case& c : cases) {
    // ClassLevel takes the age bonus as an unsigned byte, so the table's int is narrowed here.
    EXPECT_EQ(ClassLevel(c.classText, c.kind, c.symbol, static_cast<std::uint8_t>(c.ageBonus)), c.level)
        << Cp932ToUtf8(c.classText) << " " << c.kind << " " << c.symbol << " " << c.ageBonus;
  }
}

// Each case builds a blank race record of full length and writes only the track code and the two
// going characters at their layout offsets. This isolates the choice between the turf and the dirt
// going.
TEST(RaceRules, GoingOfARaceRecordFollowsItsTrack) {
  struct Case {
    const char* track;
    char turf, dirt;
    int code;
  } cases[] = {
      {"17", '2', '4', 2},  // turf: the turf going
      {"23", '2', '4', 4},  // dirt tracks take the dirt going
      {"24", '1', '3', 3},
      {"52", '1', '3', 3},  // the jump track from turf onto dirt
      {"51", '1', '3', 1},  // other jump tracks: the turf going
      {"17", '0', '1', 0},  // not announced
      {"17", '7', '1', 0},  // not a going code
  };
  for (const Case& c : cases) {
    std::string ra(layout::RA.kLength, ' ');
    ra.replace(layout::RA.track.offset, 2, c.track);
    ra[layout::RA.turfGoing.offset] = c.turf;
    ra[layout::RA.dirtGoing.offset] = c.dirt;
    EXPECT_EQ(RaceGoingCode(ra), c.code) << c.track << c.turf << c.dirt;
  }
  EXPECT_EQ(RaceGoingCode(""), 0);  // a record cut short
  // Codes 1 to 4 map onto both the full names and the one-letter forms. GoingCodeOfName accepts
  // only the full names, so the letter 稍 alone gives 0.
  const char* names[] = {"良", "稍重", "重", "不良"};
  const char* letters[] = {"良", "稍", "重", "不"};
  for (int code = 1; code <= 4; ++code) {
    EXPECT_EQ(GoingName(code), J(names[code - 1]));
    EXPECT_EQ(GoingLetter(code), J(letters[code - 1]));
    EXPECT_EQ(GoingCodeOfName(J(names[code - 1])), code);
  }
  EXPECT_EQ(GoingName(0), "");
  EXPECT_EQ(GoingLetter(5), "");
  EXPECT_EQ(GoingCodeOfName(J("稍")), 0);
  // SurfaceOfTrack takes the track code as a number: 24 is dirt, 52 is jump and 10 is turf.
  EXPECT_EQ(SurfaceOfTrack(24), J("ダ"));
  EXPECT_EQ(SurfaceOfTrack(52), J("障"));
  EXPECT_EQ(SurfaceOfTrack(10), J("芝"));
}

// By the table, a comma adds 2, a dash 4 and an equals sign 10, counted up to the given position.
// So "1,2-3" gives 2 at position 3 and 2 + 4 = 6 at position 5, while commas inside parentheses
// add nothing.
TEST(RaceRules, PassingOrderGap) {
  struct Case {
    const char* order;
    int position;
    int gap;
  } cases[] = {
      {"1,2-3", 5, 6},    // "," 1 + "-" 2
      {"1,2-3", 3, 2},
      {"1,2-3", 1, 0},
      {"1=2", 3, 10},
      {"(1,2)-3", 7, 4},  // the group before: ")" then "-" counts once
      {"1-(2,3)", 6, 4},  // inside a group: "," does not count
      {"1,(2,3)", 4, 4},
      {"1,2", 99, 2},     // a position past the end takes the whole text
  };
  for (const Case& c : cases) EXPECT_EQ(PassingOrderGap(c.order, c.position), c.gap) << c.order << " @" << c.position;
}

// The key's first four digits are the year and its ninth and tenth the racecourse ("30" is local).
// Without a grade or an open condition, a winner gets a table amount chosen by year, kind and
// condition, and other places get zero. On the prize path half the prize is cut to thousands:
// 23456 / 2 = 11728 becomes 11000, and a non-numeric prize gives eight zeros.
TEST(RaceRules, EarningsClassAmountFromTheTables) {
  struct Case {
    const char* key;
    const char* kind;
    const char* grade;
    const char* condition;
    const char* place;
    const char* prize;
    const char* amount;
  } cases[] = {
      {"2008061505030811", "13", " ", "005", "01", "00000000", "00050000"},
      {"2003061505030811", "13", " ", "010", "01", "00000000", "00060000"},
      {"2008061505030811", "13", " ", "005", "02", "00000000", "00000000"},  // second place, no grade
      {"2008061505030811", "13", " ", "005", "03", "00000000", "00000000"},
      {"2008061530030811", "13", " ", "005", "01", "00000000", "00000000"},  // a local racecourse
      {"2008061505030811", "13", " ", "015", "01", "00000000", "00000000"},
      {"2005061505030811", "13", " ", "015", "01", "00000000", "00090000"},
      {"2006061505030811", "11", " ", "005", "01", "00000000", "00050000"},
      {"2006061505030811", "12", " ", "005", "01", "00000000", "00040000"},
      {"2006061505030811", "12", " ", "016", "01", "00000000", "00090000"},
      {"1985061505030811", "13", " ", "009", "01", "00000000", "00040000"},
      {"1989061505030811", "13", " ", "004", "01", "00000000", "00040000"},
      // Prize path: half the prize, cut to thousands.
      {"1985061505030811", "13", "E", "009", "01", "00008000", "00004000"},
      {"1997061505030811", "13", " ", "016", "01", "00023456", "00011000"},
      {"2008061505030811", "13", "A", "999", "02", "00010000", "00005000"},
      {"2008061505030811", "13", " ", "999", "01", "ABCDEFGH", "00000000"},
  };
  // The switch "0" keeps every case on the passed-in prize, so no store is needed here.
  for (const Case& c : cases) {
    EXPECT_EQ(EarningsClassAmount(c.key, "", c.kind, c.grade, c.condition, c.place, "0", c.prize), c.amount)
        << c.key << " " << c.kind << " " << c.condition << " " << c.place;
  }
}

// TempStore points the data folder at a fresh temporary folder for each test, so race records
// written with Put are the only ones EarningsClassAmount can find.
class EarningsFromRaceRecord : public test::TempStore {};

// With switch "1", a stored race gives 2000 for first place and 1000 for a graded second place.
// Otherwise the passed prize 90000 yields half, 45000.
TEST_F(EarningsFromRaceRecord, ReadsThePrizeOfTheStoredRace) {
  const std::string key = "2008061505030811";
  // The file name carries the year and the race date of the key, the key goes at offset 11 and two
  // eight-byte prize fields go at 769 and 777.
  Put("2008/RA/RA20080615.dat",
      test::MakeRecord("RA", kRaceRecordLength, '7', {{11, key}, {769, "00005000"}, {777, "00002000"}}));
  EXPECT_EQ(EarningsClassAmount(key, "", "13", " ", "999", "01", "1", "00090000"), "00002000");
  EXPECT_EQ(EarningsClassAmount(key, "", "13", "B", "999", "02", "1", "00090000"), "00001000");
  // Switch "0", a race of another day or a year before 2006: the prize passed in.
  EXPECT_EQ(EarningsClassAmount(key, "", "13", " ", "999", "01", "0", "00090000"), "00045000");
  // Only the last key digit differs, so no stored record matches and the passed prize is used.
  EXPECT_EQ(EarningsClassAmount("2008061505030812", "", "13", " ", "999", "01", "1", "00090000"), "00045000");
  // 2006 reads the record only for the kinds 11, 13, 18, 21 and 23.
  const std::string key2006 = "2006061505030811";
  Put("2006/RA/RA20060615.dat",
      test::MakeRecord("RA", kRaceRecordLength, '7', {{11, key2006}, {769, "00005000"}}));
  // For 2006 the record is read for kind 11 but not for kind 12, which falls back to half the
  // passed prize.
  EXPECT_EQ(EarningsClassAmount(key2006, "", "11", " ", "999", "01", "1", "00090000"), "00002000");
  EXPECT_EQ(EarningsClassAmount(key2006, "", "12", " ", "999", "01", "1", "00090000"), "00045000");
}

}  // namespace
}  // namespace zk
