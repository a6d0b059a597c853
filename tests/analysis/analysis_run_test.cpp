// The analysis run over a small store of a few race days at two racecourses: the period rules,
// the statistics and their text, the race list, the race limit, a cancel and a read error.

#include "analysis_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_list.h"
#include "analysis/analysis_output.h"
#include "analysis/analysis_run.h"
#include "analysis/analysis_state.h"
#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"
#include "support/store_builder.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

using namespace layout;
using test::Two;
using testing::AddHorseRun;
using testing::AddRecord;
using testing::ServiceRecord;
using testing::SetField;

using AnalysisRunTest = test::AnalysisStoreTest;

// The default request covers every racecourse, and Sub 1 adds the running-style section. Six races
// on five days are found, from 31 December back to 14 November; the 1 September race lies beyond
// the 74-day gap. The fields add up as 12+16+14+18+10+8 = 78, holding 11 listed runners, and 11/78
// ≈ 14%. The best finishes per race are 1, 1, 1, 2, 5 and 1, which gives 4.1.0.1.
TEST_F(AnalysisRunTest, EveryRacecourseGoesBackEightDaysAndStopsAtAGap) {
  AnalysisRequest r;  // 現在 on 31 December: the period ends with that day
  r.Sub = 1;
  r.SubChaku = 0;
  const AnalysisResult result = RunAnalysis(r);
  EXPECT_FALSE(result.Overflow);
  // The means are taken over the 11 runners. Wins: 1230+450+320+280+190 = 2470, and 2470/11 ≈ 225.
  // Places: 310+180+200+330+140+130+300+110 = 1700, and 1700/11 ≈ 155; this leaves out the 250
  // listed for runner 1 of the first race, which finished 4th. The style counts add up to four,
  // one fewer than the five winners; the 1R winner has the default corners of all zeros.
  EXPECT_EQ(Utf8(result.Lines),
            " 【2021/11/14～2021/12/31 (５日開催ぶん)】\n"
            "   レースを絞る『条件なし(全てのレース)』\n"
            "   馬を絞る『条件なし(全ての馬)』\n"
            "\n"
            "    レース着度数…4.1.0.1 全6戦 11頭(78頭中の14%)  単率66.7%  連率83.3%  複率83.3%  単期225円  複期155円\n"
            "    馬毎の着度数…5.2.1.3 全11頭  単率45.5%  連率63.6%  複率72.7%  \n"
            "\n"
            "\n"
            "    -- 脚質別 勝利馬分布 --\n"
            "\n"
            "　　逃げ…1\n"
            "　　先行…2\n"
            "　　好位…0\n"
            "　　差し…0\n"
            "　　追込…1\n"
            "\n"
            "　　Ｓペースのとき　　Ｍペースのとき　　Ｈペースのとき\n"
            "　　　逃げ…0           逃げ…1           逃げ…0\n"
            "　　　先行…0           先行…2           先行…0\n"
            "　　　好位…0           好位…0           好位…0\n"
            "　　　差し…0           差し…0           差し…0\n"
            "　　　追込…0           追込…1           追込…0\n");
  // Races come latest day first, and on 31 December 11R comes before 1R. (３/16頭) means three
  // listed runners out of a field of 16.
  ASSERT_EQ(result.Races.size(), 6u);
  EXPECT_EQ(Cp932ToUtf8(result.Races[0].Line), "2021/12/31 中山11Ｒ(３/16頭)");
  EXPECT_EQ(Cp932ToUtf8(result.Races[1].Line), "2021/12/31 中山１Ｒ(２/12頭)");
  EXPECT_EQ(result.Races[0].RaceKey, "2021123106050911");
  // MatchFlags is indexed by horse number minus one: horse 3 ran in this race and horse 4 did not.
  EXPECT_EQ(result.Races[0].MatchFlags[2], 1);
  EXPECT_EQ(result.Races[0].MatchFlags[3], 0);
  ASSERT_EQ(result.ListLines.size(), 12u);  // six races and six empty lines
  EXPECT_EQ(result.ListLines[6], "");
}

