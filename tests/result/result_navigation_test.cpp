// Moving the result window between races and racecourses, and from a runner's row to the
// jockey, trainer and horse windows.

#include "result/result_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "platform/text/cp932.h"
#include "result/result_display.h"
#include "result/result_fixture.h"

namespace zk::test {
namespace {

class ResultSteps : public ResultStore {
 protected:
  // Tokyo (05) with races 1-12, Kyoto (08) with 1-12, Niigata (04) with 1-10, in the day's file
  // in the order Kyoto, Niigata, Tokyo; display order is Tokyo, Kyoto, Niigata.
  void SetUp() override {
    ResultStore::SetUp();
    for (const auto& [course, races] : std::vector<std::pair<std::string, int>>{{"08", 12}, {"04", 10}, {"05", 12}}) {
      for (int r = 1; r <= races; ++r) {
        testing::AddRecord(Race("20240512" + course + "0203" + (r < 10 ? "0" : "") + std::to_string(r)));
      }
    }
  }
};

TEST_F(ResultSteps, RacesWrapWithinTheRacecourse) {
  EXPECT_EQ(StepRaceKey("2024051205020312", 1), "2024051205020301");
  EXPECT_EQ(StepRaceKey("2024051205020301", -1), "2024051205020312");
  EXPECT_EQ(StepRaceKey("2024051205020305", 1), "2024051205020306");
  // Niigata has ten races: from its first, the previous race is its tenth; from its tenth, the
  // next is its first.
  EXPECT_EQ(StepRaceKey("2024051204020301", -1), "2024051204020310");
  EXPECT_EQ(StepRaceKey("2024051204020310", 1), "2024051204020301");
  // A racecourse with no other race, and one abroad, stay where they are.
  testing::AddRecord(Race("2024051210010101"));
  EXPECT_EQ(StepRaceKey("2024051210010101", 1), "");
  EXPECT_EQ(StepRaceKey("20240512A8000001", 1), "");
}

TEST_F(ResultSteps, RacecoursesInDisplayOrderAtTheSameDistanceFromTheEnd) {
  // From Tokyo's 11th (one before its last) back to the last racecourse: Niigata's 9th.
  EXPECT_EQ(StepCourseKey("2024051205020311", -1), "2024051204020309");
  EXPECT_EQ(StepCourseKey("2024051205020311", 1), "2024051208020311");
  EXPECT_EQ(StepCourseKey("2024051204020310", 1), "2024051205020312");
  // Tokyo's 1st is 11 before its last; Niigata has no race that far back: its 1st.
  EXPECT_EQ(StepCourseKey("2024051205020301", -1), "2024051204020301");
}

TEST(ResultGridColumns, JockeyAndTrainerColumnsByPixel) {
  const int widths[18] = {44, 22, 172, 46, 34, 44, 36, 70, 32, 52, 40, 36, 20, 60, 40, 34, 30, 36};
  // Columns 0-8 are 500 pixels and 8 lines wide.
  EXPECT_EQ(RunnerColumnAt(100, widths, 18), RunnerColumn::kHorse);
  EXPECT_EQ(RunnerColumnAt(508, widths, 18), RunnerColumn::kHorse);
  EXPECT_EQ(RunnerColumnAt(509, widths, 18), RunnerColumn::kJockey);
  EXPECT_EQ(RunnerColumnAt(561, widths, 18), RunnerColumn::kJockey);
  EXPECT_EQ(RunnerColumnAt(562, widths, 18), RunnerColumn::kTrainer);
  EXPECT_EQ(RunnerColumnAt(602, widths, 18), RunnerColumn::kTrainer);
  EXPECT_EQ(RunnerColumnAt(603, widths, 18), RunnerColumn::kHorse);
}

class ResultRunnerDetail : public ResultStore {
 protected:
  void SetUp() override {
    ResultStore::SetUp();
    AddRace(kKey, 2000, "11");
    for (int n = 1; n <= 3; ++n) {
      const std::string name = n == 1 ? "エックス" : n == 2 ? "ワイ" : "ゼット";
      std::string se = Runner(kKey, n, n, "2001", name.c_str());
      testing::AddRecord(se);
      std::string um = testing::ServiceRecord("UM", '1', {{layout::UM.horseId, "20200101" + std::string("0") + std::to_string(n)}});
      testing::SetField(um, layout::UM.name, J(name));
      testing::AddRecord(um);
    }
    DetailWindowHooks.Show = [this](DetailWindow w) { shown_.push_back(w); };
  }
  // Opens the window's history entry for the race with name 1 and displays it.
  void Open(const char* name1) {
    DetailWindowHooks.DisplayResult = [](int) {
      ResultRequest& e = DetailWindows.ResultHistory[WindowFlags.ResultHistoryDepth];
      DisplayRaceResult(e.raceKey, e.markName, e.markName2, e.analysis, e.windowState);
      e.markNumber = Result.MarkNumber1;
      e.markNumber2 = Result.MarkNumber2;
    };
    OpenRaceResultWindow(kKey, J(name1), {}, 0, 0);
  }
  static constexpr const char* kKey = "2024051205021011";
  std::vector<DetailWindow> shown_;
};

TEST_F(ResultRunnerDetail, AnotherHorsesRowGivesBothHorses) {
  Open("エックス");
  EXPECT_EQ(DetailWindows.ResultHistory[1].markNumber, 1);
  OpenRunnerDetail(2, RunnerColumn::kHorse);
  ASSERT_EQ(WindowFlags.HorseHistoryDepth, 1);
  const HorseRequest& h = DetailWindows.HorseHistory[1];
  EXPECT_EQ(Cp932ToUtf8(TrimName(h.left.name)), "ワイ");
  EXPECT_EQ(Cp932ToUtf8(TrimName(h.right.name)), "エックス");
  EXPECT_EQ(h.date, "20240512");
  EXPECT_EQ(h.distance, 2000);
  EXPECT_EQ(h.flag, 1);
  // The marked horse itself, while the horse window is in front: it replaces the window's
  // current entry, beside the horse shown there.
  WindowFlags.FrontDetailWindow = 1;
  OpenRunnerDetail(1, RunnerColumn::kHorse);
  ASSERT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(Cp932ToUtf8(TrimName(DetailWindows.HorseHistory[1].left.name)), "エックス");
  EXPECT_EQ(Cp932ToUtf8(TrimName(DetailWindows.HorseHistory[1].right.name)), "ワイ");
  // Asked again for this race: the window comes forward, no new entry.
  shown_.clear();
  OpenRunnerDetail(1, RunnerColumn::kHorse);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 1);
  EXPECT_EQ(shown_, std::vector<DetailWindow>{DetailWindow::kHorse});
}

TEST_F(ResultRunnerDetail, JockeysTrainersAndUnknownOnes) {
  Open("");
  OpenRunnerDetail(2, RunnerColumn::kJockey);
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01002");
  EXPECT_EQ(DetailWindows.JockeyStatsMode, 2);
  OpenRunnerDetail(3, RunnerColumn::kJockey);
  EXPECT_EQ(DetailWindows.JockeyWindowCode, "01003");
  EXPECT_EQ(DetailWindows.JockeyWindowSecondCode, "01002");
  OpenRunnerDetail(1, RunnerColumn::kTrainer);
  EXPECT_EQ(DetailWindows.TrainerWindowCode, "02001");
  Result.Runners[1].jockeyCode = "00000";
  OpenRunnerDetail(1, RunnerColumn::kJockey);
  Result.Runners[1].horseId = "2019999999";
  OpenRunnerDetail(1, RunnerColumn::kHorse);
  EXPECT_EQ(dialogs_.ShownUtf8(), (std::vector<std::string>{"この騎手のデータは、登録されていません。",
                                                            "この競走馬のデータは、登録されていません。"}));
  // Nothing for a row below the runners.
  OpenRunnerDetail(99, RunnerColumn::kHorse);
  EXPECT_EQ(WindowFlags.HorseHistoryDepth, 0);
}

}  // namespace
}  // namespace zk::test
