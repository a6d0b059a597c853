#pragma once
// Time as the program reads it: the local date and time, today's date text and a 32-bit
// millisecond tick that wraps like the one the program's wait loops were written for.
// Tests replace both with a ManualClock.

#include <compare>
#include <cstdint>
#include <string>

namespace zk {

// A local calendar date and time of day.
struct LocalDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

// The current local date and time (or the test clock's).
LocalDateTime Now();

// Milliseconds since an arbitrary start, wrapping at 2^32 (or the test clock's tick).
uint32_t TickCount();

// Today as "YYYYMMDD"; a year below 1000 gives "1000" as its year part.
std::string TodayText();

// The date of t as "YYYYMMDD", with the same rule for years below 1000.
std::string DateText(const LocalDateTime& t);

// t moved by ms milliseconds, carrying into seconds, days, months and years.
LocalDateTime AddMilliseconds(const LocalDateTime& t, int64_t ms);

// A test clock: installs itself as the program's clock and tick while it lives and puts
// the system clock back when destroyed. Date-time and tick move together.
class ManualClock {
 public:
  explicit ManualClock(LocalDateTime start, uint32_t startTick = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  // Moves the clock on by ms milliseconds.
  void Advance(uint32_t ms);
  // Makes every TickCount() read move the clock on by ms first (0: a fixed clock), so a
  // loop that waits for time to pass ends without really waiting.
  void SetStepPerTickRead(uint32_t ms) { step_ = ms; }

  LocalDateTime now() const { return now_; }
  uint32_t tick() const { return tick_; }

 private:
  LocalDateTime now_;
  uint32_t tick_;
  uint32_t step_ = 0;
};

}  // namespace zk
