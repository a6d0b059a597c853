/*
 * Tests that records in an older service's fixed-width layouts are built from the store. Horse
 * records are 2881 bytes, cards 1463 bytes, card overflows 648 bytes, results 3048 bytes, payouts
 * 159 bytes, jockey records 1161 bytes and trainer records 906 bytes, each checked to end in CRLF.
 * The ExportStoreTest fixture fills the store through AddRecord and AddHorseRun, and each test
 * then calls a builder and reads bytes back at fixed offsets. A LegacyBuild is handed to the horse
 * and card builders and can carry state between calls, such as the local races it collects. The
 * small formatting helpers are checked last, on their own.
 */
#include "export/legacy_records.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace zk::test {
namespace {

// Bytes of a record at a 0-based offset, as the older service's layouts give them.
std::string At(const std::string& r, std::size_t offset, std::size_t width) { return r.substr(offset, width); }
// Builds n full-width blanks, each two bytes wide in the records, as Wide(18) filling a 36-byte
// field shows.
std::string Wide(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += J("　");
  return s;
}

// Adds to ExportStoreTest a horse whose master record and runs are shaped to show what a horse
// record takes out and rewrites.
class LegacyRecordsTest : public ExportStoreTest {
 protected:
  // A horse with two JRA runs in its index: one before the race day, one after it (taken out).
  void AddTwoRunHorse(std::string_view id) {
    // The master holds a prize of 20000, two wins, a sire name with a full-width digit and a
    // 50-byte breeder name, so that cutting and blanking show up in the record.
    std::string um = Horse(id, J("ワンラン"));
    SetField(um, UM.sireName, J("サイアー２世"));
    SetField(um, UM.flatPrize, "000020000");
    SetField(um, UM.flatEarnings, "000001001");
    SetField(um, UM.jraCounts, "002000000000000000");  // two wins
    SetField(um, UM.turfLeftCounts, "002000000000000000");
    SetField(um, UM.breederName, std::string(50, 'a'));
    AddRecord(um);
    for (const char* date : {"20240301", "20240615"}) {
      AddRecord(Race(date, "05", 1, 1));
      std::string se = Runner(date, "05", 1, 1);
      SetField(se, SE.horseId, id);
      // A body weight and change of 999 show how the record writes them: the weight as 000 and the
      // change as blanks.
      SetField(se, SE.bodyWeight, "999");
      SetField(se, SE.weightChangeAmount, "999");
      AddRecord(se);
      AddHorseRun(id, Key(date, "05", 1), "01");
    }
  }
};

TEST_F(LegacyRecordsTest, HorseRecordTakesOutTheRunsAfterTheRaceDay) {
  const std::string id = "2020100001";
  AddTwoRunHorse(id);
  LegacyBuild build;
  std::string rec;
  // The third value is the date the record is built as of: it lands at offset 11, and runs dated
  // after it are taken out. The 13-byte last value comes back unchanged at offset 550.
  const int missing = BuildLegacyHorseRecord(
      build, {"20240610", "13", "20240609", J("ワ"), id, "01234" + std::string(8, ' ')}, rec);
  ASSERT_EQ(rec.size(), 2881u);
  EXPECT_EQ(At(rec, 0, 10), id);
  EXPECT_EQ(At(rec, 10, 1), "1");
  EXPECT_EQ(At(rec, 11, 8), "20240609");
  EXPECT_EQ(At(rec, 19, 9), "000000000");
  EXPECT_EQ(At(rec, 28, 8), J("ワンラン"));
  EXPECT_EQ(At(rec, 78, 36), J("サイアー　世") + Wide(12));  // full-width digit blanked
  EXPECT_EQ(At(rec, 114, 21), std::string(21, '0'));
  EXPECT_EQ(At(rec, 306, 36), Wide(18));
  // The breeder's name made full-width and cut to 40 bytes.
  std::string wideA;
  for (int i = 0; i < 20; ++i) wideA += J("ａ");
  EXPECT_EQ(At(rec, 444, 40), wideA);
  EXPECT_EQ(At(rec, 484, 6), "000000");
  EXPECT_EQ(At(rec, 550, 13), "01234" + std::string(8, ' '));
  // One win taken out: prize 20000 - 10000, counts one win, class money 1001 (2-year rule:
  // whole subtraction of the taken-out run's class money, which is 0 for this class).
  EXPECT_EQ(At(rec, 588, 7), "0010000");
  EXPECT_EQ(At(rec, 616, 12), "001000000000");
  // The run before the race day in slot 1, body weight 999 written as 000, change blank.
  EXPECT_EQ(At(rec, 904, 16), Key("20240301", "05", 1));
  EXPECT_EQ(At(rec, 904 + 116, 3), "000");
  EXPECT_EQ(At(rec, 904 + 119, 3), "   ");
  // Slot 2 starts 215 bytes after slot 1 and stays blank, since the only other run was taken out.
  EXPECT_EQ(At(rec, 904 + 215, 215), std::string(215, ' '));
  EXPECT_EQ(At(rec, 2879, 2), "\r\n");
  // A zero count means the master and every run were found.
  EXPECT_EQ(missing, 0);
}

// Runs abroad are runs like any other: the one after the race day is taken out of the counts
// and money, the one before it fills the first slot and is listed for the local results, and a
// jockey's graded win abroad takes the race's registered count from the store.
TEST_F(LegacyRecordsTest, RunsAbroadAreTakenOutListedAndLookedUp) {
  const std::string id = "2020100003";
  std::string um = Horse(id, J("アブロード"));
  SetField(um, UM.flatPrize, "000020000");
  SetField(um, UM.jraCounts, "002000000000000000");
  AddRecord(um);
  for (const char* date : {"20240301", "20240615"}) {
    AddRecord(Race(date, "A8", 4, 10, 'B', "A"));
    std::string se = Runner(date, "A8", 4, 1, 'B', "01");
    SetField(se, SE.horseId, id);
    SetField(se, SE.horseNumber, "00");  // runners abroad carry no horse number
    AddRecord(se);
    AddHorseRun(id, Key(date, "A8", 4), "00");
  }
  LegacyBuild build;
  // With collectLocalRaces set, the builder lists the runs it writes into build.localRaces, and
  // runs abroad are listed too.
  build.collectLocalRaces = true;
  std::string rec;
  EXPECT_EQ(BuildLegacyHorseRecord(build, {"20240610", "13", "20240609", J("ア"), id, ""}, rec), 0);
  EXPECT_EQ(At(rec, 588, 7), "0010000");
  EXPECT_EQ(At(rec, 616, 12), "001000000000");
  EXPECT_EQ(At(rec, 904, 16), Key("20240301", "A8", 4));
  // The horse number is written as the run carries it, here 00.
  EXPECT_EQ(At(rec, 904 + 80, 2), "00");
  EXPECT_EQ(At(rec, 904 + 143, 4), "0101");
  // Only the run before the race day is listed; the one taken out is not.
  EXPECT_EQ(build.localRaces, std::vector<std::string>{Key("20240301", "A8", 4)});

  std::string ks = ServiceRecord("KS", '1', {{KS.code, "01001"}, {KS.fileYear, "2024"}});
  SetField(ks, KS.gradedWins.At(0), Key("20240301", "A8", 4));
  // A Field built by hand writes a starters count of 14 into the first graded-win entry, so that
  // the record can be seen not to carry it.
  SetField(ks, Field{KS.gradedWins.At(0).offset + GradedWinEntry.starters.offset, 2, "starters"}, "14");
  const std::string jockey = BuildLegacyJockeyRecord(ks, "20240609");
  EXPECT_EQ(At(jockey, LegacyJockey.gradedWins.At(0).offset, 16), Key("20240301", "A8", 4));
  // The registered count, 10, comes from the race record added above, not from the 14 in the
  // jockey's entry.
  EXPECT_EQ(At(jockey, LegacyJockey.gradedWins.At(0).offset + LegacyGradedWin.registered.offset, 2), "10");
}

TEST_F(LegacyRecordsTest, MissingMasterGivesBlankFieldsNotThePreviousHorse) {
  AddTwoRunHorse("2020100001");
  LegacyBuild build;
  std::string first, second;
  BuildLegacyHorseRecord(build, {"20240610", "13", "20240609", J("ワ"), "2020100001", "01234"}, first);
  // The same LegacyBuild is used again for an id with no master. The result counts 5 missing, and
  // the name and counts come out blank or zero instead of holding the first horse's values.
  EXPECT_EQ(BuildLegacyHorseRecord(build, {"20240610", "13", "20240609", J("ナ"), "2020100099", "01234"}, second), 5);
  ASSERT_EQ(second.size(), 2881u);
  EXPECT_EQ(At(second, 0, 10), "2020100099");
  EXPECT_EQ(At(second, 28, 36), std::string(36, ' '));
  EXPECT_EQ(At(second, 616, 12), "000000000000");
  // An id that is not ten digits never names a file.
  std::string third;
  EXPECT_EQ(BuildLegacyHorseRecord(build, {"20240610", "13", "20240609", J("ナ"), "../../x/yz", ""}, third), 5);
}

TEST_F(LegacyRecordsTest, CardsOf16And20Runners) {
  for (int registered : {16, 20}) {
    // The race number equals the runner count, so both races, 16 and 20, sit in the store side by
    // side across the loop.
    AddRace("20240608", "05", registered, registered);
    std::string ra = Race("20240608", "05", registered, registered, '2', "A");
    LegacyBuild build;
    std::string card, overflow, horses;
    int missing = 0;
    // The card carries 18 runner slots of 63 bytes from offset 327, since 327 + 18 × 63 = 1461,
    // where the CRLF begins.
    BuildLegacyCardRecords(build, ra, "20240607", card, overflow, horses, missing);
    ASSERT_EQ(card.size(), 1463u);
    EXPECT_EQ(At(card, 0, 17), Key("20240608", "05", registered) + "1");
    EXPECT_EQ(At(card, 108, 24), Wide(12));
    EXPECT_EQ(At(card, 132, 6), "160011");
    EXPECT_EQ(At(card, 316, 8), "00015351");  // start time, grade A: class mark 1
    // The registered count is followed by a 0.
    EXPECT_EQ(At(card, 324, 3), Two(registered) + "0");
    EXPECT_EQ(At(card, 327, 13), "011" + HorseIdOf(registered, 1));
    EXPECT_EQ(At(card, 327 + 63 * 15, 2), "16");
    EXPECT_EQ(At(card, 327 + 63 * 16, 63), registered == 16 ? std::string(63, ' ') : At(card, 327 + 63 * 16, 63));
    EXPECT_EQ(At(card, 1461, 2), "\r\n");
    // One 2881-byte horse record is built per runner.
    EXPECT_EQ(horses.size(), 2881u * registered);
    if (registered == 16) {
      EXPECT_TRUE(overflow.empty());
    } else {
      // Runners 19 and 20 go into the overflow, which has a 16-byte head and 10 slots: 16 + 10 ×
      // 63 + 2 = 648.
      ASSERT_EQ(overflow.size(), 648u);
      EXPECT_EQ(At(overflow, 16, 2), "19");
      EXPECT_EQ(At(overflow, 16 + 63, 2), "20");
      EXPECT_EQ(At(overflow, 16 + 63 * 2, 63), std::string(63, ' '));
      EXPECT_EQ(At(overflow, 646, 2), "\r\n");
    }
  }
}

TEST_F(LegacyRecordsTest, ResultWithDeadHeatAbsentEntriesAndNoPayoutRecord) {
  AddRace("20240608", "05", 11, 3);
  std::string hr = ServiceRecord("HR", '2', {{HR.raceKey, Key("20240608", "05", 11)}});
  SetField(hr, HR.win.At(0), "0100000015001");
  // Both 13-byte win entries come out as 11 bytes each, back to back from offset 333.
  SetField(hr, HR.win.At(1), "0200000016002");  // dead heat
  SetField(hr, HR.place.At(0), "  ");              // absent
  SetField(hr, HR.place.At(1), "0300000011003");
  SetField(hr, HR.exacta.At(0), "0102000012345001");
  AddRecord(hr);
  const std::string ra = Race("20240608", "05", 11, 3);
  std::string result, overflow, payout;
  BuildLegacyResultRecords(ra, result, overflow, payout);
  ASSERT_EQ(result.size(), 3048u);
  EXPECT_EQ(At(result, 333, 22), "0100001500102000016002");
  // The absent place entry is written as 11 zeros.
  EXPECT_EQ(At(result, 366, 11), std::string(11, '0'));
  EXPECT_EQ(At(result, 377, 11), "03000011003");
  EXPECT_EQ(At(result, 724, 2), "01");
  // The runner's body weight, 480, is followed by its change in the form LegacyWeightChange gives.
  EXPECT_EQ(At(result, 724 + 64, 6), "480+04");
  EXPECT_EQ(At(result, 3046, 2), "\r\n");
  EXPECT_TRUE(overflow.empty());
  ASSERT_EQ(payout.size(), 159u);
  EXPECT_EQ(At(payout, 16, 15), "010200012345001");
  // A second exacta slot with no data is written as 15 zeros.
  EXPECT_EQ(At(payout, 31, 15), std::string(15, '0'));

  const std::string other = Race("20240608", "05", 12, 0);
  // The same strings are passed again and are replaced, not appended to. With no runners and no
  // payout record, the result fields are zeros and the payout is empty.
  BuildLegacyResultRecords(other, result, overflow, payout);
  EXPECT_EQ(At(result, 333, 271), std::string(271, '0'));
  EXPECT_TRUE(payout.empty());
}

TEST_F(LegacyRecordsTest, ClassMoneyAsItStoodOnTheRaceDay) {
  // A horse born in 2020 whose win after the race day (class money 2000) is taken out.
  const struct {
    const char* today;
    const char* kind;  // of the run taken out
    const char* master;
    const char* expected;
  } cases[] = {
      {"20240710", "11", "000005000", "0004000"},  // per-run rule: half of a kind-11 run
      {"20240610", "11", "000005000", "0003000"},  // a 4-year-old before July: whole subtraction
      {"20240710", "13", "000000500", "0000000"},  // whole amount, below 0 written as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today + std::string(" ") + c.kind);
    // The store is emptied each time because every case reuses the same horse id and race key.
    std::filesystem::remove_all(Core.DataFolder);
    std::filesystem::create_directories(Core.DataFolder);
    // Only today and the race kind change between cases, and they choose which rule is used.
    Core.SetToday(c.today);
    const std::string id = "2020100002";
    std::string um = Horse(id, J("クラス"));
    SetField(um, UM.flatEarnings, c.master);
    SetField(um, UM.jraCounts, "001000000000000000");
    AddRecord(um);
    std::string ra = Race("20240720", "05", 11, 1);
    SetField(ra, RA.raceKind, c.kind);
    SetField(ra, RA.youngestCondition, "999");
    AddRecord(ra);
    std::string se = Runner("20240720", "05", 11, 1);
    SetField(se, SE.horseId, id);
    SetField(se, SE.prize, "00004000");
    AddRecord(se);
    AddHorseRun(id, Key("20240720", "05", 11), "01");
    LegacyBuild build;
    std::string rec;
    BuildLegacyHorseRecord(build, {"20240610", "13", "20240609", J("ク"), id, ""}, rec);
    EXPECT_EQ(At(rec, 602, 7), c.expected);
  }
}

TEST(LegacyPieces, WeightChangeAndTimeDifference) {
  const struct {
    const char* sign;
    const char* digits;
    const char* expected;
  } changes[] = {{"+", "004", "+04"}, {"-", "012", "-12"}, {"+", "120", "+99"}, {" ", "000", "000"},
                 {" ", "999", "   "}};
  // A sign and three digits become three bytes: values over 99 are capped at 99, 999 becomes
  // blanks and 000 stays 000.
  for (const auto& c : changes) EXPECT_EQ(LegacyWeightChange(c.sign, c.digits), c.expected) << c.digits;
  // 9999 is written as 000, and −150 is capped at −99.
  EXPECT_EQ(LegacyTimeDifference("9999"), "000");
  EXPECT_EQ(LegacyTimeDifference("+005"), "+05");
  EXPECT_EQ(LegacyTimeDifference("-150"), "-99");
}

TEST(LegacyPieces, NameSplits) {
  // Two 15-character half-width kana parts, each padded with spaces.
  const std::string kana = std::string("ﾀｹﾀﾞ") + std::string(11, ' ') + "ﾕﾀｶ" + std::string(12, ' ');
  // The kanji name splits at its full-width space into two 16-byte parts, padded with full-width
  // blanks, in a 50-byte result.
  const std::string split = LegacyNameSplit(J("武田　豊") + Wide(13), Utf8ToCp932(kana));
  ASSERT_EQ(split.size(), 50u);
  EXPECT_EQ(split.substr(0, 16), J("武田") + Wide(6));
  EXPECT_EQ(split.substr(16, 16), J("豊") + Wide(7));
  // A name with no full-width space fills 32 bytes whole, followed by 18 spaces.
  const std::string whole = LegacyNameSplit(J("ルメール") + Wide(13), Utf8ToCp932(kana));
  EXPECT_EQ(whole, J("ルメール") + Wide(12) + std::string(18, ' '));
}

TEST_F(LegacyRecordsTest, InvitedForeignJockeyAndCappedCareer) {
  std::string ks = ServiceRecord("KS", '1', {{KS.code, "05339"}, {KS.name, J("ルメール")}, {KS.area, "4"},
                                             {KS.fileYear, "2024"}});
  // Six 6-digit values go into the third stats block, 44 bytes in.
  const std::size_t career = KS.stats.At(2).offset;
  SetField(ks, Field{career + 44, 36, "flat"}, "123456000002000003000004000005000006");
  const std::string rec = BuildLegacyJockeyRecord(ks, "20240609");
  ASSERT_EQ(rec.size(), 1161u);
  EXPECT_EQ(At(rec, 0, 13), "0533920240609");
  EXPECT_EQ(At(rec, 88, 1), "3");
  EXPECT_EQ(At(rec, 104, 1), "2");
  EXPECT_EQ(At(rec, 149, 1), "0");  // first ride not in the store
  // Four 5-digit fields come out: 123456 is capped at 99999, then 2 and 3, then 4 + 5 + 6 = 15.
  EXPECT_EQ(At(rec, 447, 20), "99999000020000300015");
  EXPECT_EQ(At(rec, 1159, 2), "\r\n");

  const std::string ch = ServiceRecord("CH", '1', {{CH.code, "01234"}, {CH.area, "3"}});
  const std::string trainer = BuildLegacyTrainerRecord(ch, "20240609");
  ASSERT_EQ(trainer.size(), 906u);
  // The trainer's area 3 comes out as 31 at offset 88.
  EXPECT_EQ(At(trainer, 88, 2), "31");
  EXPECT_EQ(At(trainer, 904, 2), "\r\n");
}

}  // namespace
}  // namespace zk::test
