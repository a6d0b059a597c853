/*
 * Converts between a calendar date and a day count so times can be moved by milliseconds, reads
 * the local time and a wrapping millisecond tick, and formats dates. Now and TickCount first ask
 * the system state for an installed override. ManualClock installs lambdas there for as long as it
 * lives. Destroying any ManualClock clears both overrides, so the system clock answers again for
 * everyone.
 */
#include "platform/system/clock.h"

#include <time.h>

#include <cstdio>

#include "platform/system/system_state.h"

namespace zk {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts January and February with the year before, so each counted year runs from March to
  // February and its leap day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

LocalDateTime AddMilliseconds(const LocalDateTime& t, int64_t ms) {
  int64_t total = DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
                  ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond + ms;
  // Floor division: a total of -1 gives days -1 and rest 86399999, so a moment just before
  // 1970-01-01 lands at 23:59:59.999 of the day before, not at a negative time of day.
  int64_t days = total >= 0 ? total / kMsPerDay : (total - kMsPerDay + 1) / kMsPerDay;
  int64_t rest = total - days * kMsPerDay;
  LocalDateTime r;
  CivilFromDays(days, r.year, r.month, r.day);
  r.millisecond = static_cast<int>(rest % 1000);
  r.second = static_cast<int>(rest / 1000 % 60);
  r.minute = static_cast<int>(rest / 60000 % 60);
  // rest lies in [0, 86400000), so hour stays within 0 to 23.
  r.hour = static_cast<int>(rest / 3'600'000);
  return r;
}

LocalDateTime Now() {
  if (const auto& now = SystemGlobals().now) return now();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 1'000'000)};
}

uint32_t TickCount() {
  if (const auto& tick = SystemGlobals().tick) return tick();
  timespec ts{};
  // The coarse clock (a few milliseconds apart) is read without asking the hardware, so that
  // long loops may read it at every step; a tick count needs no finer steps.
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1'000'000;
  return static_cast<uint32_t>(ms);  // wraps every 49.7 days, as callers expect
}

std::string DateText(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year < 1000 ? 1000 : t.year, t.month, t.day);
  return buf;
}

std::string TodayText() { return DateText(Now()); }

ManualClock::ManualClock(LocalDateTime start, uint32_t startTick) : now_(start), tick_(startTick) {
  SystemState& s = SystemGlobals();
  // Both lambdas keep this, so the clock must outlive its installation. With a step set, each tick
  // read advances the date and the tick together before it answers.
  s.now = [this] { return now_; };
  s.tick = [this] {
    if (step_ != 0) Advance(step_);
    return tick_;
  };
}

ManualClock::~ManualClock() {
  SystemState& s = SystemGlobals();
  s.now = nullptr;
  s.tick = nullptr;
}

// The date moves by the same ms as the tick, so the two stay in step.
void ManualClock::Advance(uint32_t ms) {
  now_ = AddMilliseconds(now_, ms);
  tick_ += ms;  // unsigned: wraps like the system tick
}

}  // namespace zk
