/*
 * Tests the back-test's texts and its run. BacktestRateText, BacktestRow, BacktestSelects and
 * BacktestTally are checked on variations of one sample race. BacktestFilePath is checked against
 * folders holding sets of numbered result files. RunBacktest is driven by a source of hand-written
 * year lines, day lines and predicted days, inside a wait window, and the file it writes is
 * compared whole. The command RunWholeYearBacktest is driven through scripted dialog answers.
 */
#include "predict/backtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/wait.h"
#include "platform/text/cp932.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// The code under test returns CP932 text; converting it to UTF-8 lets it be compared with the
// literals in this file.
std::string U8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// 中山５Ｒ on 2024-12-05, turf 1600 m good, twelve runners (horse 12 scratched). ◎ is horse 3,
// six runners marked, grade 2 (Ａ); horse 3 won at 3.5, horse 7 (○) second, horse 9 (unmarked)
// third; the exacta 3-7 paid 123.4 times.
BacktestRace SampleRace() {
  BacktestRace r;
  r.raceKey = "2024120506050105";
  r.date = "20241205";
  r.courseName = J("中山");
  r.raceNumber = 5;
  r.surface = J("芝");
  r.distance = 1600;
  r.going = J("良");
  r.dataKind = "7";
  r.kindCode = "13";
  r.runnerCount = 12;
  r.finishKnown = true;
  // Indexed by horse number minus one; both the empty string and the full-width space leave a
  // runner unmarked, which leaves the six marks counted in markedCount.
  const char* marks[] = {"△", "　", "◎", "", "▲", "", "○", "×", "　", "△", "", ""};
  // Horse 12 has finish 0 and is flagged scratched below; the expected rows give 11 runners
  // although runnerCount is 12.
  const int finish[] = {4, 5, 1, 6, 7, 8, 2, 9, 3, 10, 11, 0};
  for (int h = 1; h <= 12; ++h) {
    BacktestRace::Runner& x = r.runners[static_cast<std::size_t>(h - 1)];
    x.mark = J(marks[h - 1]);
    x.finish = finish[h - 1];
    // Odds of 0110 for horse 1 up to 0220 for horse 12; only horse 3 is set to 0035 below, and the
    // rows show it as 350.
    x.winOddsRaw = "0" + std::to_string(100 + h * 10);
  }
  r.runners[2].winOddsRaw = "0035";
  r.runners[11].scratched = true;
  r.topPick = 3;
  r.grade = 2;
  r.markedCount = 6;
  r.topBodyWeight = "480(+4)";
  r.topRestMonths = 1;
  r.topJockeyWinRate = 120;
  r.topPlaceOdds = J("1.2～1.5");
  // Shown as 12340 in the rows; with markedCount 6 there are 5 tickets of 100, so 12340 / 500 =
  // 24.68 gives the 2468 in the sample row.
  r.exactaOdds = "001234";
  return r;
}

