// The race result display: laps and pace, payouts, grades, the corner view and a race that is
// not stored.

#include "result/result_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "result/result_fixture.h"

namespace zk::test {
namespace {

// Converts CP932 output to UTF-8, so the expectations can be written as plain UTF-8 literals.
std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

std::vector<std::string> U(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(U(l));
  return out;
}

// Writes each lap as three digits in tenths of a second, prefixing one "0" below 100, and pads the
// result with '0' to the 75-character lap field. For example, {70, 110} gives "070110" followed by
// 69 zeros.
std::string Laps(std::initializer_list<int> laps) {
  std::string text;
  for (int l : laps) text += (l < 100 ? "0" : "") + std::to_string(l);
  return text + std::string(75 - text.size(), '0');
}

TEST(ResultLaps, TheHalvesThePaceAndTheLapList) {
  struct Case {
    int distance;
    std::string laps;
    const char* line1;
    const char* line2;
  };
  // 4250 m is 50 m plus 21 × 200 m. The first lap is therefore 4.0 s, followed by 21 laps of 13.0
  // s. The first 600 m come to 4.0 + 13.0 + 13.0 + ¾ × 13.0 = 39.75, shown as 39.8.
  std::string long4250 = "040";
  for (int k = 0; k < 21; ++k) long4250 += "130";
  const Case cases[] = {
      // 1150 m: the first lap is 150 m, a quarter of lap 4 completes the first 600 m.
      {1150, Laps({70, 110, 115, 120, 120, 118}), "前半32.5(推定)　後半35.8　Ｈペース",
       "(07.0-11.0-11.5-12.0-12.0-11.8)"},
      {1200, Laps({120, 120, 120, 120, 120, 120}), "前半36.0　後半36.0　Ｍペース",
       "(12.0-12.0-12.0-12.0-12.0-12.0)"},
      // "遅Ｍ" gains its "め".
      {1200, Laps({122, 120, 120, 120, 120, 120}), "前半36.2　後半36.0　遅めＭペース",
       "(12.2-12.0-12.0-12.0-12.0-12.0)"},
      // 4250 m: 22 laps, the last three of them the second half.
      {4250, long4250 + std::string(75 - long4250.size(), '0'), "前半39.8(推定)　後半39.0　Ｓペース", nullptr},
      {1600, Laps({0, 0}), "(ラップタイム不明)", ""},
  };
  // The third argument is "7" for every case here; "9" below produces the cancellation line
  // instead.
  for (const Case& c : cases) {
    const LapLines l = ComposeLapLines(c.distance, c.laps, "7");
    EXPECT_EQ(U(l.line1), c.line1) << c.distance;
    if (c.line2) {
      EXPECT_EQ(U(l.line2), c.line2) << c.distance;
    }
  }
  // Twenty-two laps are joined by 21 dashes. The second half is the last three laps, 3 × 130 = 390
  // tenths.
  const LapLines longRace = ComposeLapLines(4250, long4250 + std::string(75 - long4250.size(), '0'), "7");
  EXPECT_EQ(std::count(longRace.line2.begin(), longRace.line2.end(), '-'), 21);
  EXPECT_EQ(longRace.secondHalf, 390);
  // A cancelled race has its line and no lap list.
  const LapLines cancelled = ComposeLapLines(1200, Laps({120, 120}), "9");
  EXPECT_EQ(U(cancelled.line1), "※降雪・暴風雨等の影響により中止になりました。");
  EXPECT_EQ(cancelled.line2, "");
  EXPECT_EQ(cancelled.firstHalf, 0);
}

TEST(ResultGrade, TheDomesticGradeRule) {
  struct Case {
    const char* grade;
    const char* date;
    const char* condition;
    int edition;
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"A", "20080525", "サラ系３歳（国際）", 5, "目黒記", "（JpnⅠ）"},
      {"A", "20080525", "サラ系３歳（国際）", 5, "東京優", "（ＧⅠ）"},
      {"B", "20100525", "サラ系３歳", 1, "目黒記", "（ＧⅡ）"},
      {"C", "20090301", "サラ系４歳以上", 40, "中山記", "（JpnⅢ）"},
      {"A", "20081201", "サラ系３歳（国際）", 2, "ジャパ", "（JpnⅠ）"},
      {"A", "20080301", "海外", 1, "目黒記", "（ＧⅠ）"},
      {"A", "20111010", "サラ系３歳以上（国際）", 24, "南部杯", "（JpnⅠ）"},
      {"F", "20080412", "障害４歳以上", 10, "中山大", "（J・GⅠ）"},
      {"D", "20080412", "", 1, "", "（重賞）"},
      {"E", "20080412", "", 1, "", ""},
  };
  // Condition and name are converted to CP932 on the way in, and the result is converted back to
  // UTF-8 for comparison.
  for (const Case& c : cases) {
    EXPECT_EQ(U(ResultGradeText(c.grade, c.date, J(c.condition), c.edition, J(c.name))), c.shown)
        << c.grade << " " << c.date << " " << c.name;
  }
}

// Each single-number entry is a two-digit horse number followed by a nine-digit payout in yen, so
// "01000000450" gives "(１番)450円". Combination entries carry two or three numbers first: "0112" is
// horses 1 and 12.
TEST(ResultPayouts, GroupsEndAtTheirFirstEmptyEntry) {
  std::string hr = testing::ServiceRecord("HR", '2', {{HR.raceKey, "2024051205021011"}});
  testing::SetField(hr, HR.win.At(0), "01000000450" "01");
  testing::SetField(hr, HR.place.At(0), "01000000150" "01");
  testing::SetField(hr, HR.place.At(1), "00000000000" "00");  // the second place entry is "00"
  testing::SetField(hr, HR.place.At(2), "03000000300" "03");  // and what follows is not read
  testing::SetField(hr, HR.bracketQuinella.At(0), "0000000000000");
  testing::SetField(hr, HR.quinella.At(0), "0112" "000001230" "004");
  testing::SetField(hr, HR.exacta.At(0), "0112" "000002500" "007");
  testing::SetField(hr, HR.wide.At(0), "0112" "000000500" "005");
  testing::SetField(hr, HR.wide.At(1), "0103" "000000600" "006");
  testing::SetField(hr, HR.trio.At(0), "011203" "000005000" "010");
  testing::SetField(hr, HR.trifecta.At(0), "011203" "000030000" "0040");
  // Horse numbers below 10 are shown in full width and 12 stays half width. An all-zero bracket
  // entry is shown as "発売なし". Trio and trifecta join their numbers with ASCII hyphens.
  EXPECT_EQ(U(ComposePayoutLines(hr)),
            (std::vector<std::string>{" 単勝 (１番)450円   複勝 (１番)150円",
                                      " 馬連 (１－12)1230円   枠連 発売なし   馬単 (１－12)2500円",
                                      " 三連複 (１-12-３)5000円   三連単 (１-12-３)30000円",
                                      " ワイド (１－12)500円 (１－３)600円"}));
  // Brackets are always full width.
  testing::SetField(hr, HR.bracketQuinella.At(0), "18" "000000990" "02");
  EXPECT_EQ(U(ComposePayoutLines(hr)[1]), " 馬連 (１－12)1230円   枠連 (１－８)990円   馬単 (１－12)2500円");
  // No record, or an unpaid win: one line.
  EXPECT_EQ(U(ComposePayoutLines("")), std::vector<std::string>{" (配当不明)"});
  // A blank horse number on the win entry makes the whole record count as unknown.
  testing::SetField(hr, HR.win.At(0), "  000000450" "01");
  EXPECT_EQ(U(ComposePayoutLines(hr)), std::vector<std::string>{" (配当不明)"});
}

TEST(ResultCorners, SingleDigitNumbersInFullWidth) {
  // Single digits, '-' and '=' become full width, while two-digit numbers, brackets, commas and
  // '*' keep their form. The trailing "   9" after the spaces is not shown.
  EXPECT_EQ(U(CornerOrderText("1,2-(10,11)=12*3   9")), "１,２－(10,11)＝12*３");
  EXPECT_EQ(U(CornerOrderText("(*10,1),18-2")), "(*10,１),18－２");

  std::array<std::string, 4> corners;
  // Each corner field is the corner number, a space, then the passing order padded with spaces.
  // The first-half text passed in is appended to the first corner's line.
  corners[0] = "3 " + std::string("5,1-2") + std::string(65, ' ');
  corners[1] = "4 " + std::string("1,5=2") + std::string(65, ' ');
  const std::vector<std::string> view = ComposeCornerView(corners, J(" 前半35.0"), "17");
  ASSERT_EQ(view.size(), 4u);
  EXPECT_EQ(U(view[2]), " ３角 ５,１－２    前半35.0");
  EXPECT_EQ(U(view[3]), " ４角 １,５＝２");
  // A straight course has no corners to show.
  const std::vector<std::string> straight = ComposeCornerView({}, J(" 前半35.0"), "10");
  EXPECT_EQ(U(straight.back()), " (このレースは直線競馬のため、各馬の展開データはありません。)");
  // Even with no corners and no first-half text, the view of a course that is not "10" still has
  // six lines.
  EXPECT_EQ(ComposeCornerView({}, "", "17").size(), 6u);
}

using ResultDisplay = ResultStore;

// The key 2024051205021011 holds the date 20240512, course 05, meeting 02, day 10 and race 11.
// That is why the header reads "２回東京10日" and "東京１１Ｒ", and the start time 1540 becomes "15:40".
TEST_F(ResultDisplay, TheHeaderOfAStoredRace) {
  std::string ra = Race("2024051205021011", 1600, "17", "120115118121122120115119");
  testing::SetField(ra, RA.raceName, J("ヴィクトリアマイル"));
  testing::SetField(ra, RA.grade, "A");
  testing::SetField(ra, RA.weather, "1");
  testing::SetField(ra, RA.turfGoing, "2");
  testing::SetField(ra, RA.startTime, "1540");
  testing::AddRecord(ra);
  ASSERT_TRUE(DisplayRaceResult("2024051205021011", "", "", 0, ""));
  EXPECT_EQ(U(Result.Header.kaisai), "２回東京10日");
  EXPECT_EQ(U(Result.Header.hiduke), "24/05/12 15:40");
  EXPECT_EQ(U(Result.Header.race), "東京１１Ｒ ヴィクトリアマイル");
  EXPECT_EQ(U(Result.Header.jouken).substr(0, 12), "（ＧⅠ）");
  EXPECT_EQ(U(Result.Header.course), "芝1600m 晴 稍重");
  EXPECT_EQ(U(Result.RaceGoing), "稍重");
  // Six comes from the fixture's default registered and starter count "06".
  EXPECT_EQ(Result.RunnerCount, 6);
  // No runner records: every row is an empty slot, the first says "不明".
  EXPECT_EQ(U(Result.Grid[1][0]), "不明");
  EXPECT_EQ(Result.Grid.size(), 20u);
}

TEST_F(ResultDisplay, AMissingRaceLeavesNothingOfThePreviousOne) {
  AddRace("2024051205021011");
  testing::AddRecord(Runner("2024051205021011", 1, 1, "1345", "アイウエオ"));
  ASSERT_TRUE(DisplayRaceResult("2024051205021011", "", "", 0, ""));
  ASSERT_FALSE(Result.PayoutLines.empty());
  // With no horse name asked for, the winner's name is prefixed with "＞".
  EXPECT_EQ(U(Result.Grid[1][2]).substr(0, 18), "＞アイウエオ");

  // Key ...12 has no race record, so the call returns false. The header still names race 12 from
  // the key alone.
  EXPECT_FALSE(DisplayRaceResult("2024051205021012", "", "", 0, ""));
  EXPECT_EQ(U(Result.Header.race), "東京１２Ｒ");
  EXPECT_EQ(U(Result.Header.jouken), "（このレースのデータは、登録されていません。）");
  EXPECT_TRUE(Result.PayoutLines.empty());
  EXPECT_EQ(Result.RunnerCount, 0);
  // Row 0 is skipped; every row below it must be reset to a single space, with no cell of the
  // previous race left.
  for (const auto& row : std::vector<std::vector<std::string>>(Result.Grid.begin() + 1, Result.Grid.end())) {
    for (const std::string& cell : row) EXPECT_EQ(cell, " ");
  }
}

}  // namespace
}  // namespace zk::test
