// The settlement of bet lines against payout records (refunds, dead heats, every mode,
// formations paid once per winning entry), the day balance over the user's files, and the
// yearly table's per-horse shares, rows, sorts and cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balance_fixture.h"
#include "betting/balance.h"
#include "betting/balance_table.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using namespace balance_fixture;

constexpr const char* kDay = "20240623";

// One bet line settled against one payout record. stakeUnits is the tickets not refunded times
// unit, and returned is each matched payout entry times unit: the exacta box of 1, 2 and 3 with
// horse 2 refunded buys 6 ordered pairs, 4 of them hold horse 2, so 2 are charged.
struct SettleCase {
  const char* what;
  Payout payout;
  std::string code;
  // Stake units per ticket; every charged ticket and every payout is multiplied by it, so the
  // first dead heat case returns 500 × 2 = 1000.
  std::int64_t unit;
  std::int64_t stakeUnits;
  std::int64_t returned;
};

TEST(Settlement, EveryModeAgainstItsPayoutTable) {
  // A fresh record for course 05, race 11 on each call, so the entries one case chains on do not
  // carry into the next.
  const auto P = [] { return Payout(kDay, "05", 11); };
  const std::vector<SettleCase> cases = {
      {"dead heat: the first horse paid from its entry",
       P().Pay(layout::HR.win, 0, "03", 500).Pay(layout::HR.win, 1, "07", 800), J("単勝　03"), 2, 2, 1000},
      {"dead heat: the second horse from the other",
       P().Pay(layout::HR.win, 0, "03", 500).Pay(layout::HR.win, 1, "07", 800), J("単勝　07"), 1, 1, 800},
      {"a refunded win bet costs nothing", P().RefundHorse(3).Pay(layout::HR.win, 0, "07", 800), J("単勝　03"), 5, 0,
       0},
      {"place: any of its entries", P().Pay(layout::HR.place, 0, "02", 110).Pay(layout::HR.place, 1, "05", 240),
       J("複勝　05"), 1, 1, 240},
      {"exacta box of 3, horse 2 refunded: 4 of 6 tickets back",
       P().RefundHorse(2).Pay(layout::HR.exacta, 0, "0103", 1500), J("馬単　ボ03010203"), 1, 2, 1500},
      {"quinella wheel 5 to 3: matched as 03-05", P().Pay(layout::HR.quinella, 0, "0305", 1200), J("馬連　流05020308"),
       1, 2, 1200},
      {"quinella wheel 5 to 8: matched as 05-08", P().Pay(layout::HR.quinella, 0, "0508", 900), J("馬連　流05020308"),
       1, 2, 900},
      {"exacta wheel, axis second", P().Pay(layout::HR.exacta, 0, "0605", 3000), J("馬単　流２05020106"), 2, 4, 6000},
      {"exacta multi both orders", P().Pay(layout::HR.exacta, 0, "0605", 3000), J("馬単　マ１050106"), 1, 2, 3000},
      {"trifecta M1, the axis third", P().Pay(layout::HR.trifecta, 0, "010604", 25000), J("３連単M10403010206"), 1, 18,
       25000},
      {"trifecta M2, the partner first", P().Pay(layout::HR.trifecta, 0, "090204", 40000),
       J("３連単M2020401"
         "09"),
       1, 6, 40000},
      {"trio formation with overlapping legs: the trio paid once", P().Pay(layout::HR.trio, 0, "010203", 3000),
       J("３連複フ020303010201020302") + "0304", 1, CountBetCombinations(J("３連複フ020303010201020302") + "0304"),
       3000},
      {"trio F1", P().Pay(layout::HR.trio, 0, "030709", 5000), J("３連複F1070203") + "09", 1, 1, 5000},
      {"trio dead heat for third: two entries, both paid",
       P().Pay(layout::HR.trio, 0, "010203", 3000).Pay(layout::HR.trio, 1, "010204", 4000), J("３連複ボ0401020304"), 1,
       4, 7000},
      {"bracket quinella: same-bracket pairing refunded", P().RefundSameBracket(3), J("枠連　普0303"), 3, 0, 0},
      {"bracket quinella wheel, entry of two one-digit brackets", P().Pay(layout::HR.bracketQuinella, 0, "36", 700),
       J("枠連　流03020608"), 1, 2, 700},
      {"wide formation: each entry the legs form",
       P().Pay(layout::HR.wide, 0, "0102", 200)
           .Pay(layout::HR.wide, 1, "0103", 300)
           .Pay(layout::HR.wide, 2, "0203", 400),
       J("ワイドフ020200") + "01020102", 1, 1, 200},
      {"an unknown mode costs its ticket and pays nothing", P().Pay(layout::HR.quinella, 0, "0102", 900),
       J("馬連　？0102"), 1, 1, 0},
  };
  // Each record goes through ReadPayoutTable before settling, so the cases exercise the table
  // reading and the settlement together.
  for (const SettleCase& c : cases) {
    const PayoutTable table = ReadPayoutTable(c.payout.rec);
    const Settlement s = SettleBetLine(c.code, c.unit, table);
    EXPECT_EQ(s.stakeUnits, c.stakeUnits) << c.what;
    EXPECT_EQ(s.returned, c.returned) << c.what;
    // A hit is expected exactly when something is returned, so the refunded, unpaid and
    // unknown-mode cases must all report no hit.
    EXPECT_EQ(s.hit, c.returned > 0) << c.what;
  }
}

