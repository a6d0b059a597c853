#include "export/legacy_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "../platform/archive/archive_test_support.h"
#include "core/data_store.h"
#include "export/legacy_records.h"
#include "export_fixture.h"
#include "platform/archive/lha.h"

namespace zk::test {
namespace {

std::vector<std::string> Members(const std::filesystem::path& archive) {
  std::vector<LhaEntry> entries;
  EXPECT_TRUE(LhaList(archive.string(), entries));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

class LegacyExportTest : public ExportStoreTest {
 protected:
  // A Saturday and Sunday of two racecourses, the Sunday's results final, with a G1 of 20 runners.
  void AddWeekend() {
    for (int n = 1; n <= 3; ++n) {
      AddRace("20240608", "05", n, 2);
      AddRace("20240608", "08", n, 2);
    }
    AddRace("20240609", "05", 11, 20, '7', "A");
    AddRace("20240609", "05", 1, 2);
    AddRace("20240609", "05", 2, 2);
  }
  std::string Bytes(const std::filesystem::path& archive, const std::string& member) {
    TempDir dir;
    LhaExtractOptions o;
    o.only = {member};
    EXPECT_TRUE(LhaExtract(archive.string(), dir.path().string(), o));
    return ReadFile(dir.path() / member);
  }
};

TEST_F(LegacyExportTest, FinalDayGivesCardResultsAndPeople) {
  AddWeekend();
  AddRecord(ServiceRecord("KS", '1', {{KS.code, "01001"}, {KS.name, J("騎手　一郎")}, {KS.fileYear, "2024"}}));
  AddRecord(ServiceRecord("CH", '1', {{CH.code, "01234"}, {CH.name, J("調教　師")}, {CH.fileYear, "2024"}}));
  BeginExportRun();
  EXPECT_EQ(ExportLegacyArchives("20240609", 1, "0", true, true), 2);
  EXPECT_EQ(Lines(),
            "du240609.lzh(出馬表＋競走馬)…OK!\n"
            "s1240609.lzh(成績　　　　　)…OK!\n"
            "kk240610.lzh(騎手[最新]　　)…OK!\n"
            "cc240610.lzh(調教師[最新]　)…OK!\n");
  EXPECT_EQ(Members(Out("du240609.lzh")), (std::vector<std::string>{"JracDen1.dat", "JracDen2.dat", "JracUmaj.dat"}));
  EXPECT_EQ(Members(Out("s1240609.lzh")), (std::vector<std::string>{"JracSei1.dat", "JracSei2.dat"}));
  EXPECT_EQ(Bytes(Out("du240609.lzh"), "JracDen1.dat").size(), 3 * 1463u);
  EXPECT_EQ(Bytes(Out("du240609.lzh"), "JracDen2.dat").size(), 648u);
  EXPECT_EQ(Bytes(Out("du240609.lzh"), "JracUmaj.dat").size(), 24 * 2881u);
  EXPECT_EQ(Bytes(Out("kk240610.lzh"), "JracKisi.dat").size(), 1161u);
  EXPECT_EQ(ExportVerdict(), J("【上記のデータが全てデータ不足なく生成完了できました】"));
}

// Every archive and line of a run, whatever the number of threads that built it: the cards are
// built in parts side by side, the parts put together in race order, and the local races met in
// the horses' runs kept once each, in the order met.
TEST_F(LegacyExportTest, ThreadsChangeNoByteAndNoLine) {
  AddWeekend();
  AddRecord(ServiceRecord("KS", '1', {{KS.code, "01001"}, {KS.fileYear, "2024"}}));
  AddRecord(ServiceRecord("CH", '1', {{CH.code, "01234"}, {CH.fileYear, "2024"}}));
  // Horses of the first and the last Saturday races ran in the same local races, in other orders.
  const std::pair<std::string, std::vector<std::pair<const char*, int>>> runs[] = {
      {HorseIdOf(1, 1), {{"20240501", 1}, {"20240502", 2}}},
      {HorseIdOf(3, 2), {{"20240502", 2}, {"20240503", 3}}},
      {HorseIdOf(2, 1), {{"20240503", 3}, {"20240501", 1}}}};
  for (const auto& [id, local] : runs) {
    for (const auto& [date, number] : local) {
      AddRecord(Race(date, "30", number, 2));
      std::string se = Runner(date, "30", number, 1);
      SetField(se, SE.horseId, id);
      AddRecord(se);
      AddHorseRun(id, Key(date, "30", number), "01");
    }
  }
  auto run = [&](const char* threads) {
    setenv("ZERKA_THREADS", threads, 1);
    std::filesystem::remove_all(Out(""));
    std::filesystem::create_directories(Out(""));
    BeginExportRun();
    std::vector<int> results;
    ExportLegacyDays({{"20240608", 2, "0", true, false}, {"20240609", 1, "0", false, true}},
                     [&](std::size_t, int result) { results.push_back(result); });
    // Each archive's members by "archive/member", beside the lines and the days' results.
    std::map<std::string, std::string> all{{"lines", Lines()}};
    for (int r : results) all["lines"] += std::to_string(r) + "\n";
    for (const auto& e : std::filesystem::directory_iterator(Out(""))) {
      for (const std::string& m : Members(e.path())) all[e.path().filename().string() + "/" + m] = Bytes(e.path(), m);
    }
    unsetenv("ZERKA_THREADS");
    return all;
  };
  const auto one = run("1");
  EXPECT_NE(one.at("lines").find("s6240608.lzh(地方成績　　　)…OK!"), std::string::npos);
  EXPECT_EQ(one.size(), 13u);  // dv s6 s2; du s6 s1 kk cc: their members, and the lines
  for (const char* threads : {"8", "3"}) {
    const auto many = run(threads);
    ASSERT_EQ(many.size(), one.size()) << threads;
    for (const auto& [what, bytes] : one) EXPECT_TRUE(many.at(what) == bytes) << what << " with " << threads << " threads";
  }
}

TEST_F(LegacyExportTest, RacesAbroadGoIntoTheLocalResults) {
  AddRace("20240609", "05", 1, 1);
  const std::string abroad = Key("20240301", "A8", 4);
  AddRecord(Race("20240301", "A8", 4, 12, 'B', "A"));
  std::string se = Runner("20240301", "A8", 4, 1, 'B', "05");
  SetField(se, SE.horseId, HorseIdOf(1, 1));
  SetField(se, SE.horseNumber, "00");
  AddRecord(se);
  AddHorseRun(HorseIdOf(1, 1), abroad, "00");
  gSettings.ExportJockeys = gSettings.ExportTrainers = 0;
  BeginExportRun();
  EXPECT_EQ(ExportLegacyArchives("20240609", 1, "0", false, false), 2);
  EXPECT_NE(Lines().find("s6240609.lzh(地方成績　　　)…OK!"), std::string::npos) << Lines();
  const std::string sei = Bytes(Out("s6240609.lzh"), "JracSei1.dat");
  ASSERT_EQ(sei.size(), 3048u);
  EXPECT_EQ(sei.substr(0, 16), abroad);
  EXPECT_EQ(Bytes(Out("du240609.lzh"), "JracUmaj.dat").substr(904, 16), abroad);
}

TEST_F(LegacyExportTest, NamingOfCancelledThursdayAndUnfinishedDays) {
  // Every race cancelled.
  AddRecord(Race("20240601", "05", 1, 2, '9'));
  // A Thursday card: one final race and a name list, no graded race.
  AddRace("20240602", "05", 1, 2, '2');
  AddRecord(Race("20240602", "05", 2, 2, '1'));
  // Thursday name lists only.
  AddRecord(Race("20240603", "05", 1, 2, '1'));
  BeginExportRun();
  gSettings.ExportJockeys = gSettings.ExportTrainers = 0;
  EXPECT_EQ(ExportLegacyArchives("20240601", 1, "0", true, true), 2);  // cancelled races count as final
  EXPECT_EQ(ExportLegacyArchives("20240602", 1, "0", true, true), 0);
  EXPECT_EQ(ExportLegacyArchives("20240603", 2, "0", true, true), 0);
  EXPECT_EQ(ExportLegacyArchives("20240604", 2, "0", true, true), 0);  // no race file
  EXPECT_EQ(Lines(),
            "d?240601.lzh(出馬表＋競走馬)…中止出馬表のため生成せず\n"
            "s1240601.lzh(成績　　　　　)…OK!\n"
            "dz240602.lzh(出馬表＋競走馬)…OK!\n"
            "dv240603.lzh(出馬表＋競走馬)…木曜出馬表のため生成せず\n"
            "2024/06/04…レースデータがないため生成せず\n");
  // The cancelled day's results archive holds a results file without records.
  EXPECT_EQ(Members(Out("s1240601.lzh")), std::vector<std::string>{"JracSei1.dat"});
  EXPECT_EQ(Bytes(Out("s1240601.lzh"), "JracSei1.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(Out("s1240602.lzh")));
  EXPECT_FALSE(std::filesystem::exists(Out("kk240601.lzh")));
  // The Thursday card's horses carry the record date two days before the race.
  EXPECT_EQ(Bytes(Out("dz240602.lzh"), "JracUmaj.dat").substr(11, 8), "20240531");
  // The day without a race file is data the run could not make; the cancelled and Thursday
  // lines alone leave the verdict as it was.
  EXPECT_EQ(ExportVerdict(), J("【生成できなかったデータがありました（上記の行をご覧ください）】"));
  std::filesystem::remove(Out("s1240601.lzh"));
  BeginExportRun();
  for (const char* day : {"20240601", "20240603"}) ExportLegacyArchives(day, 1, "0", true, true);
  EXPECT_EQ(ExportVerdict(), J("【上記のデータが全てデータ不足なく生成完了できました】"));
}

TEST_F(LegacyExportTest, AllAnswersCarryOverAndStageQuestionMarkLeavesArchives) {
  AddWeekend();
  gSettings.ExportJockeys = gSettings.ExportTrainers = 0;
  BeginExportRun();
  ExportLegacyArchives("20240608", 2, "0", false, false);
  ExportLegacyArchives("20240609", 1, "0", false, false);
  const auto stamp = std::filesystem::last_write_time(Out("du240609.lzh"));
  BeginExportRun();
  dialogs_.Answer(3);  // 全ていいえ
  ExportLegacyArchives("20240608", 2, "0", false, false);
  ExportLegacyArchives("20240609", 1, "0", false, false);
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(Export.ResultLines.empty());
  EXPECT_EQ(std::filesystem::last_write_time(Out("du240609.lzh")), stamp);
  BeginExportRun();
  dialogs_.Answer(4);  // 全てはい
  ExportLegacyArchives("20240608", 2, "0", false, false);
  ExportLegacyArchives("20240609", 1, "0", false, false);
  EXPECT_EQ(Export.ResultLines.size(), 4u);  // dv, s2, du, s1
  EXPECT_EQ(dialogs_.shown().size(), 2u);
  BeginExportRun();
  dialogs_.Answer(2);                                     // はい, for the results only
  ExportLegacyArchives("20240609", 1, "?", false, false);  // the card's archive is left as it is
  EXPECT_EQ(dialogs_.shown().size(), 3u);
  EXPECT_EQ(Lines(), "s1240609.lzh(成績　　　　　)…OK!\n");
}

TEST_F(LegacyExportTest, FailedPackIsReportedAndTheDayNotCounted) {
  AddWeekend();
  // An export folder that takes no file: a file stands at its place.
  zk::testing::WriteFile(temp_.path() / "blocked", "x");
  gSettings.ExportFolder = (temp_.path() / "blocked").string();
  BeginExportRun();
  EXPECT_EQ(ExportLegacyArchives("20240609", 1, "0", false, false), 0);
  EXPECT_TRUE(Export.ExportFailed);
  EXPECT_NE(Lines().find("du240609.lzh(出馬表＋競走馬)…生成できませんでした"), std::string::npos);
  EXPECT_EQ(Lines().find("OK!"), std::string::npos);
  EXPECT_EQ(ExportVerdict(), J("【生成できなかったデータがありました（上記の行をご覧ください）】"));
  EXPECT_FALSE(CheckExportReady(true));
  // A later good day does not clear the run's failure.
  gSettings.ExportFolder = Out("").string();
  EXPECT_EQ(ExportLegacyArchives("20240609", 1, "0", false, false), 2);
  EXPECT_TRUE(Export.ExportFailed);
}

TEST_F(LegacyExportTest, SpecialRegistrationsMissingOrPresent) {
  BeginExportRun();
  ExportLegacyArchives("00000000", 0, "0", false, false);
  EXPECT_EQ(Lines(), "tt(特別登録出馬表)…特別登録データがないため生成せず\n");

  std::string tk = ServiceRecord("TK", '2', {{TK.madeDate, "20240605"}, {TK.raceKey, Key("20240616", "05", 11)},
                                             {TK.nomineeCount, "150"}});
  for (int i = 0; i < 150; ++i) {
    SetField(tk, TK.nominees.At(i, TKNomineeEntry.serial), ZeroPad(i + 1, 3));
    SetField(tk, TK.nominees.At(i, TKNomineeEntry.horseId), "2021" + ZeroPad(i, 6));
    SetField(tk, TK.nominees.At(i, TKNomineeEntry.horseName), J("トク"));
  }
  AddRecord(tk);
  BeginExportRun();
  ExportLegacyArchives("00000000", 0, "0", false, false);
  EXPECT_EQ(Lines(), "tt240604.lzh(特別登録出馬表)…OK!\nu9240604.lzh(特別登録競走馬)…データ750戦不足\n");
  const std::string cards = Bytes(Out("tt240604.lzh"), "JracTok1.dat");
  ASSERT_EQ(cards.size(), 2 * 5129u);
  EXPECT_EQ(cards.substr(324, 3), "100");
  EXPECT_EQ(cards.substr(5129 + 324, 3), "050");
  EXPECT_EQ(cards.substr(5129 + 327 + 48 * 50, 48), std::string(48, ' '));
  EXPECT_TRUE(Export.MissingDataFlag);
}

TEST_F(LegacyExportTest, RetiredHorsesOfTheYearOnly) {
  BeginExportRun();
  ExportRetiredHorses("2024");
  EXPECT_EQ(Lines(), "m1240000.lzh(抹消競走馬　　)…引退馬不在のため生成せず\n");
  auto retired = [](std::string_view id, std::string_view date) {
    return ServiceRecord("UM", '1', {{UM.horseId, id}, {UM.name, J("インタイ")}, {UM.retired, "1"}, {UM.cancelDate, date}});
  };
  AddRecord(retired("1993100001", "20240301"));  // born 31 years before: not looked at
  AddRecord(retired("1994100001", "20240301"));
  AddRecord(retired("2024100001", "20241201"));
  AddRecord(retired("2020100001", "20231201"));  // retired in another year
  BeginExportRun();
  ExportRetiredHorses("2024");
  EXPECT_EQ(Lines(), "m1240000.lzh(抹消競走馬　　)…OK!\n");
  const std::string lines = Bytes(Out("m1240000.lzh"), "JracDelu.dat");
  ASSERT_EQ(lines.size(), 2 * 38u);
  EXPECT_EQ(lines.substr(0, 10), "1994100001");
  EXPECT_EQ(lines.substr(38, 10), "2024100001");
  EXPECT_EQ(lines.substr(66, 10), "20241201\r\n");
}

TEST_F(LegacyExportTest, ArchiveNamesComeOnlyFromDates) {
  EXPECT_EQ(LegacyArchiveName("du", "20240609"), "du240609.lzh");
  EXPECT_EQ(LegacyArchiveName("du", "2024/../"), "");
  EXPECT_EQ(LegacyArchiveName("../", "20240609"), "");
  BeginExportRun();
  EXPECT_EQ(ExportLegacyArchives("../../x", 1, "0", true, true), 0);
  ExportRetiredHorses("../x");
  EXPECT_TRUE(Export.ResultLines.empty());
}

TEST_F(LegacyExportTest, ReadinessNeedsYearsAndAWritableFolder) {
  EXPECT_TRUE(CheckExportReady(true));
  EXPECT_FALSE(CheckExportReady(false));
  gSettings.ExportFolder = (temp_.path() / "missing").string();
  EXPECT_FALSE(CheckExportReady(true));
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.ShownUtf8()[0].substr(0, 22), "JRA-VAN DataLab.のセ");
  Core.UiReady = 0;
  EXPECT_FALSE(CheckExportReady(true));
  EXPECT_EQ(dialogs_.shown().size(), 2u);
}

TEST_F(LegacyExportTest, EveryArchiveKindReadByLhasa) {
  const std::string missing = MissingProgram(kLhasa);
  if (!missing.empty()) GTEST_SKIP() << missing;
  AddWeekend();
  AddRecord(ServiceRecord("KS", '1', {{KS.code, "01001"}, {KS.fileYear, "2024"}}));
  AddRecord(ServiceRecord("CH", '1', {{CH.code, "01234"}, {CH.fileYear, "2024"}}));
  BeginExportRun();
  ExportLegacyArchives("20240608", 2, "0", true, false);
  ExportLegacyArchives("20240609", 1, "0", false, true);
  int archives = 0;
  for (const auto& e : std::filesystem::directory_iterator(Out(""))) {
    ++archives;
    const std::string path = e.path().string();
    EXPECT_TRUE(LhaCheck(path)) << path;
    EXPECT_EQ(RunProgram({kLhasa, "t", path}, Out("")), 0) << path;
    TempDir dir;
    ASSERT_EQ(RunProgram({kLhasa, "xq", path}, dir.path()), 0) << path;
    for (const std::string& m : Members(e.path())) EXPECT_EQ(ReadFile(dir.path() / m), Bytes(e.path(), m)) << m;
  }
  EXPECT_EQ(archives, 6);  // dv s2 (Saturday); du s1 kk cc (Sunday, closing the block)
}

}  // namespace
}  // namespace zk::test