TEST_F(AnalysisRunTest, PeriodRules) {
  struct Case {
    const char* what;
    int course, yearEnd, daysStart;
    std::string endDate;
    const char* periodLine;
  };
  // Keibajou 10 is the all-courses item and 0 is Tokyo. DaysStart 0 keeps the two latest days, 26
  // and 31 December. With YearEnd 2 the period takes EndDate: 20211231 repeats the default period,
  // and 20211205 ends on 5 December, keeping 5 and 4 December and 14 November. The store has no
  // race before the end of the previous year and none at course 9, and the two no-race texts
  // differ with DaysStart.
  const Case cases[] = {
      {"前２日", 10, 0, 0, "", " 【2021/12/26～2021/12/31 (２日開催ぶん)】"},
      {"開催始め of Tokyo stops at its earlier meeting", 0, 0, 2, "", " 【2021/12/04～2021/12/05 (２日開催ぶん)】"},
      {"年の始め from a date of 31 December", 10, 2, 3, "20211231", " 【2021/11/14～2021/12/31 (５日開催ぶん)】"},
      {"an end date of 5 December", 10, 2, 1, "20211205", " 【2021/11/14～2021/12/05 (３日開催ぶん)】"},
      {"昨年末 sees no race", 10, 1, 1, "", " 【前８日開催では、このコースでレースが行われていません】"},
      {"a racecourse without races", 9, 0, 4, "", " 【この開催では、このコースでレースが行われていません】"},
  };
  for (const Case& c : cases) {
    AnalysisRequest r;
    r.Keibajou = c.course;
    r.YearEnd = c.yearEnd;
    r.DaysStart = c.daysStart;
    r.EndDate = c.endDate;
    const AnalysisResult result = RunAnalysis(r);
    // The assert stops the case before Lines[0] is read from an empty result.
    ASSERT_FALSE(result.Lines.empty()) << c.what;
    EXPECT_EQ(Cp932ToUtf8(result.Lines[0]), c.periodLine) << c.what;
  }
}

TEST_F(AnalysisRunTest, NoMatchingRunner) {
  AnalysisRequest r;
  // The race name alone matches no stored race, since every one is named テスト特別. Zero rates print
  // as "  0%", zero means as "   0円", and a hint line takes the place of the sub-analysis.
  r.RaceName = J("該当なし");
  r.Seibetsu = 1;
  const AnalysisResult result = RunAnalysis(r);
  EXPECT_TRUE(result.Races.empty());
  EXPECT_EQ(Utf8(result.Lines),
            " 【2021/11/14～2021/12/31 (５日開催ぶん)】\n"
            "   レースを絞る『レース名｢該当なし｣』\n"
            "   馬を絞る『牝馬』\n"
            "\n"
            "    レース着度数…0.0.0.0 全0戦 0頭(0頭中の0%)  単率  0%  連率  0%  複率  0%  単期   0円  複期   0円\n"
            "    馬毎の着度数…0.0.0.0 全0頭  単率  0%  連率  0%  複率  0%  \n"
            "\n"
            "\n"
            "    -- (分析ボタンの左側のリストを選択すると、ここに「サブ分析結果」の表示ができます) --\n"
            "\n");
  // Even with no race, the list keeps twelve empty lines.
  EXPECT_EQ(result.ListLines, std::vector<std::string>(12));
}

