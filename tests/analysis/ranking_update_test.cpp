// The cohort computation and the incremental update over a small store built record by record:
// which runs count, what a horse's line gets, and how a race day moves the lines and the stamp.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "analysis/analysis_state.h"
#include "analysis/cohort_ranking.h"
#include "analysis/horse_ranking.h"
#include "analysis/ranking_update.h"
#include "core/data_store.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/parallel.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using testing::AddHorseRun;
using testing::AddRecord;
using testing::ServiceRecord;

struct RaceSpec {
  const char* key;
  char dataKind;
  const char* track;
  const char* distance;
};

struct RunSpec {
  const char* key;
  const char* id;
  const char* name;
  const char* trainer;
  const char* place;
  const char* prize;
  const char* added;
  const char* last3f;
};

class RankingStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Ranking.Reset();
    Analysis.Reset();
    Wait.Reset();
    Core.DataFolder = (temp_.path() / "data").string();
    Core.RankingFolder = (temp_.path() / "own").string();
    std::filesystem::create_directories(temp_.path() / "data");
    Core.SetToday("20240610");
  }
  void TearDown() override {
    Core.Reset();
    Ranking.Reset();
    Analysis.Reset();
    Wait.Reset();
  }
  static void Race(const RaceSpec& r) {
    AddRecord(ServiceRecord("RA", r.dataKind,
                            {{layout::RA.raceKey, r.key}, {layout::RA.track, r.track}, {layout::RA.distance, r.distance},
                             {layout::RA.starters, "12"}, {layout::RA.going, "11"}, {layout::RA.youngestCondition, "701"},
                             {layout::RA.raceKind, "12"}}));
  }
  static void Run(const RunSpec& r) {
    AddRecord(ServiceRecord("SE", '7',
                            {{layout::SE.raceKey, r.key}, {layout::SE.horseId, r.id}, {layout::SE.horseName, J(r.name)},
                             {layout::SE.sex, "1"}, {layout::SE.trainerCode, r.trainer}, {layout::SE.place, r.place},
                             {layout::SE.deadHeat, "0"}, {layout::SE.time, "1480"}, {layout::SE.prize, r.prize},
                             {layout::SE.addedPrize, r.added}, {layout::SE.last3f, r.last3f}}));
  }
  static void HorseRecord(const char* id, const char* name, const char* trainer, const char* sex = "1") {
    AddRecord(ServiceRecord("UM", '1',
                            {{layout::UM.horseId, id}, {layout::UM.name, J(name)}, {layout::UM.sex, sex},
                             {layout::UM.trainerRegion, "1"}, {layout::UM.trainerCode, trainer},
                             {layout::UM.flatPrize, "000001000"}, {layout::UM.jumpAdded, "000000050"},
                             {layout::UM.flatEarnings, "000000400"},
                             {layout::UM.turfDistanceCounts, "001002000000000003"},
                             {layout::UM.jumpCounts, "000001000000000000"}}));
  }
  static RankingEntry Line(const char* id, const char* name, const char* trainer, const char* run1) {
    RankingEntry e;
    e.name = std::string(LeftBytes(J(name) + J("　　　　　　　　　"), 18));
    e.horseId = id;
    e.affiliation = "1";
    e.sexAge = J("牡３");
    e.prize = 1000;
    e.earnings = 200;
    e.trainerCode = trainer;
    e.runs[0] = {run1, J("ダ"), 1400, 480};
    e.runs[1] = {"20240301", J("芝"), 1600, 450};
    e.runCounts = {1, 1, 0};
    return e;
  }
  const RankingEntry& LineOf(const std::vector<RankingEntry>& lines, const char* id, std::size_t at) {
    EXPECT_LT(at, lines.size());
    EXPECT_EQ(lines[at].horseId, id);
    return lines[at];
  }

  testing::TempFolder temp_;
  testing::ScriptedDialogs dialogs_;
};