// StakeUnitsOf takes the leading digits and clears whole when anything follows them or when there
// are none; with no digits the stake is 0.
TEST(Settlement, StakeLinesAreReadByTheirLeadingDigits) {
  bool whole = true;
  EXPECT_EQ(StakeUnitsOf("12", whole), 12);
  EXPECT_TRUE(whole);
  EXPECT_EQ(StakeUnitsOf("3abc", whole), 3);
  EXPECT_FALSE(whole);
  EXPECT_EQ(StakeUnitsOf("x", whole), 0);
  EXPECT_FALSE(whole);
}

TEST(Settlement, OnlyNamesOfRealRacesAreTaken) {
  BetListName n;
  // The name is NK, the date, the course and the race; RaceKey puts four zeros between course and
  // race, the layout the generated test cuts at positions 8 and 14.
  EXPECT_TRUE(ReadBetListName("NK202406230511.dat", "2024", n));
  EXPECT_EQ(n.RaceKey(), "2024062305000011");
  // Refused: impossible dates (30 February, month 13, 29 February of a common year), a short race
  // number, a trailing suffix, a non-digit in the race or the date, and a year other than the one
  // asked for.
  for (const char* bad : {"NK202402300511.dat", "NK202313010511.dat", "NK202302290511.dat", "NK20240623051.dat",
                          "NK202406230511.dat.bak", "NK2024062305/1.dat", "NK..2406230511.dat", "NK202306230511.dat"})
    EXPECT_FALSE(ReadBetListName(bad, "2024", n)) << bad;
  // 29 February is taken in the leap year 2024.
  EXPECT_TRUE(ReadBetListName("NK202402290511.dat", "2024", n));
}

// Each test gets its own temporary data and user folders and a fixed today, and TearDown resets
// Core so no folder or date carries into the next test.
class BalanceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Core.DataFolder = dir.str() + "/JraData";
    Core.UserFolder = dir.str() + "/Yosou";
    Core.SetToday("20241231");
  }
  void TearDown() override { Core.Reset(); }
  testing::TempFolder dir;
};

TEST_F(BalanceFiles, ADayOfSettledAndUnsettledRaces) {
  Store(Payout(kDay, "05", 11).Pay(layout::HR.win, 0, "03", 450).rec);
  // Of race 11's three win lines only the two marked ones count in the first call: 2 and 1 staked,
  // 2 × 450 = 900 back; the unmarked line of 9 counts only when unmarked lines are taken.
  Bets(kDay, "05", 11, {J("単勝　03"), "2", J("○"), J("単勝　04"), "1", J("◎"), J("単勝　03"), "9", ""});
  Bets(kDay, "05", 12, {J("馬連　普0102"), "3", J("○")});   // not yet run
  Bets("20240624", "05", 1, {J("単勝　03"), "5", J("○")});  // another day
  Store(Payout(kDay, "05", 10).RefundHorse(7).rec);
  Bets(kDay, "05", 10, {J("単勝　07"), "4", J("○")});  // every bet refunded: costs nothing, still bought

  // With these flags race 12, which has no result, still adds its stake of 300 and counts as
  // bought, and race 10 counts as bought at no cost, giving three races and one hit.
  DayBalance d = ComputeDayBalance(std::string(kDay) + "????", true, false);
  EXPECT_EQ(d.stake, (2 + 1 + 3) * 100);
  EXPECT_EQ(d.returned, 900);
  EXPECT_EQ(d.racesBought, 3);
  EXPECT_EQ(d.racesHit, 1);
  EXPECT_TRUE(d.settled);
  EXPECT_EQ(d.settledUpTo, kDay);

  // With the flags the other way round, race 12 drops out of the stake and the races, while the
  // unmarked line of 9 on horse 3 adds 900 to the stake and 9 × 450 to the return.
  d = ComputeDayBalance(std::string(kDay) + "????", false, true);  // the unmarked bet counts too
  EXPECT_EQ(d.stake, (2 + 1 + 9) * 100);
  EXPECT_EQ(d.returned, 900 + 9 * 450);
  EXPECT_EQ(d.racesBought, 2);

  d = ComputeDayBalance(std::string(kDay) + "0512", true, false);  // only the race not yet run
  EXPECT_EQ(d.stake, 300);
  EXPECT_EQ(d.returned, 0);
  EXPECT_EQ(d.racesBought, 1);
  EXPECT_FALSE(d.settled);
  EXPECT_TRUE(d.settledUpTo.empty());
}