// Hits over races in per mille, rounded half up: 1/3 is 333.3 and gives 333, 2/3 gives 667, 1/200
// gives 5 (no leading zero), and 1/2000 gives 0.5, which rounds up to 1. 12/12 is written without
// a decimal, 1/10 keeps one, and zero races gives zero whatever the hits.
TEST(BacktestTexts, RatesInPerMilleRoundedHalfUp) {
  struct Case {
    int hits, races;
    const char* text;
  };
  const Case cases[] = {
      {0, 12, "０"},     {12, 12, "１００"}, {1, 3, "３３．３"}, {2, 3, "６６．７"},
      {1, 200, "．５"},  {1, 2000, "．１"},  {1, 8, "１２．５"}, {1, 10, "１０．０"},
      {0, 0, "０"},      {3, 0, "０"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(BacktestRateText(c.hits, c.races)), c.text) << c.hits << "/" << c.races;
}

TEST(BacktestTexts, RowsOfSelectedRaces) {
  struct Case {
    const char* what;
    std::function<void(BacktestRace&)> change;
    const char* row;
  };
  const Case cases[] = {
      {"top pick won", [](BacktestRace&) {},
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,"},
      {"top pick fourth: no result, no exacta, still a closing comma",
       [](BacktestRace& r) {
         // Horse 1 takes first place and the top pick drops to fourth; the result field and the
         // exacta field are both empty, but the row still ends with a comma.
         r.runners[2].finish = 4;
         r.runners[0].finish = 1;
       },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,,△○…,350円,1.2～1.5倍,,"},
      {"second and third places", [](BacktestRace& r) {
         r.runners[2].finish = 3;
         r.runners[8].finish = 1;
         r.exactaOdds.clear();
       },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,▲,…○◎,350円,1.2～1.5倍,,"},
      {"runner placed second unmarked: rate 0", [](BacktestRace& r) {
         // Horse 9, unmarked, second behind the top pick: the exacta still pays 12340, but the
         // return on the 5 tickets is 0.
         r.runners[6].finish = 3;
         r.runners[8].finish = 2;
       },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎…○,350円,1.2～1.5倍,12340円（5点，0％）,"},
      {"dead heat for first: both winners by number, no pair to pay", [](BacktestRace& r) {
         // Horses 1 and 3 are both first and horse 7 is fourth; with no second place there is no
         // pair, so the payout is 0.
         r.runners[0].finish = 1;
         r.runners[6].finish = 4;
         r.exactaOdds.clear();
       },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,△◎…,350円,1.2～1.5倍,0円（5点，0％）,"},
      {"dead heat for second: both in number order", [](BacktestRace& r) { r.runners[0].finish = 2; },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎△○…,350円,1.2～1.5倍,12340円（5点，2468％）,"},
      {"one marked runner: no tickets, no division", [](BacktestRace& r) { r.markedCount = 1; },
       "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎○…,350円,1.2～1.5倍,12340円（0点，0％）,"},
      {"body weight up 12 kg brackets the grade", [](BacktestRace& r) { r.topBodyWeight = "480(+12)"; },
       "12・５,中山５Ｒ,芝１６良,11頭,(Ａ),◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,"},
      {"down 10 kg, grade Ｅ, dirt 1200 soft, 東京11Ｒ in March",
       [](BacktestRace& r) {
         // A change of 10 kg down brackets the grade, as 12 kg up does; a change of 9 kg below
         // does not.
         r.topBodyWeight = "480(-10)";
         r.grade = 6;
         r.surface = J("ダ");
         r.distance = 1200;
         r.going = J("稍重");
         r.courseName = J("東京");
         r.raceNumber = 11;
         // The date field is the month, then the day; one-digit numbers are full width and
         // two-digit ones half width, as with the race number.
         r.date = "20240321";
       },
       "３・21,東京11Ｒ,ダ１２稍,11頭,(Ｅ),◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,"},
      {"change of 9 kg and a grade beyond the letters", [](BacktestRace& r) {
         // A full-width minus sign in the weight is read as well; a grade past the lettered ones
         // is written as an ellipsis.
         r.topBodyWeight = J("480(－9)");
         r.grade = 9;
       },
       "12・５,中山５Ｒ,芝１６良,11頭,…,◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,"},
  };
  for (const Case& c : cases) {
    BacktestRace r = SampleRace();
    c.change(r);
    EXPECT_EQ(U8(BacktestRow(r)), c.row) << c.what;
  }
}

// Boundaries of the selection: the jockey win rate is in per mille, so 49 is refused and 50 is
// accepted, and -1 stands for too few rides. Kind 18 is refused and 17 accepted, a rest of 3
// months is refused, and a top pick of 0 or one past the 12 runners is refused.
TEST(BacktestTexts, SelectionRules) {
  struct Case {
    const char* what;
    std::function<void(BacktestRace&)> change;
    bool selected;
  };
  const Case cases[] = {
      {"sample", [](BacktestRace&) {}, true},
      {"cancelled race", [](BacktestRace& r) { r.dataKind = "9"; }, false},
      {"jump race", [](BacktestRace& r) { r.kindCode = "18"; }, false},
      {"kind 17", [](BacktestRace& r) { r.kindCode = "17"; }, true},
      {"rest of three months", [](BacktestRace& r) { r.topRestMonths = 3; }, false},
      {"jockey at 4.9 %", [](BacktestRace& r) { r.topJockeyWinRate = 49; }, false},
      {"jockey at 5 %", [](BacktestRace& r) { r.topJockeyWinRate = 50; }, true},
      {"jockey with too few rides", [](BacktestRace& r) { r.topJockeyWinRate = -1; }, false},
      {"no grade", [](BacktestRace& r) { r.grade = 0; }, false},
      {"no top pick", [](BacktestRace& r) { r.topPick = 0; }, false},
      {"top pick beyond the field", [](BacktestRace& r) { r.topPick = 13; }, false},
  };
  for (const Case& c : cases) {
    BacktestRace r = SampleRace();
    c.change(r);
    EXPECT_EQ(BacktestSelects(r), c.selected) << c.what;
  }
}

// Grades 2 to 5 are grouped and 6 stands alone. A top pick that finishes first counts on all three
// rate lines, second on the first two, third only on the first, and fourth on none. This gives the
// 2, 2 and 1 hits out of 3 for the group, and 1, 0 and 0 out of 1 for grade 6.
TEST(BacktestTexts, SummaryCountsOnlyRacesWithAResult) {
  BacktestTally tally;
  auto race = [&](int grade, int finish, bool known) {
    BacktestRace r = SampleRace();
    r.grade = grade;
    r.runners[2].finish = finish;
    r.finishKnown = known;
    tally.Count(r);
  };
  race(2, 1, true);
  race(5, 2, true);
  race(3, 4, true);
  // A race without a known finish is left out of every count, so the group shows 3 races, not 4.
  race(4, 1, false);  // no result: no rate
  race(6, 3, true);
  std::vector<std::string> lines;
  for (const std::string& l : tally.SummaryLines()) lines.push_back(U8(l));
  const std::vector<std::string> expected = {
      "12ヶ月間,「Ａ～Ｄ」複勝的中率,,３戦２勝,,率６６．７％", ",「Ａ～Ｄ」連勝的中率,,３戦２勝,,率６６．７％",
      ",「Ａ～Ｄ」単勝的中率,,３戦１勝,,率３３．３％",          ",「Ｅ」複勝的中率,,１戦１勝,,率１００％",
      ",「Ｅ」連勝的中率,,１戦０勝,,率０％",                   ",「Ｅ」単勝的中率,,１戦０勝,,率０％",
  };
  EXPECT_EQ(lines, expected);
}

TEST(BacktestFile, NameIsTheFirstFreeOfAHundredAndNoneWhenAllAreTaken) {
  struct Case {
    std::set<int> existing;
    int chosen;  // -1 none
  };
  std::set<int> upTo98, all;
  for (int n = 0; n <= 99; ++n) {
    if (n <= 98) upTo98.insert(n);
    all.insert(n);
  }
  // The first number not taken is chosen, so {0, 1, 3} gives 2 and {1} gives 0; with all of 0 to
  // 99 taken there is no path.
  const Case cases[] = {{{}, 0}, {{0, 1, 2, 3, 4}, 5}, {{0, 1, 3}, 2}, {{1}, 0}, {upTo98, 99}, {all, -1}};
  for (const Case& c : cases) {
    testing::TempFolder dir;
    for (int n : c.existing) testing::WriteFile(dir.path() / ("翠駆３全予想結果(" + std::to_string(n) + ").csv"), "x");
    const std::optional<std::string> path = BacktestFilePath(dir.str());
    if (c.chosen < 0) {
      EXPECT_FALSE(path.has_value());
    } else {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(U8(*path), dir.str() + "/翠駆３全予想結果(" + std::to_string(c.chosen) + ").csv");
    }
  }
}

// The run over a source of hand-made days, into a file of a temporary folder.
class BacktestRun : public ::testing::Test {
 protected:
  // Each test writes into its own temporary folder, and the hooks and wait state are reset on both
  // sides so that no test sees another's.
  void SetUp() override {
    Wait.Reset();
    BacktestHooks.Reset();
    path_ = dir_.str() + "/result.csv";
  }
  void TearDown() override {
    Wait.Reset();
    BacktestHooks.Reset();
  }
  // Runs inside the wait window, as the command does.
  BacktestOutcome Run(const BacktestSource& source, const std::string& today) {
    // The run takes place in a wait window, as under the command; the stop test ends the run by
    // setting Wait.WaitCancelRequested.
    WaitScope wait("wait");
    BacktestFile file(path_);
    BacktestOutcome outcome = RunBacktest(file, source, today);
    file.Close();
    return outcome;
  }
  std::string Written() const { return U8(testing::ReadFile(path_)); }

  testing::TempFolder dir_;
  std::string path_;
};

// Predicted but not written: a jockey rate of 10 is below the 50 that selection needs.
BacktestRace Unselected() {
  BacktestRace r = SampleRace();
  r.topJockeyWinRate = 10;
  return r;
}

TEST_F(BacktestRun, YearsDaysSummariesAndTheDaysLeftOut) {
  std::vector<std::string> asked;
  BacktestSource source;
  // The line "bad" gives no year section; the two well-formed lines give sections for 2024 and
  // then 2023.
  source.YearLines = [] { return std::vector<std::string>{J(" 2024年 "), "bad", J(" 2023年 ")}; };
  source.DayLines = [](const std::string& year) {
    if (year != "2024") return std::vector<std::string>{};
    // The line holding only "2024" is never predicted. The line of 20241201, whose suffix differs,
    // is predicted with prevMark set, and 20241207 lies after today.
    return std::vector<std::string>{J("20241207土"), J("20241205木"), J("20241201前"), J("20241130土"), "2024"};
  };
  source.PredictDay = [&](const std::string& date, bool prevMark) {
    asked.push_back(date + (prevMark ? "+" : ""));
    BacktestDay day;
    if (date == "20241205") {
      BacktestRace won = SampleRace();
      BacktestRace fourth = SampleRace();
      fourth.raceNumber = 11;
      fourth.runners[2].finish = 4;
      fourth.runners[0].finish = 1;
      // The unselected race gives no row, while the won race and the race with the top pick fourth
      // each give one; only these two reach RowWritten.
      day.races = {Unselected(), won, fourth};
    } else if (date == "20241201") {
      // A day with no selected race is written as a single line of its date and one field.
      day.races = {Unselected(), Unselected()};
    } else {
      // A skipped day is written with its reason in the row and is listed in outcome.skipped.
      day.outcome = BacktestDay::Outcome::kSkipped;
      day.reason = J("枠順が未確定の出馬表です。");
    }
    return day;
  };
  std::vector<int> rowsSeen;
  BacktestHooks.RowWritten = [&](const BacktestRace& r) { rowsSeen.push_back(r.raceNumber); };

  const BacktestOutcome outcome = Run(source, "20241205");

  // 7 December lies after today: neither predicted nor written.
  EXPECT_EQ(asked, (std::vector<std::string>{"20241205", "20241201+", "20241130"}));
  // Each year has a title, a header, its rows, a blank line and six summary lines, and years are
  // separated by two blank lines. 2023 has no days, yet it still gets its header and summary lines
  // with zero counts.
  EXPECT_EQ(Written(),
            "翠駆３ 予想ver.125 Mode4\r\n"
            "２０２４年\r\n"
            "日付,レース,コース,出走頭数,信頼度,結果,上位印,◎単勝,◎複勝,馬単配当,コメント\r\n"
            "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,\r\n"
            "12・５,中山11Ｒ,芝１６良,11頭,Ａ,,△○…,350円,1.2～1.5倍,,\r\n"
            "12・１,なし\r\n"
            "11・30,予想不可（枠順が未確定の出馬表です。）\r\n"
            "\r\n"
            "12ヶ月間,「Ａ～Ｄ」複勝的中率,,２戦１勝,,率５０．０％\r\n"
            ",「Ａ～Ｄ」連勝的中率,,２戦１勝,,率５０．０％\r\n"
            ",「Ａ～Ｄ」単勝的中率,,２戦１勝,,率５０．０％\r\n"
            ",「Ｅ」複勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ｅ」連勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ｅ」単勝的中率,,０戦０勝,,率０％\r\n"
            "\r\n"
            "\r\n"
            "２０２３年\r\n"
            "日付,レース,コース,出走頭数,信頼度,結果,上位印,◎単勝,◎複勝,馬単配当,コメント\r\n"
            "\r\n"
            "12ヶ月間,「Ａ～Ｄ」複勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ａ～Ｄ」連勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ａ～Ｄ」単勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ｅ」複勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ｅ」連勝的中率,,０戦０勝,,率０％\r\n"
            ",「Ｅ」単勝的中率,,０戦０勝,,率０％\r\n");
  EXPECT_EQ(rowsSeen, (std::vector<int>{5, 11}));
  // The count of days covers the two days predicted; the skipped day does not count.
  EXPECT_EQ(outcome.days, 2);
  EXPECT_EQ(outcome.rows, 2);
  EXPECT_FALSE(outcome.stopped);
  ASSERT_EQ(outcome.skipped.size(), 1u);
  EXPECT_EQ(outcome.skipped[0].date, "20241130");
}

TEST_F(BacktestRun, AStopKeepsTheRowsWrittenAndWritesNoSummary) {
  const std::string head =
      "翠駆３ 予想ver.125 Mode4\r\n２０２４年\r\n"
      "日付,レース,コース,出走頭数,信頼度,結果,上位印,◎単勝,◎複勝,馬単配当,コメント\r\n";
  const std::string row5 = "12・５,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,\r\n";
  const std::string row4 = "12・４,中山５Ｒ,芝１６良,11頭,Ａ,◎,◎○…,350円,1.2～1.5倍,12340円（5点，2468％）,\r\n";
  struct Case {
    const char* what;
    bool stoppedWhilePredicting;  // else while the day's rows were written
    std::string file;
    int predicted;
  };
  const Case cases[] = {
      {"closed while the second day was predicted: its rows are not written", true, head + row5, 2},
      {"closed after the second day was predicted: the run ends after its rows", false, head + row5 + row4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int predicted = 0;
    BacktestSource source;
    source.YearLines = [] { return std::vector<std::string>{J(" 2024年 ")}; };
    source.DayLines = [](const std::string&) {
      return std::vector<std::string>{J("20241205木"), J("20241204水"), J("20241203火")};
    };
    source.PredictDay = [&](const std::string& date, bool) {
      BacktestDay day;
      BacktestRace r = SampleRace();
      r.date = date;
      day.races = {r};
      // On the second day the cancel flag is set. When that day also reports kStopped its rows are
      // dropped; otherwise they are written and the run ends before the third day. Neither case
      // writes a summary.
      if (++predicted == 2) {
        Wait.WaitCancelRequested = 1;
        if (c.stoppedWhilePredicting) day.outcome = BacktestDay::Outcome::kStopped;
      }
      return day;
    };
    const BacktestOutcome outcome = Run(source, "20241231");
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(predicted, c.predicted);
    EXPECT_EQ(Written(), c.file);
  }
}

// Answer 2 to the opening question runs nothing. Answer 1 with every name from 0 to 99 taken leads
// to a second message, and the existing files are kept.
TEST_F(BacktestRun, CommandAsksFirstAndRefusesRatherThanOverwriteTheHundredthFile) {
  Core.Reset();
  Core.DesktopFolder = dir_.str();
  Core.UiReady = 1;
  {
    testing::ScriptedDialogs dialogs;
    dialogs.Answer(2);
    RunWholeYearBacktest();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.ShownUtf8()[0], "全年ぶん全レースの予想をします。（裏コマンド）\nかなりの時間を要します。寝る前などに行うと便利です。");
    // Declining the question leaves the folder without any file.
    EXPECT_TRUE(fs::is_empty(dir_.path()));
  }
  for (int n = 0; n <= 99; ++n)
    testing::WriteFile(dir_.path() / ("翠駆３全予想結果(" + std::to_string(n) + ").csv"), "kept " + std::to_string(n));
  testing::ScriptedDialogs dialogs;
  dialogs.Answer(1);
  RunWholeYearBacktest();
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_NE(dialogs.ShownUtf8()[1].find("結果を保存できません"), std::string::npos);
  EXPECT_EQ(testing::ReadFile(dir_.path() / "翠駆３全予想結果(99).csv"), "kept 99");
  // The refusal returns the flag to 1, as after a normal run.
  EXPECT_EQ(Core.UiReady, 1);
  // This test set Core itself, outside the fixture's reset, so it clears Core before it ends.
  Core.Reset();
}

}  // namespace
}  // namespace zk