TEST_F(RankingStore, HorseLoadCountsOnlyFinalJraRunsNewestFirst) {
  HorseRecord("2020100001", "アイウマ", "01111");
  Race({"2024052605020101", '7', "11", "1800"});  // final, JRA
  Race({"2024051930020101", '7', "23", "1400"});  // a local racecourse: skipped
  Race({"2024050505020101", '5', "11", "2000"});  // not final: skipped
  Race({"2024042805020101", '7', "24", "1200"});  // final, dirt, no last 600 m
  for (const char* key : {"2024042805020101", "2024050505020101", "2024051930020101", "2024052605020101"}) {
    AddHorseRun("2020100001", key, "01");
  }
  Run({"2024052605020101", "2020100001", "アイウマ", "01111", "01", "00005000", "00000000", "999"});
  RankingEntry e;
  ASSERT_TRUE(LoadRankingHorse(e, "2020100001", LeftBytes(J("アイウマ") + J("　　　　　　　"), 18)));
  EXPECT_EQ(e.sexAge, J("牡４"));
  EXPECT_EQ(e.prize, 1050);
  EXPECT_EQ(e.earnings, 400);
  EXPECT_EQ(e.runCounts, (std::array<std::uint8_t, 3>{6, 0, 1}));
  EXPECT_EQ(e.winCounts, (std::array<std::uint8_t, 3>{1, 0, 0}));
  EXPECT_EQ(e.runs[0].date, "20240526");
  EXPECT_EQ(e.runs[0].surface, J("芝"));
  EXPECT_EQ(e.runs[0].index, 0);  // "999": no last 600 m, the run still counts
  EXPECT_EQ(e.runs[1].date, "20240428");
  EXPECT_EQ(e.runs[1].surface, J("ダ"));
  EXPECT_EQ(e.runs[2].date, kNoDate);
  EXPECT_EQ(Ranking.RankingPeriodTo, "20240526");

  RankingEntry older;
  HorseRecord("2014100002", "アオウマ", "01111", "3");
  ASSERT_TRUE(LoadRankingHorse(older, "2014100002", LeftBytes(J("アオウマ") + J("　　　　　　　"), 18)));
  EXPECT_EQ(older.sexAge, J("ｾﾝ10"));
  // An id that is not ten digits names no file; a horse not in the master is not loaded.
  EXPECT_FALSE(LoadRankingHorse(older, "../../etc/", "x"));
  EXPECT_FALSE(LoadRankingHorse(older, "2020100009", J("アイウマ")));
}

// Reads for one cohort keep only its runners of each day; a runner of another birth year is found
// all the same, and a horse that did not run is not. Records read alone answer as whole days do.
TEST_F(RankingStore, CohortReadsFindRunnersOfEveryYear) {
  const char* key = "2024052605020101";
  Race({key, '7', "11", "1800"});
  Race({"2024052605020102", '7', "12", "1200"});
  Run({key, "2019100005", "エイウマ", "01111", "02", "00001000", "00000000", "355"});
  Run({key, "2020100001", "アイウマ", "01111", "01", "00005000", "00000000", "350"});
  for (const bool wholeDays : {true, false}) {
    SCOPED_TRACE(wholeDays ? "whole days" : "records alone");
    RankingReads reads("2020");
    reads.wholeDays = wholeDays;
    EXPECT_EQ(Read(reads.Runner(key, "2020100001"), layout::SE.last3f), "350");
    EXPECT_EQ(Read(reads.Runner(key, "2019100005"), layout::SE.last3f), "355");
    EXPECT_TRUE(reads.Runner(key, "2020100009").empty());
    EXPECT_TRUE(reads.Runner("2024052605020102", "2020100001").empty());  // another race of the day
    EXPECT_EQ(Read(reads.Race(key), layout::RA.distance), "1800");
    EXPECT_EQ(Read(reads.Race("2024052605020102"), layout::RA.distance), "1200");
    EXPECT_TRUE(reads.Race("2024052605020103").empty());
    EXPECT_EQ(Read(reads.Runner(key, "2020100001"), layout::SE.last3f), "350");  // asked again
  }
}