TEST_F(AnalysisRunTest, FirstAndThirdInOneRaceAndTheNumberDistribution) {
  AnalysisRequest r;
  r.Keibajou = 1;  // 中山
  r.DaysStart = 0;
  r.UmabanFrom = 2;  // ３ to ５
  r.UmabanTo = 4;
  r.Sub = 2;
  r.SubChaku = 2;
  // Nakayama with DaysStart 0 gives 31 and 26 December. Numbers 3 to 5 drop 31 December 1R and
  // leave horse 3 (1st) and horse 5 (3rd) of 11R, plus horse 4 (1st) of the dead heat. Fields
  // 16+14 = 30, and 3/30 = 10%. The win mean is (450+320)/3 ≈ 257 and the place mean is
  // (180+330+140)/3 ≈ 217.
  const AnalysisResult result = RunAnalysis(r);
  ASSERT_EQ(result.Races.size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(result.Races[0].Line), "2021/12/31 中山11Ｒ(２/16頭)");
  const std::string text = Utf8(result.Lines);
  EXPECT_NE(text.find("   馬を絞る『３-５番枠』\n"), std::string::npos) << text;
  // The race counts once under first; the runners one first, one third and one first.
  EXPECT_NE(
      text.find("レース着度数…2.0.0.0 全2戦 3頭(30頭中の10%)  単率100%  連率100%  複率100%  単期257円  複期217円"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("馬毎の着度数…2.0.1.0 全3頭  単率66.7%  連率66.7%  複率100%  "), std::string::npos) << text;
  EXPECT_NE(text.find("    -- 枠順別 ３着以内馬分布 --\n"), std::string::npos);
  // Each number shows placed/listed runners: horse 3 placed once out of once, and a number with no
  // listed runner shows (0/0)  0.0%.
  EXPECT_NE(text.find("　 3番…(1/1)100.0%　　12番…(0/0)  0.0%　　\n"), std::string::npos) << text;
  EXPECT_NE(text.find("　 1番…(0/0)  0.0%　　10番…(0/0)  0.0%　　\n"), std::string::npos) << text;
}

TEST_F(AnalysisRunTest, PreviousRunFromTheHorsesIndex) {
  // Horse 3 of the last race ran 8th of Tokyo on 5 December (its previous run).
  const std::string horse = "2018" + std::string("1231") + "03";
  AddRecord(ServiceRecord("SE", '7',
                          {{SE.raceKey, "2021120505050811"},
                           {SE.horseNumber, "03"},
                           {SE.horseId, horse},
                           {SE.place, "08"},
                           {SE.jockeyCode, "00999"},
                           {SE.weightCarried, "560"}}));
  AddHorseRun(horse, "2021120505050811", "03");
  AddHorseRun(horse, "2021123106050911", "03");
  struct Case {
    const char* what;
    std::function<void(AnalysisRequest&)> set;
    std::size_t races;
  };
  // Nakayama with DaysStart 0 finds three races, and only horse 3 of 11R has a previous run. In
  // the item lists, ZChaku 7 is ８着 and 2 is ３着, and Kinryou 9 is －1㌔, matching 550 against the
  // previous 560. The 26 days from 5 to 31 December fall in 中３週, not 中４週.
  const std::vector<Case> cases = {
      {"previous finish ８着 and up", [](AnalysisRequest& r) { r.ZChakuFrom = 7; }, 1},
      {"previous finish up to ３着: nobody", [](AnalysisRequest& r) { r.ZChakuTo = 2; }, 0},
      // First starters ridden by the jockey count too: both races of 31 December and the dead heat.
      {"へ乗替 from another jockey",
       [](AnalysisRequest& r) {
         r.JockeyCode = "00111";
         r.KishuMode = 1;
         r.UmabanTo = 3;
       },
       3},
      {"から乗替: nobody",
       [](AnalysisRequest& r) {
         r.JockeyCode = "00999";
         r.KishuMode = 2;
       },
       1},
      {"中３週 exactly",
       [](AnalysisRequest& r) {
         r.RotationFrom = 3;
         r.RotationTo = 3;
       },
       1},
      {"中４週 and up", [](AnalysisRequest& r) { r.RotationFrom = 4; }, 0},
      {"carried weight －1㌔", [](AnalysisRequest& r) { r.KinryouFrom = r.KinryouTo = 9; }, 1},
  };
  for (const Case& c : cases) {
    AnalysisRequest r;
    r.Keibajou = 1;
    r.DaysStart = 0;
    c.set(r);
    EXPECT_EQ(RunAnalysis(r).Races.size(), c.races) << c.what;
  }
}

TEST_F(AnalysisRunTest, TheRaceLimitKeepsTheListAndWritesNoStatistics) {
  AnalysisRequest r;
  // Six races would match. With MaxRaces 3 the list keeps three, Overflow is set and no statistic
  // line is written. The message still names 50000Ｒ.
  r.MaxRaces = 3;
  const AnalysisResult result = RunAnalysis(r);
  EXPECT_TRUE(result.Overflow);
  EXPECT_TRUE(result.Lines.empty());
  EXPECT_EQ(result.Races.size(), 3u);
  ASSERT_EQ(result.Message.size(), 2u);
  EXPECT_EQ(Cp932ToUtf8(result.Message[0]), "オーバーエラーです。該当レースが50000Ｒを超えました。");
  // KeepAnalysisRaces stores this list into set 1 of the Analysis state.
  KeepAnalysisRaces(1, result);
  EXPECT_EQ(Analysis.Set(1).AnalysisRaceCount, 3);  // the count and the list agree
}

TEST_F(AnalysisRunTest, ACancelKeepsWhatWasFound) {
  // The cancel is requested before the run starts, so no race is found and the period line is the
  // no-race text.
  Wait.WaitCancelRequested = 1;
  const AnalysisResult result = RunAnalysis(AnalysisRequest{});
  EXPECT_TRUE(result.Cancelled);
  EXPECT_TRUE(result.Races.empty());
  ASSERT_FALSE(result.Lines.empty());
  EXPECT_EQ(Cp932ToUtf8(result.Lines[0]), " 【前８日開催では、このコースでレースが行われていません】");
}

TEST_F(AnalysisRunTest, AReadErrorEndsTheRunWithAMessageAndKeepsTheRacesFound) {
  // The runner file of 4 December cannot be read.
  const std::string runners = RunnerRecordFile("2021120405050711");
  // The runner file is replaced by a directory holding a subfolder, so that file cannot be read
  // while its race stays in the store.
  std::filesystem::remove(runners);
  std::filesystem::create_directories(std::filesystem::path(runners) / "x");
  const AnalysisResult result = RunAnalysis(AnalysisRequest{});
  EXPECT_TRUE(result.Error);
  ASSERT_FALSE(result.Message.empty());
  // The run reads 31, 26 and 5 December before failing on 4 December, and the period ends at the
  // last day it read in full.
  EXPECT_EQ(result.Races.size(), 4u);  // the races of the later days
  ASSERT_FALSE(result.Lines.empty());
  EXPECT_EQ(Cp932ToUtf8(result.Lines[0]), " 【2021/12/05～2021/12/31 (３日開催ぶん)】");
}

TEST_F(AnalysisRunTest, ASecondClickOpensTheRaceWithItsRunnersMarked) {
  AnalysisRequest upper;
  upper.Keibajou = 1;
  upper.DaysStart = 0;
  // Set 1 holds Nakayama's two latest days, which are three races. Set 2 takes every course and
  // the default period with horse 8 only, which leaves 14 November because the 1 September race
  // lies past the gap.
  KeepAnalysisRaces(1, RunAnalysis(upper));
  AnalysisRequest lower;
  lower.UmabanFrom = lower.UmabanTo = 7;  // horse number 8
  KeepAnalysisRaces(2, RunAnalysis(lower));
  ASSERT_EQ(Analysis.Set(1).AnalysisRaceCount, 3);
  ASSERT_EQ(Analysis.Set(2).AnalysisRaceCount, 1);

  // A click on a row not yet selected only selects it. A second click on the same row opens the
  // race into the result history, whose first entry sits at index 1.
  EXPECT_FALSE(AnalysisListClicked(1, 0));  // the first click selects
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 0);
  EXPECT_TRUE(AnalysisListClicked(1, 0));
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2021123106050911");
  EXPECT_EQ(DetailWindows.ResultHistory[1].analysis, 1);
  // The window state holds one byte per horse number minus one, and horses 3, 5 and 9 of 11R
  // matched.
  std::string marks(28, '\0');
  marks[2] = marks[4] = marks[8] = 1;
  EXPECT_EQ(DetailWindows.ResultHistory[1].windowState, marks);

  // The lower list opens its own race, and the history starts afresh.
  EXPECT_TRUE(OpenAnalysisRace(2, 0));
  // The depth stays at 1 because the history starts again rather than growing.
  EXPECT_EQ(WindowFlags.ResultHistoryDepth, 1);
  EXPECT_EQ(DetailWindows.ResultHistory[1].raceKey, "2021111405040211");
  // An empty line beyond the listed races opens nothing.
  EXPECT_FALSE(OpenAnalysisRace(2, 1));
  // A negative row opens nothing either.
  EXPECT_FALSE(OpenAnalysisRace(2, -1));
}

