#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/system/system_state.h"

namespace zk {
namespace {

TEST(Clock, AddMillisecondsCarriesThroughTheCalendar) {
  struct Case {
    LocalDateTime from;
    int64_t ms;
    LocalDateTime to;
  } cases[] = {
      {{2023, 12, 31, 23, 59, 59, 900}, 200, {2024, 1, 1, 0, 0, 0, 100}},
      {{2024, 2, 28, 23, 59, 59, 999}, 1, {2024, 2, 29, 0, 0, 0, 0}},
      {{2023, 2, 28, 12, 0, 0, 0}, 86'400'000, {2023, 3, 1, 12, 0, 0, 0}},
      {{2100, 2, 28, 0, 0, 0, 0}, 86'400'000, {2100, 3, 1, 0, 0, 0, 0}},
      {{2000, 2, 28, 0, 0, 0, 0}, 86'400'000, {2000, 2, 29, 0, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, 0, 0}, -1, {2023, 12, 31, 23, 59, 59, 999}},
      {{1969, 12, 31, 23, 59, 59, 0}, 1000, {1970, 1, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddMilliseconds(c.from, c.ms), c.to) << DateText(c.from) << " + " << c.ms;
  }
}

TEST(Clock, DateTextIsEightDigitsWithTheYearAtLeast1000) {
  EXPECT_EQ(DateText({2024, 3, 5}), "20240305");
  EXPECT_EQ(DateText({999, 12, 31}), "10001231");
}

TEST(Clock, ManualClockDrivesNowTodayAndTheWrappingTick) {
  {
    ManualClock clock({2023, 12, 31, 23, 59, 59, 990}, 0xFFFFFFF0u);
    EXPECT_EQ(TodayText(), "20231231");
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(TickCount(), 0x10u);  // wrapped past 2^32
    EXPECT_EQ(TodayText(), "20240101");
    EXPECT_EQ(Now(), (LocalDateTime{2024, 1, 1, 0, 0, 0, 22}));

    // A stepping clock lets a "wait until a second has passed" loop end at once.
    clock.SetStepPerTickRead(10);
    const uint32_t start = TickCount();
    int reads = 0;
    while (TickCount() - start < 1000) ++reads;
    EXPECT_EQ(reads, 99);
  }
  // Gone with the object: the system clock is back.
  EXPECT_FALSE(SystemGlobals().now);
  EXPECT_GE(Now().year, 2024);
}

// The tick reads the coarse clock, which a busy virtual machine may update late by several
// milliseconds: the bounds tell milliseconds from any other unit, with room for that lag.
TEST(Clock, SystemTickCountsMilliseconds) {
  const uint32_t t0 = TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const uint32_t elapsed = TickCount() - t0;
  EXPECT_GE(elapsed, 40u);
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
}  // namespace zk