TEST_F(BalanceFiles, AStakeLineWithJunkIsReadByItsDigitsAndItsFileNamed) {
  Store(Payout(kDay, "05", 11).Pay(layout::HR.win, 0, "03", 450).rec);
  // The stake "2x" is read as 2 and its file is listed in oddStake.
  Bets(kDay, "05", 11, {J("単勝　03"), "2x", J("○")});
  // Files that are not bet lists of a real race are left alone.
  const std::string nk = Core.UserFolder + "/2024/NK/";
  // Neither this backup copy nor the name with letters for the race number is read; were either
  // read, its stake of 100 units would change the totals.
  WriteLineFile(nk + "NK202406230511.dat.bak", {"101", J("単勝　03"), "100", J("○")});
  WriteLineFile(nk + "NK2024062305AA.dat", {"101", J("単勝　03"), "100", J("○")});
  const DayBalance d = ComputeDayBalance(std::string(kDay) + "????", true, false);
  EXPECT_EQ(d.stake, 200);
  EXPECT_EQ(d.returned, 900);
  EXPECT_EQ(d.notes.oddStake, std::vector<std::string>{"NK202406230511.dat"});
}

// The balance reads every file the bet window reads, and names the files it cannot read instead
// of leaving their races out unseen: the day, the months and the bet types alike.
TEST_F(BalanceFiles, FilesAreReadAsTheBetWindowReadsThemAndTheOthersNamed) {
  const std::string nk = Core.UserFolder + "/2024/NK/NK" + kDay + "05";
  // All three races are paid, so only how each file reads decides what counts.
  for (int race : {10, 11, 12}) Store(Payout(kDay, "05", race).Pay(layout::HR.win, 0, "03", 450).rec);
  // The version line with a trailing blank is still read, so race 10 alone gives the stake of 200
  // and 2 × 450 back.
  WriteLineFile(nk + "10.dat", {"101 ", J("単勝　03"), "2", J("○")});         // a version with a trailing blank
  WriteLineFile(nk + "11.dat", {J("単勝　03"), "5", J("○")});                 // no version line
  // Written byte for byte, with a byte-order mark and CRLF line ends; like the file without a
  // version line, it is not read and is named instead.
  testing::WriteFile(nk + "12.dat", "\xEF\xBB\xBF" "101\r\n" + J("単勝　03") + "\r\n7\r\n" + J("○") + "\r\n");
  const std::vector<std::string> unreadable{"NK202406230511.dat", "NK202406230512.dat"};

  const DayBalance d = ComputeDayBalance(std::string(kDay) + "????", true, false);
  EXPECT_EQ(d.stake, 200);
  EXPECT_EQ(d.returned, 900);
  EXPECT_EQ(d.racesBought, 1);
  EXPECT_EQ(d.notes.unreadable, unreadable);
  // The year tables by month and by bet type read the same files, so they must total the same
  // stake and name the same two files.
  for (const int grouping : {kGroupMonth, kGroupBetType}) {
    SCOPED_TRACE(grouping);
    const YearTable t = ComputeYearTable("2024", grouping, false);
    std::int64_t stake = 0;
    for (const BalanceRow& r : t.rows) stake += r.stake;
    EXPECT_EQ(stake, 200);
    EXPECT_EQ(t.notes.unreadable, unreadable);
  }
}