TEST_F(RankingStore, CohortWithoutAnIndexWritesNothingAndACancelWritesNothing) {
  HorseRecord("2021100001", "アイウマ", "01111");
  Race({"2024052605020101", '7', "11", "1800"});
  AddHorseRun("2021100001", "2024052605020101", "01");
  Run({"2024052605020101", "2021100001", "アイウマ", "01111", "01", "00005000", "00000000", "000"});
  EXPECT_TRUE(ComputeCohortRanking(2021));
  EXPECT_TRUE(Ranking.Entries.empty());
  EXPECT_FALSE(FileExists(RankingFile("2021")));

  // The user closes the wait window during the scan.
  struct CancellingWait : WaitBackend {
    void SetWaitText(const std::string&) override {}
    void SetWaitCaption(const std::string&) override {}
    void ShowWaitWindow() override {}
    void CloseWaitWindow() override {}
    bool WaitWindowVisible() override { return true; }
    bool WaitWindowMinimised() override { return false; }
    void RestoreProgramWindows() override {}
    void RepaintWaitWindow() override {}
    void RepaintOpenWindows() override {}
    void RepaintActiveWindow(bool) override {}
    void ProcessMessages() override { Wait.WaitCancelRequested = 1; }
    int ScreenCursor() override { return 0; }
    void SetScreenCursor(int) override {}
    void CloseMainWindow() override {}
  } cancelling;
  SetWaitBackend(&cancelling);
  EXPECT_FALSE(ComputeCohortRanking(2021));
  SetWaitBackend(nullptr);
  EXPECT_FALSE(FileExists(RankingFile("2021")));
  EXPECT_FALSE(FileExists(RankingStampFile()));
  EXPECT_EQ(Wait.WaitDepth, 0);
}

TEST_F(RankingStore, IncrementalUpdateOverTwoDays) {
  // Day 1 (2nd June): a turf race and a jump race; day 2 (8th June): the turf winner again.
  Race({"2024060205020101", '7', "11", "1800"});
  Race({"2024060205020102", '7', "51", "3000"});
  Race({"2024060805020101", '7', "11", "2000"});
  // In the file: A wins, J runs the jump race, D's day was applied already, T changed trainer,
  // and the twins share their name's first 18 bytes (9 characters).
  const char* twin = "フタゴノウマアイウエオ";
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "01", "00005000", "00000100", "000"});
  Run({"2024060205020102", "2021100002", "ジャンプ", "01111", "01", "00003000", "00000000", "000"});
  Run({"2024060205020101", "2021100003", "デイウマ", "01111", "02", "00002000", "00000000", "000"});
  Run({"2024060205020101", "2021100004", "テンキュウ", "02222", "03", "00001000", "00000000", "000"});
  Run({"2024060205020101", "2021100006", twin, "01111", "04", "00000500", "00000000", "000"});
  Run({"2024060205020101", "2021100009", "ニューウマ", "01111", "05", "00000200", "00000000", "000"});
  Run({"2024060805020101", "2021100001", "アカウマ", "01111", "10", "00000000", "00000000", "000"});
  HorseRecord("2021100004", "テンキュウ", "02222");
  HorseRecord("2021100009", "ニューウマ", "01111");
  AddHorseRun("2021100009", "2024060205020101", "06");

  std::vector<RankingEntry> lines{Line("2021100001", "アカウマ", "01111", "20240501"),
                                  Line("2021100002", "ジャンプ", "01111", "20240501"),
                                  Line("2021100003", "デイウマ", "01111", "20240602"),
                                  Line("2021100004", "テンキュウ", "01111", "20240501"),
                                  Line("2021100005", twin, "01111", "20240501"),
                                  Line("2021100006", twin, "01111", "20240501")};
  lines[2].runs[0].index = 777;
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", lines, &error));
  ASSERT_TRUE(WriteRankingPeriod("2021", {"20240526", "20240526"}, &error));
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));
  Analysis.RankingCohort = 4;

  dialogs_.Answer(1);
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")};
  ASSERT_TRUE(UpdateRankingsIncrementally(items));
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(Analysis.RankingCohort, -1);

  const auto after = ReadRankingFile("2021", J("３"));
  ASSERT_TRUE(after);
  ASSERT_EQ(after->size(), 7u);  // the new horse appended
  const RankingEntry& a = LineOf(*after, "2021100001", 0);
  EXPECT_EQ(a.runs[0].date, "20240608");  // each day's run entered first, in day order
  EXPECT_EQ(a.runs[1].date, "20240602");
  EXPECT_EQ(a.runs[2].date, "20240501");
  EXPECT_EQ(a.runs[3].date, "20240301");
  EXPECT_EQ(a.runs[1].distance, 1800);
  EXPECT_EQ(a.prize, 1000 + 5000 + 100);
  EXPECT_EQ(a.earnings, 200 + 40000);  // a newcomer race's win
  EXPECT_EQ(a.runCounts, (std::array<std::uint8_t, 3>{3, 1, 0}));
  EXPECT_EQ(a.winCounts, (std::array<std::uint8_t, 3>{1, 0, 0}));

  const RankingEntry& j = LineOf(*after, "2021100002", 1);
  EXPECT_EQ(j.runs[0].surface, J("障"));
  EXPECT_EQ(j.prize, 4000);
  EXPECT_EQ(j.earnings, 200);  // a jump race adds no class earnings
  EXPECT_EQ(j.runCounts[2], 1);
  EXPECT_EQ(j.winCounts[2], 1);

  const RankingEntry& d = LineOf(*after, "2021100003", 2);
  EXPECT_EQ(d.runs[0].index, 0);  // only the index replaced
  EXPECT_EQ(d.prize, 1000);
  EXPECT_EQ(d.runCounts, lines[2].runCounts);

  const RankingEntry& t = LineOf(*after, "2021100004", 3);  // rebuilt from its horse record
  EXPECT_EQ(t.trainerCode, "02222");
  EXPECT_EQ(t.prize, 1050);
  EXPECT_EQ(t.runs[0].date, kNoDate);  // its index file holds no run

  EXPECT_EQ(LineOf(*after, "2021100005", 4).runs[0].date, "20240501");  // the other twin untouched
  EXPECT_EQ(LineOf(*after, "2021100006", 5).runs[0].date, "20240602");
  const RankingEntry& n = LineOf(*after, "2021100009", 6);
  EXPECT_EQ(n.runs[0].date, "20240602");
  EXPECT_EQ(n.prize, 1050);

  const auto stamp = ReadRankingStamp();
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->to, "20240608");
  EXPECT_EQ(stamp->next, "20240608");
  EXPECT_EQ(ReadRankingPeriod("2021")->to, "20240608");

  // Nothing newer: nothing is asked.
  EXPECT_FALSE(UpdateRankingsIncrementally(items));
  EXPECT_EQ(dialogs_.shown().size(), 1u);
}

