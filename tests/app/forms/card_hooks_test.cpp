// The program's hooks between the race-day changes, the card and the engine: a change to the
// loaded race makes its indices stale, in the open race and in the day's cache.
#include <gtest/gtest.h>

#include "cardview/forms/card_wiring.h"
#include "cardview/forms/card_handlers.h"
#include "card/card_hooks.h"
#include "card/card_state.h"
#include "import/race_day_changes.h"
#include "predict/card_connection.h"
#include "predict/predict_state.h"

namespace zk {
namespace {

TEST(CardHooks, AChangeToTheLoadedRaceMakesItsIndicesStale) {
  InstallCardHooks();
  InstallPredictionWiring();
  Card.CurrentCourseIndex = 2;
  Card.CurrentRaceIndex = 11;
  Predict.IndicesComputed = true;
  Predict.DayCaches[1][10].cached = true;
  Predict.DayCaches[1][9].cached = true;
  ASSERT_TRUE(RaceDayHooks.RaceIndexCached && RaceDayHooks.RaceIndexCached());
  RaceDayHooks.ClearIndicesComputed();
  RaceDayHooks.ClearRaceIndexCached();
  EXPECT_FALSE(Predict.IndicesComputed);
  EXPECT_FALSE(Predict.DayCaches[1][10].cached);
  EXPECT_TRUE(Predict.DayCaches[1][9].cached);  // another race of the day keeps its indices
  EXPECT_FALSE(RaceDayHooks.RaceIndexCached());
  Card.CurrentRaceIndex = 16;  // outside the day's slots
  EXPECT_FALSE(RaceDayHooks.RaceIndexCached());
  RaceDayHooks.ClearRaceIndexCached();
  RaceDayHooks.Reset();
  CardHooks.Reset();
  Card.Reset();
  Predict.Reset();
}

}  // namespace
}  // namespace zk