TEST(AnalysisOutput, RateTexts) {
  // Rates are percentages of the two counts: 1/200 gives 0.5, and 2/3 = 66.67 gives 66.7. In these
  // cases 100 and 0 print without a decimal.
  EXPECT_EQ(AnalysisRateText(1, 200), "0.5");
  EXPECT_EQ(AnalysisRateText(1, 20), "5.0");
  EXPECT_EQ(AnalysisRateText(123, 1000), "12.3");
  EXPECT_EQ(AnalysisRateText(7, 7), "100");
  EXPECT_EQ(AnalysisRateText(0, 7), "0");
  EXPECT_EQ(AnalysisRateText(2, 3), "66.7");
}

TEST(AnalysisOutput, ReturnsAreCappedAt9999) {
  AnalysisCounters c;
  const SubAnalysis none;
  // One winning runner with a win payout of 123450 yen gives a mean far above the cap. No place
  // slot is set, so 複期 is 0.
  std::string hr = ServiceRecord("HR", '2', {});
  SetField(hr, HR.win.At(0, HRSingleEntry.combination), "01");
  SetField(hr, HR.win.At(0, HRSingleEntry.payout), "000123450");
  CountAnalysisRunner(c, none, 1, 1, "", "", hr);
  CountAnalysisRace(c, 1, 1, 10);
  const std::vector<std::string> lines = AnalysisOutputLines(AnalysisRequest{}, AnalysisPeriod{}, c);
  // lines[4] is the race line, which comes after the period line, the two filter lines and an
  // empty line.
  EXPECT_NE(Cp932ToUtf8(lines[4]).find("単期9999円  複期0円"), std::string::npos) << Cp932ToUtf8(lines[4]);
}

}  // namespace
}  // namespace zk
