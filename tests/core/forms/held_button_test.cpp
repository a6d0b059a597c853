// The held paging buttons: a step at once, the next 400 ms later, then every 100 ms while the
// left button stays down; a release or an impossible step ends the repetition.
#include "core/forms/held_button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/system/clock.h"
#include "platform/vcl/vcl.h"

namespace zk {
namespace {

TEST(HeldButton, StepsAt400ThenEvery100MillisecondsWhileHeld) {
  ManualClock clock(LocalDateTime{2024, 6, 1, 10, 0, 0, 0}, 1000);
  clock.SetStepPerTickRead(10);
  Application.NoteMouseButton(mbLeft, true);
  std::vector<std::uint32_t> at;
  RepeatWhileHeld([&] {
    at.push_back(clock.tick());
    return at.size() < 4;  // the fourth step is not possible
  });
  Application.NoteMouseButton(mbLeft, false);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_GE(at[1] - at[0], 400u);
  EXPECT_LT(at[1] - at[0], 430u);
  for (std::size_t i = 2; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 100u);
    EXPECT_LT(at[i] - at[i - 1], 130u);
  }

  // Released during the first wait: one step only.
  int steps = 0;
  RepeatWhileHeld([&] {
    ++steps;
    return true;
  });
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace zk