TEST_F(RankingStore, ReappliedDayLeavesTheRankingFileUnwritten) {
  // The day applied once more: every line's bytes come out as they are, so the file is not
  // written (its time stays put) while the stamp moves on.
  Race({"2024060205020101", '7', "11", "1800"});
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "01", "00005000", "00000100", "000"});
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", {Line("2021100001", "アカウマ", "01111", "20240501")}, &error));
  ASSERT_TRUE(WriteRankingPeriod("2021", {"20240526", "20240526"}, &error));
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")};
  dialogs_.Answer(1);
  dialogs_.Answer(1);
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));
  ASSERT_TRUE(UpdateRankingsIncrementally(items));
  const std::string once = ReadWholeFile(RankingFile("2021")).bytes;
  ASSERT_EQ(ReadRankingFile("2021", J("３"))->at(0).runs[0].date, "20240602");

  const std::filesystem::path file = ToFsPath(RankingFile("2021")).path();
  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, old);
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));
  ASSERT_TRUE(UpdateRankingsIncrementally(items));
  EXPECT_EQ(ReadWholeFile(RankingFile("2021")).bytes, once);
  EXPECT_EQ(std::filesystem::last_write_time(file), old);
  EXPECT_EQ(ReadRankingStamp()->to, "20240602");
}

