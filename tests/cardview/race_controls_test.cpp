// The function keys that step through races and racecourses, and a going chosen for the open
// race.

#include "cardview/race_controls.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "card/card_state.h"
#include "core/state.h"
#include "platform/text/cp932.h"
#include "platform/vcl/types.h"
#include "predict/predict_state.h"
#include "support/temp_folder.h"

namespace zk {
namespace {

class RaceControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core.Reset();
    Card.Reset();
    Predict.Reset();
    Core.UiReady = 1;
  }
  void TearDown() override {
    Core.Reset();
    Card.Reset();
    Predict.Reset();
  }
  // Steps that log their name and the ready flag they ran under.
  RaceSteps Logging() {
    auto step = [this](std::string name) {
      return [this, name] { log_.push_back(name + (Core.UiReady ? " ready" : " busy")); };
    };
    return {step("previous race"), step("next race"), step("previous course"), step("next course")};
  }
  std::vector<std::string> log_;
};

TEST_F(RaceControlsTest, FunctionKeysStepRacesAndCourses) {
  struct Case {
    int key;
    bool ctrl;
    const char* step;
  };
  const Case cases[] = {{VK_F11, false, "previous race busy"},  {VK_F12, false, "next race busy"},
                        {VK_F11, true, "previous course busy"}, {VK_F12, true, "next course busy"}};
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_TRUE(StepRacesByKey(c.key, c.ctrl, Logging()));
    EXPECT_EQ(log_, std::vector<std::string>{c.step});
    EXPECT_EQ(Core.UiReady, 1);
  }
  EXPECT_FALSE(StepRacesByKey(VK_F10, false, Logging()));
  EXPECT_TRUE(log_.size() == 1);
}

TEST_F(RaceControlsTest, ARepeatedKeyDuringALoadIsDropped) {
  int loads = 0;
  RaceSteps steps;
  steps.nextRace = [&] {
    ++loads;
    // The race opening lets window messages through: the held key's repeats arrive here.
    StepRacesByKey(VK_F12, false, steps);
    StepRacesByKey(VK_F12, false, steps);
  };
  StepRacesByKey(VK_F12, false, steps);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Core.UiReady, 1);

  steps.nextRace = [] { throw std::runtime_error("the race could not be read"); };
  EXPECT_THROW(StepRacesByKey(VK_F12, false, steps), std::runtime_error);
  EXPECT_EQ(Core.UiReady, 1);  // the window is not left refusing every event
}

TEST_F(RaceControlsTest, GoingChangeWithoutIndicesKeepsItInTheIndexCache) {
  testing::TempFolder temp;
  Core.UserFolder = temp.str();
  Card.CardLoaded = 1;
  Card.CardKind = Card.CardKindAtLoad = 1;
  Card.RaceDate = "20240526";
  Card.RaceCourseCode = "05";
  Card.RaceNumber = 11;
  Card.RunnerCount = 2;
  Card.SelectedCourse = 2;
  ApplyGoingChange(2);
  EXPECT_EQ(Card.RaceGoing, J("重"));
  EXPECT_EQ(Card.CourseGoing[2], 3);
  const std::string cache = testing::ReadFile(temp.path() / "2024/SI/SI2024052605.dat");
  EXPECT_NE(cache.find(J("確") + J("重")), std::string::npos);
}

}  // namespace
}  // namespace zk
