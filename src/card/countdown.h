#pragma once
// The countdown to the close of betting shown on the race card's header: the time left until
// two minutes before the start on race day, "まもなく発走" around the start, the days left to a
// race of a later day (this month or next), "開催中止" for a cancelled meeting.

#include <string>
#include <string_view>

namespace zk {

struct CountdownRace {
  std::string_view date;      // YYYYMMDD
  std::string_view dataKind;  // "9": the meeting was cancelled
  int startHour = 0;          // 0: no start time
  int startMinute = 0;
  bool projected = false;     // a projected card
};

struct CountdownClock {
  std::string_view today;  // YYYYMMDD
  int hour = 0, minute = 0, second = 0;
};

// The countdown's text (CP932), empty when there is nothing to count.
std::string PostCountdownText(const CountdownRace& race, const CountdownClock& now);

// The countdown of the loaded race at the clock's time now.
std::string PostCountdownText();

}  // namespace zk