// A bet line whose stake, amount or return a sum cannot hold is left out, and its file named,
// instead of wrapping the figures round; the other lines of the file still count.
TEST_F(BalanceFiles, BetLinesBeyondWhatASumHoldsAreLeftOutAndTheirFilesNamed) {
  // Both paid races pay 999999999 on horse 3 to a win bet of one unit.
  for (int race : {11, 12}) Store(Payout(kDay, "05", race).Pay(layout::HR.win, 0, "03", 999999999).rec);
  Bets(kDay, "05", 10, {J("単勝　03"), "6000000000", J("○"), J("単勝　04"), "6000000000", J("○")});  // not yet run
  // The first stake here fits no 64-bit integer and is left out; the line of 2 still counts and
  // returns 2 × 999999999.
  Bets(kDay, "05", 11, {J("単勝　03"), "99999999999999999999", J("○"), J("単勝　03"), "2", J("○")});
  Bets(kDay, "05", 12, {J("単勝　03"), "9999999", J("○"), J("単勝　04"), "3", J("○")});  // its return passes
  const DayBalance d = ComputeDayBalance(std::string(kDay) + "????", true, false);
  // Race 10 keeps one line of 6000000000 and leaves out the other; race 12 leaves out its line of
  // 9999999 for its return and keeps its losing line of 3.
  EXPECT_EQ(d.stake, (6000000000LL + 2 + 3) * 100);
  EXPECT_EQ(d.returned, 2 * 999999999LL);
  EXPECT_EQ(d.racesBought, 3);
  EXPECT_EQ(d.notes.beyondLimit,
            (std::vector<std::string>{"NK202406230510.dat", "NK202406230511.dat", "NK202406230512.dat"}));
  // The year tables take only races with a result, so race 10 drops out: the stake is (2 + 3) ×
  // 100 = 500, and only files 11 and 12 are named.
  for (const int grouping : {kGroupMonth, kGroupBetType}) {
    SCOPED_TRACE(grouping);
    const YearTable t = ComputeYearTable("2024", grouping, false);
    std::int64_t stake = 0, returned = 0;
    for (const BalanceRow& r : t.rows) stake += r.stake, returned += r.returned;
    EXPECT_EQ(stake, 500);
    EXPECT_EQ(returned, 2 * 999999999LL);
    EXPECT_EQ(t.notes.beyondLimit, (std::vector<std::string>{"NK202406230511.dat", "NK202406230512.dat"}));
  }
}

TEST_F(BalanceFiles, PerHorseGroupingsCreditEveryHorseOfATicket) {
  // Race 11: horses 1 and 2 of trainer T1, horse 3 of trainer T2; quinella 1-2 paid 1,500.
  Runner(kDay, "05", 11, 1, "2020100001", "01001", "00001");
  Runner(kDay, "05", 11, 2, "2020100002", "01002", "00001");
  Runner(kDay, "05", 11, 3, "2020100003", "09999", "00002");
  Jockey("2024", "01001", J("騎手　一"), J("ｷｼｭ ｲﾁ"));
  Jockey("2023", "01002", J("引退騎手"), J("ｲﾝﾀｲ"));  // known only as of the race's year
  Trainer("2024", "00001", J("調教師"));
  Store(Payout(kDay, "05", 11).RefundHorse(3).Pay(layout::HR.quinella, 0, "0102", 1500).rec);
  Bets(kDay, "05", 11, {J("馬連　普0102"), "2", J("○"), J("単勝　03"), "4", J("○")});

  // Each horse of the quinella 1-2 credits its jockey with the whole ticket: a stake of 2 × 100
  // and a return of 2 × 1500 for each of the two jockeys.
  YearTable t = ComputeYearTable("2024", kGroupJockey, false);
  ASSERT_EQ(t.rows.size(), 2u);  // the refunded win bet on horse 3 makes no row
  for (const BalanceRow& r : t.rows) {
    EXPECT_EQ(r.stake, 200);
    EXPECT_EQ(r.returned, 3000);
    EXPECT_EQ(r.racesBought, 1);
    EXPECT_EQ(r.racesHit, 1);
  }
  EXPECT_EQ(t.rows[0].name, J("騎手　一"));
  EXPECT_EQ(t.settledUpTo, kDay);

  // The stake of 2 × 100 counted twice is 400 and the return of 3000 counted twice is 6000; horse
  // 3's trainer gets no row, since its only bet was refunded.
  t = ComputeYearTable("2024", kGroupTrainer, false);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].stake, 400);  // the one ticket counts for both of the trainer's horses
  EXPECT_EQ(t.rows[0].returned, 6000);

  // The bet-type table has a row for each type even when nothing of that type was bought; the win
  // row shows the refunded bet as neither staked nor bought.
  t = ComputeYearTable("2024", kGroupBetType, false);
  ASSERT_EQ(t.rows.size(), 8u);
  EXPECT_EQ(t.rows[3].name, J("馬連　"));
  EXPECT_EQ(t.rows[3].stake, 200);
  EXPECT_EQ(t.rows[3].returned, 3000);
  EXPECT_EQ(t.rows[0].stake, 0);
  EXPECT_EQ(t.rows[0].racesBought, 0);  // all refunded: not bought

  t = ComputeYearTable("2024", kGroupSire, false);
  ASSERT_EQ(t.rows.size(), 1u);  // no horse records: one unknown sire
  EXPECT_EQ(t.rows[0].name, J("(種牡馬不明)"));
}

