// The countdown to the close of betting: race-day times, later days across month and year
// ends and leap days, cancelled meetings.

#include <gtest/gtest.h>

#include <string>

#include "card/countdown.h"
#include "platform/text/cp932.h"

namespace zk::test {
namespace {

// Checks PostCountdownText, which turns a race's day and start time plus a clock reading into the
// card's countdown text. Each Case row gives the race day, the start hour and minute, the clock's
// day and time, and the expected UTF-8 text; an empty string means no text is shown. J converts
// the expectation before it is compared.
struct Case {
  const char* race;
  int startHour, startMinute;
  const char* today;
  int h, m, s;
  const char* expected;  // UTF-8
};

TEST(PostCountdown, RaceDayAndLaterDays) {
  // On race day the close is two minutes before the start, and the figure shown is one second
  // below what remains. For example, at 14:35:10 against a 15:40 start, 1:02:50 remains to
  // 15:38:00, so 01:02:49 shows; under an hour the hours drop, and under a minute the minutes.
  // From 15:38:00 through 15:40:59 the post-soon text shows, and from 15:41:00 nothing. On earlier
  // days, one day ahead gives the next-day text, more days give a count with full-width single
  // digits, and the two 32-day gaps give nothing.
  const Case cases[] = {
      {"20240602", 15, 40, "20240602", 14, 35, 10, "締切まで01:02:49"},
      {"20240602", 15, 40, "20240602", 15, 37, 30, "締切まで29"},
      {"20240602", 15, 40, "20240602", 15, 37, 59, "締切まで00"},
      {"20240602", 15, 40, "20240602", 15, 30, 0, "締切まで07:59"},
      {"20240602", 15, 40, "20240602", 15, 38, 0, "まもなく発走"},
      {"20240602", 15, 40, "20240602", 15, 40, 59, "まもなく発走"},
      {"20240602", 15, 40, "20240602", 15, 41, 0, ""},
      {"20240602", 15, 40, "20240602", 16, 10, 0, ""},
      {"20240602", 10, 1, "20240602", 9, 50, 0, "締切まで08:59"},
      {"20240602", 0, 0, "20240602", 9, 50, 0, ""},  // no start time
      {"20240602", 15, 40, "20240603", 9, 0, 0, ""},  // an earlier day
      {"20240602", 15, 40, "20240601", 9, 0, 0, "明日発走"},
      {"20240606", 15, 40, "20240601", 9, 0, 0, "発走まであと５日"},
      {"20240620", 15, 40, "20240601", 9, 0, 0, "発走まであと19日"},
      {"20240703", 15, 40, "20240630", 9, 0, 0, "発走まであと３日"},
      {"20240801", 15, 40, "20240630", 9, 0, 0, ""},  // two months on
      // Leap years: February has 29 days in 2024 and 28 in 2023.
      {"20240229", 15, 40, "20240228", 9, 0, 0, "明日発走"},
      {"20240301", 15, 40, "20240228", 9, 0, 0, "発走まであと２日"},
      {"20240301", 15, 40, "20240229", 9, 0, 0, "明日発走"},
      {"20230301", 15, 40, "20230228", 9, 0, 0, "明日発走"},
      // Year ends.
      {"20250101", 15, 40, "20241231", 9, 0, 0, "明日発走"},
      {"20250105", 15, 40, "20241231", 9, 0, 0, "発走まであと５日"},
      {"20250201", 15, 40, "20241231", 9, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The second field is "1" in every row; the next test shows that "9" gives the cancelled text
    // instead.
    const CountdownRace race{c.race, "1", c.startHour, c.startMinute, false};
    // The streamed values name the failing row, since all rows run in one test.
    EXPECT_EQ(PostCountdownText(race, {c.today, c.h, c.m, c.s}), J(c.expected))
        << c.race << " " << c.startHour << ":" << c.startMinute << " at " << c.today << " " << c.h << ":" << c.m
        << ":" << c.s;
  }
}

TEST(PostCountdown, CancelledMeetingAndProjectedCard) {
  const CountdownClock now{"20240602", 14, 0, 0};
  // With "9" the cancelled text shows both on race day and for a day already past (20240501).
  EXPECT_EQ(PostCountdownText({"20240602", "9", 15, 40, false}, now), J("開催中止"));
  EXPECT_EQ(PostCountdownText({"20240501", "9", 15, 40, false}, now), J("開催中止"));
  // A projected card (last field true) shows nothing on race day itself, yet the day before it
  // still gives the next-day text.
  EXPECT_EQ(PostCountdownText({"20240602", "1", 15, 40, true}, now), "");
  EXPECT_EQ(PostCountdownText({"20240603", "1", 15, 40, true}, now), J("明日発走"));
}

}  // namespace
}  // namespace zk::test