// Changed lines close together are written with the bytes between them: a line between two
// changed ones keeps its own bytes, even ones the codec would not write.
TEST_F(RankingStore, LineBetweenChangedOnesKeepsItsBytes) {
  Race({"2024060205020101", '7', "11", "1800"});
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "01", "00005000", "00000100", "000"});
  Run({"2024060205020101", "2021100003", "デイウマ", "01111", "02", "00002000", "00000000", "000"});
  std::string middle = FormatRankingLine(Line("2021100002", "ジャンプ", "01111", "20240501"));
  middle.replace(layout::RankingLine.prize.offset, 9, "QQQQQQQQQ");
  const std::string first = FormatRankingLine(Line("2021100001", "アカウマ", "01111", "20240501"));
  const std::string last = FormatRankingLine(Line("2021100003", "デイウマ", "01111", "20240501"));
  std::string error;
  ASSERT_TRUE(WriteRankingBytes(RankingFile("2021"), RankingHeaderText(3) + first + middle + last, &error));
  ASSERT_TRUE(WriteRankingPeriod("2021", {"20240526", "20240526"}, &error));
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));
  dialogs_.Answer(1);
  ASSERT_TRUE(UpdateRankingsIncrementally({J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")}));

  const std::string bytes = ReadWholeFile(RankingFile("2021")).bytes;
  ASSERT_EQ(RankingLineCount(bytes), 3);
  EXPECT_NE(RankingLineAt(bytes, 0), first);
  EXPECT_EQ(RankingLineAt(bytes, 1), middle);
  EXPECT_NE(RankingLineAt(bytes, 2), last);
  EXPECT_EQ(ParseRankingLine(RankingLineAt(bytes, 2), J("３"))->runs[0].date, "20240602");
}

// The update writes its lines into the file in place, the count last: a run cut short before the
// count (its added line written, or bytes left past the counted lines), with the stamp where it
// was, is applied again to the same bytes as a run that was not cut short.
TEST_F(RankingStore, RunCutShortIsAppliedAgainToTheSameBytes) {
  Race({"2024060205020101", '7', "11", "1800"});
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "01", "00005000", "00000100", "000"});
  Run({"2024060205020101", "2021100009", "ニューウマ", "01111", "05", "00000200", "00000000", "000"});
  HorseRecord("2021100009", "ニューウマ", "01111");
  AddHorseRun("2021100009", "2024060205020101", "06");
  const std::vector<std::string> items{J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")};
  const std::string before =
      RankingHeaderText(2) + FormatRankingLine(Line("2021100001", "アカウマ", "01111", "20240501")) +
      FormatRankingLine(Line("2021100002", "ジャンプ", "01111", "20240501"));
  const auto start = [&](const std::string& bytes) {
    std::string error;
    ASSERT_TRUE(WriteRankingBytes(RankingFile("2021"), bytes, &error));
    ASSERT_TRUE(WriteRankingPeriod("2021", {"20240526", "20240526"}, &error));
    ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));
    dialogs_.Answer(1);
    ASSERT_TRUE(UpdateRankingsIncrementally(items));
  };
  start(before);
  const std::string whole = ReadWholeFile(RankingFile("2021")).bytes;
  ASSERT_EQ(RankingLineCount(whole), 3);  // the new horse added
  ASSERT_NE(whole.substr(0, before.size()), before);

  // What a run cut short leaves: every line written, the count still the old one.
  std::string cut = whole;
  cut.replace(0, layout::RankingHeader.kLength, RankingHeaderText(2));
  const std::string past = "XX" + std::string(layout::RankingLine.kLength, 'Y');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"the added line written", cut},
      {"and bytes past it", cut + past},
      {"bytes past the old lines", before + past},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.bytes);
    EXPECT_EQ(ReadWholeFile(RankingFile("2021")).bytes, whole);
    EXPECT_EQ(ReadRankingPeriod("2021")->to, "20240602");
  }
}