TEST_F(BalanceFiles, RetiredJockeysAreNamedAsOfTheRacesDate) {
  // Jockey 01003 has no record in any year and is shown by its code in parentheses.
  Runner(kDay, "05", 11, 1, "2020100001", "01002", "00001");
  Runner(kDay, "05", 11, 2, "2020100002", "01003", "00001");
  Jockey("2024", "01002", J("引退騎手"), J("ｲﾝﾀｲ"));
  // A result with nothing paid: the bet loses but still counts.
  Store(Payout(kDay, "05", 11).rec);
  Bets(kDay, "05", 11, {J("馬連　普0102"), "1", J("○")});
  // Today moves three years on, yet the name still comes from the 2024 record.
  Core.SetToday("20270101");
  const YearTable t = ComputeYearTable("2024", kGroupJockey, false);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].name, J("引退騎手"));
  EXPECT_EQ(t.rows[1].name, "(01003)");
}

TEST_F(BalanceFiles, BracketQuinellaOfARaceWithoutQuinellaStandsForHorses) {
  // A race of few runners: no quinella result, brackets are horse numbers; horse 2 has no runner.
  Runner(kDay, "05", 11, 1, "2020100001", "01001", "00001");
  // The bracket pair 1-2 is read as horses 1 and 2; only horse 1 has a runner, so a single row
  // carries the stake of 100.
  Store(Payout(kDay, "05", 11).Pay(layout::HR.bracketQuinella, 0, "12", 600).rec);
  Bets(kDay, "05", 11, {J("枠連　普0102"), "1", J("○")});
  YearTable t = ComputeYearTable("2024", kGroupJockey, false);
  ASSERT_EQ(t.rows.size(), 1u);  // the runner found; no row and no crash for the other
  EXPECT_EQ(t.rows[0].stake, 100);
  // With a quinella result the bet is left out of the per-horse groupings.
  Store(Payout(kDay, "05", 12).Pay(layout::HR.quinella, 0, "0102", 600).rec);
  Runner(kDay, "05", 12, 1, "2020100001", "01005", "00001");
  Bets(kDay, "05", 12, {J("枠連　普0102"), "1", J("○")});
  t = ComputeYearTable("2024", kGroupJockey, false);
  EXPECT_EQ(t.rows.size(), 1u);
}

TEST_F(BalanceFiles, MonthsAndRacecoursesSumTheDays) {
  Store(Payout(kDay, "05", 11).Pay(layout::HR.win, 0, "03", 450).rec);
  Bets(kDay, "05", 11, {J("単勝　03"), "2", J("○")});
  // A January race with no result; the January row still appears, with a stake of 0.
  Bets("20240101", "06", 1, {J("単勝　03"), "2", J("○")});  // no result: not in the table
  YearTable t = ComputeYearTable("2024", kGroupMonth, false);
  // One row per month in calendar order, so June is row 5.
  ASSERT_EQ(t.rows.size(), 12u);
  EXPECT_EQ(t.rows[0].name, J("2024年１月"));
  EXPECT_EQ(t.rows[0].stake, 0);
  EXPECT_EQ(t.rows[5].stake, 200);
  EXPECT_EQ(t.rows[5].returned, 900);
  std::array<std::string, 7> totals;
  // YearTableTotals builds the totals row from the label: the name cell, then the stake
  // right-aligned in 12 places after three blanks.
  ASSERT_TRUE(YearTableTotals(t, J(" 2024年 "), totals));
  EXPECT_EQ(totals[0], J(" 2024年合計"));
  EXPECT_EQ(totals[1], "   " + RightAligned(200, 12) + J("円"));
  t = ComputeYearTable("2024", kGroupCourse, false);
  // The course table has ten rows, and their stakes still sum to the one bet's 200.
  ASSERT_EQ(t.rows.size(), 10u);
  std::int64_t sum = 0;
  for (const BalanceRow& r : t.rows) sum += r.stake;
  EXPECT_EQ(sum, 200);
  EXPECT_EQ(SettledUpToText(t.settledUpTo), J("（６月２３日の成績まで集計済み）"));
}

