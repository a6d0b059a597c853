/*
 * Works out the countdown text on the card header from a race's date, start time and data kind,
 * checked against a clock reading. The first overload compares the YYYYMMDD strings directly.
 * Because both are eight digits, string order is date order. It then picks the race-day text, the
 * later-day text or nothing, and the cancelled-meeting text overrides either. The no-argument
 * overload fills both structs from the loaded card and the system clock, refreshing Core.TodayDate
 * first.
 */
#include "card/countdown.h"

#include <chrono>
#include <optional>

#include "card/card_state.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/clock.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Valid only for 0..99; 7 gives "07".
std::string TwoDigits(int v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; }

// Returns nullopt for any length other than 8, for a non-numeric part, or for an impossible date
// such as month 13, so LaterDayText only sees real calendar dates.
std::optional<std::chrono::year_month_day> DateOf(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  const auto year = ParseInt(text.substr(0, 4));
  const auto month = ParseInt(text.substr(4, 2));
  const auto day = ParseInt(text.substr(6, 2));
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day d{std::chrono::year{*year}, std::chrono::month(static_cast<unsigned>(*month)),
                                      std::chrono::day(static_cast<unsigned>(*day))};
  if (!d.ok()) return std::nullopt;
  return d;
}

std::string RaceDayText(const CountdownRace& race, const CountdownClock& now) {
  const int H = race.startHour, M = race.startMinute;
  const int h = now.hour, m = now.minute, s = now.second;
  std::string text;
  // The close of betting is 2 minutes before the start; the count runs one second ahead.
  int closeMinute = M - 3, closeHour = H;
  if (closeMinute < 0) closeMinute += 60, --closeHour;
  // An hour is borrowed when the close minute is earlier in its hour than now, and a negative
  // result shows no count. E.g. start 15:40, now 15:30:20: the close is 15:37, hours 0, minutes 7,
  // seconds 39, giving "締切まで07:39".
  const int hours = closeHour - h - (closeMinute < m ? 1 : 0);
  if (hours >= 0) {
    int minutes = closeMinute - m;
    if (minutes < 0) minutes += 60;
    text = J("締切まで");
    if (hours > 0) text += TwoDigits(hours) + ":";
    if (hours > 0 || minutes > 0) text += TwoDigits(minutes) + ":";
    text += TwoDigits(59 - s);
  }
  const int d = H - h - (M < m ? 1 : 0);
  // d is the whole hours to the start and the sum is the minutes to the start, so the text is
  // replaced from two minutes before up to the start minute itself. For a 15:40 start at 15:38:10,
  // hours is -1 and this sets "まもなく発走". Once the start minute has passed, d is negative and the
  // text stays empty.
  if ((d == 0 || d == 1) && M - m + 60 * d + (M < m ? 60 : 0) <= 2) text = J("まもなく発走");
  return text;
}

// The days to a race of a later day, counted when the race is this month or next.
std::string LaterDayText(const std::chrono::year_month_day& race, const std::chrono::year_month_day& today) {
  using namespace std::chrono;
  const year_month thisMonth = today.year() / today.month();
  const year_month raceMonth = race.year() / race.month();
  // Races beyond next month get no text. days counts calendar days, so a race tomorrow gives
  // "明日発走" and one 3 days away gives "発走まであと３日", with full-width digits below 10.
  if (raceMonth != thisMonth && raceMonth != thisMonth + months{1}) return {};
  const int days = static_cast<int>((sys_days{race} - sys_days{today}).count());
  if (days == 1) return J("明日発走");
  if (days > 1) return J("発走まであと") + (days < 10 ? ToFullWidth(std::to_string(days)) : std::to_string(days)) + J("日");
  return {};
}

}  // namespace

std::string PostCountdownText(const CountdownRace& race, const CountdownClock& now) {
  std::string text;
  if (race.date == now.today) {
    // A start hour of 0 means no start time, and a projected card never gets a race-day count.
    if (!race.projected && race.startHour != 0) text = RaceDayText(race, now);
  } else if (race.date > now.today) {
    const auto raceDay = DateOf(race.date);
    const auto today = DateOf(now.today);
    if (raceDay && today) text = LaterDayText(*raceDay, *today);
  }
  if (race.dataKind == "9") text = J("開催中止");
  return text;
}

std::string PostCountdownText() {
  RefreshToday();
  const LocalDateTime now = Now();
  const CountdownRace race{Card.RaceDate, Card.RaceDataKind, Card.RaceStartHour, Card.RaceStartMinute, Card.CardKind == 3};
  return PostCountdownText(race, {Core.TodayDate, now.hour, now.minute, now.second});
}

}  // namespace zk