// Lines edited in their bytes come out as the codec writes the entry: figures past their room
// keep their last digits, counts are a byte each (300 reads as 44, 255 and one more is 0), and
// every line of the file stays in the codec's own form.
TEST_F(RankingStore, UpdatedLinesAreWhatTheCodecWrites) {
  Race({"2024060205020101", '7', "11", "1800"});
  Race({"2024060805020101", '7', "11", "2000"});
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "02", "00002000", "00000000", "000"});
  Run({"2024060205020101", "2021100002", "ジャンプ", "01111", "01", "00005000", "00000100", "000"});
  Run({"2024060205020101", "2021100009", "ニューウマ", "01111", "05", "00000200", "00000000", "000"});
  Run({"2024060805020101", "2021100009", "ニューウマ", "01111", "01", "00003000", "00000000", "000"});
  HorseRecord("2021100009", "ニューウマ", "01111");
  AddHorseRun("2021100009", "2024060205020101", "06");

  RankingEntry applied = Line("2021100001", "アカウマ", "01111", "20240602");
  applied.runs[0].index = 777;
  std::string first = FormatRankingLine(applied);
  first.replace(layout::RankingLine.runs.At(0).offset, 3, "300");
  std::string second = FormatRankingLine(Line("2021100002", "ジャンプ", "01111", "20240501"));
  second.replace(layout::RankingLine.prize.offset, 9, "999999990");
  second.replace(layout::RankingLine.runs.At(0).offset, 3, "255");
  second.replace(layout::RankingLine.wins.At(0).offset, 3, "255");
  std::string error;
  ASSERT_TRUE(WriteRankingBytes(RankingFile("2021"), RankingHeaderText(2) + first + second, &error));
  ASSERT_TRUE(WriteRankingPeriod("2021", {"20240526", "20240526"}, &error));
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));

  dialogs_.Answer(1);
  ASSERT_TRUE(UpdateRankingsIncrementally({J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 ")}));

  const std::string bytes = ReadWholeFile(RankingFile("2021")).bytes;
  ASSERT_EQ(RankingLineCount(bytes), 3);  // the new horse once: on its second day its line is found
  for (std::size_t i = 0; i < 3; ++i) {
    const auto entry = ParseRankingLine(RankingLineAt(bytes, i), J("３"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(FormatRankingLine(*entry), RankingLineAt(bytes, i)) << "line " << i;
  }
  applied.runs[0].index = 0;  // the applied day's run: only its index replaced (no last 600 m)
  applied.runCounts[0] = 44;
  EXPECT_EQ(RankingLineAt(bytes, 0), FormatRankingLine(applied));

  const auto won = ParseRankingLine(RankingLineAt(bytes, 1), J("３"));
  EXPECT_EQ(won->prize, 5090);  // 999999990 + 5100: its last nine digits
  EXPECT_EQ(won->runCounts[0], 0);
  EXPECT_EQ(won->winCounts[0], 0);
  EXPECT_EQ(won->runs[0].date, "20240602");
  EXPECT_EQ(won->runs[1].date, "20240501");

  const auto added = ParseRankingLine(RankingLineAt(bytes, 2), J("３"));
  EXPECT_EQ(added->horseId, "2021100009");
  EXPECT_EQ(added->runs[0].date, "20240608");
  EXPECT_EQ(added->runs[1].date, "20240602");
  EXPECT_EQ(added->winCounts[0], 2);  // its record's win and the second day's
}

// A cohort's file of another version is deleted with its period file, the user told once; the
// other cohorts are updated as usual.
TEST_F(RankingStore, OutdatedCohortFileIsDeletedAndTheOthersUpdated) {
  Race({"2024060205020101", '7', "11", "1800"});
  Run({"2024060205020101", "2021100001", "アカウマ", "01111", "01", "00005000", "00000100", "000"});
  Run({"2024060205020101", "2020100001", "アオウマ", "01111", "02", "00002000", "00000000", "000"});
  std::string error;
  ASSERT_TRUE(WriteRankingFile("2021", {Line("2021100001", "アカウマ", "01111", "20240501")}, &error));
  ASSERT_TRUE(WriteRankingFile("2020", {Line("2020100001", "アオウマ", "01111", "20240501")}, &error));
  std::string old = ReadWholeFile(RankingFile("2020")).bytes;
  old.replace(0, 3, "001");
  ASSERT_TRUE(WriteRankingBytes(RankingFile("2020"), old, &error));
  ASSERT_TRUE(WriteRankingPeriod("2020", {"20240526", "20240526"}, &error));
  ASSERT_TRUE(WriteRankingStamp({"20240601", "20240601"}, &error));

  // The update keeps the workers polling, but not while a box waits for the user.
  struct NotedAwake : testing::ScriptedDialogs {
    std::vector<bool> awake;
    int RunBox(BoxKind kind) override {
      awake.push_back(WorkersKeptAwake());
      return ScriptedDialogs::RunBox(kind);
    }
  } dialogs;
  dialogs.Answer(1);
  ASSERT_TRUE(UpdateRankingsIncrementally(
      {J(" 2～6歳 "), J(" 2～9歳 "), J(" 全馬齢 "), J(" ２歳馬 "), J(" ３歳馬 "), J(" ４歳馬 ")}));
  ASSERT_EQ(dialogs.shown().size(), 2u);  // the question, then the one notice
  EXPECT_EQ(dialogs.awake, std::vector<bool>({false, false}));
  EXPECT_FALSE(WorkersKeptAwake());
  EXPECT_FALSE(FileExists(RankingFile("2020")));
  EXPECT_FALSE(FileExists(RankingPeriodFile("2020")));
  EXPECT_EQ(ReadRankingFile("2021", J("３"))->at(0).runs[0].date, "20240602");
  EXPECT_EQ(ReadRankingStamp()->to, "20240602");
}

}  // namespace
}  // namespace zk