TEST(YearTableSorts, EachColumnWithItsTieBreaksAndStable) {
  const auto row = [](const char* key, std::int64_t stake, std::int64_t ret, int bought, int hit) {
    BalanceRow r;
    r.name = key;
    r.sortKey = key;
    r.stake = stake;
    r.returned = ret;
    r.racesBought = bought;
    r.racesHit = hit;
    return r;
  };
  YearTable t;
  // Rows c and a are equal in every figure, so their relative order shows whether a sort keeps the
  // given order.
  t.rows = {row("c", 1000, 500, 3, 1), row("a", 1000, 500, 3, 1), row("b", 2000, 500, 1, 1), row("d", 500, 900, 2, 2),
            row("e", 1000, 1500, 4, 1)};
  const auto order = [&t] {
    std::string s;
    for (const BalanceRow& r : t.rows) s += r.sortKey;
    return s;
  };
  struct Case {
    int column;
    const char* expected;
  };
  // Column 1 puts the highest stake first: b at 2000, then the three at 1000 as e, c, a with c
  // kept ahead of a, then d at 500. Column 3 follows the return rate: d at 180%, e at 150%, c and
  // a at 50%, b at 25%.
  for (const Case& c : {Case{0, "abcde"}, Case{1, "becad"}, Case{2, "edcab"}, Case{3, "decab"}, Case{4, "ecadb"},
                        Case{5, "dbcae"}, Case{6, "dbcae"}}) {
    // The rows are rebuilt before each sort, so every column starts from the same given order.
    t.rows = {row("c", 1000, 500, 3, 1), row("a", 1000, 500, 3, 1), row("b", 2000, 500, 1, 1), row("d", 500, 900, 2, 2),
              row("e", 1000, 1500, 4, 1)};
    SortYearTable(t, c.column);
    EXPECT_EQ(order(), c.expected) << "column " << c.column;
  }
}

// Return and hit rates are whole percentages rounded half up.
TEST(YearTableCells, RatesRoundHalfUp) {
  struct Case {
    std::int64_t part, whole, percent;
  };
  // 1/8 is 12.5% and goes up to 13, 1/16 is 6.25% and goes down to 6, 2500/2000 gives 125 past a
  // hundred, and a whole of 0 gives 0 instead of dividing by zero.
  for (const Case& c : {Case{1, 8, 13}, Case{5, 8, 63}, Case{1, 16, 6}, Case{1, 3, 33}, Case{2, 3, 67},
                        Case{2500, 2000, 125}, Case{0, 7, 0}, Case{3, 0, 0}}) {
    EXPECT_EQ(BalanceRate(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
  }
}

TEST(YearTableCells, TwelveDigitAmountsShowWhole) {
  BalanceRow r;
  r.stake = 123456789000;
  r.returned = 98765432100;
  r.racesBought = 3;
  r.racesHit = 1;
  // Cell 3 is the return rate 98765432100 / 123456789000, just over 80%, and cell 6 is the hit
  // rate of 1 in 3; each is right-aligned in ten places.
  const auto c = YearTableCells(r, kGroupJockey);
  EXPECT_EQ(c[1], "   123456789000" + J("円"));
  EXPECT_EQ(c[2], "    98765432100" + J("円"));
  EXPECT_EQ(c[3], "       80%");
  EXPECT_EQ(c[6], "       33%");
  // A zero row under the bet-type grouping shows 0 in cell 4 but only a blank for its return.
  const auto zero = YearTableCells(BalanceRow{}, kGroupBetType);
  EXPECT_EQ(zero[4], "       0");
  EXPECT_EQ(zero[2], " ");
}

}  // namespace
}  // namespace zk
