/*
 * Turns the year's race-day list and a day's balance into the balance page's texts.
 * BalanceDayCells splits a list line into date, weekday and the headline race, which is picked by
 * RaceGradeRank. BalanceDayLabel builds the day's heading from those cells. DayPanelTexts formats
 * a DayBalance, using BalanceRate for the two rates.
 */
#include "betting/balance_days.h"

#include "betting/balance_table.h"
#include "card/odds.h"
#include "card/race_day_list.h"
#include "core/data_store.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

long RaceGradeRank(std::string_view grade) {
  if (grade == J("ＧⅠ")) return 10010;
  if (grade == J("ＧⅡ")) return 10009;
  if (grade == J("ＧⅢ")) return 10008;
  if (grade == J("重賞")) return 10007;
  if (grade == J("ＯＰ")) return 10000;
  // Numeric classes are capped at 9999, so any named grade above ranks higher than any number.
  return static_cast<long>(std::min<long long>(LeadingNumber(grade), 9999));
}

std::vector<std::string> BalanceDayLines(std::string_view year) { return CompleteRaceDayList(year); }

std::array<std::string, 3> BalanceDayCells(std::string_view line) {
  std::array<std::string, 3> cells{" ", " ", " "};
  // A line shorter than a date keeps all three cells blank.
  if (line.size() < 8) return cells;
  cells[0] = std::string(line.substr(4, 2)) + "/" + std::string(line.substr(6, 2));
  cells[1] = line.size() >= 10 ? std::string(line.substr(8, 2)) : std::string(" ");
  long best = -1;
  // The race texts start at bytes 12, 40 and 68; the at <= 68 bound limits the search to three.
  for (std::size_t at = 12; at < line.size() && at <= 68; at += 28) {
    const std::string_view race = line.substr(at, 28);
    const std::size_t dot = FindChars(race, J("・"));
    long rank = 0;
    if (dot != std::string_view::npos) {
      const std::size_t close = FindChars(race, ")", dot);
      const std::size_t from = dot + J("・").size();
      // Without a closing ")" the grade runs to the end of the race text.
      rank = RaceGradeRank(race.substr(from, close == std::string_view::npos ? std::string_view::npos : close - from));
    }
    // Best starts at -1, so the first race is taken even at rank 0; the strict comparison keeps
    // the earlier race on a tie.
    if (rank > best) {
      best = rank;
      cells[2] = std::string(race);
    }
  }
  return cells;
}

std::string BalanceDayLabel(std::string_view year, const std::array<std::string, 3>& cells) {
  const std::string& md = cells[0];
  if (md.size() < 5) return {};
  // The holiday mark becomes the holiday word; any other cell gets the weekday suffix.
  const std::string day = cells[1] == J("祝") ? J("祝日") : cells[1] + J("曜日");
  return std::string(year) + "/" + md.substr(0, 2) + "/" + md.substr(3, 2) + " " + day;
}

std::array<std::string, 6> ZeroDayPanelTexts() {
  return {J("      0円"), J("      0円"), "       %", " 0", " 0", "   %"};
}

std::array<std::string, 6> DayPanelTexts(const DayBalance& d) {
  // A day with no stake shows the zero panel, whatever else it holds.
  if (d.stake == 0) return ZeroDayPanelTexts();
  std::array<std::string, 6> t;
  t[0] = RightAligned(d.stake, 12) + J("円");
  t[3] = RightAligned(d.racesBought, 2);
  if (d.settled) {
    t[1] = RightAligned(d.returned, 12) + J("円");
    // 1350 yen returned on a 1000-yen stake shows 135%.
    t[2] = RightAligned(BalanceRate(d.returned, d.stake), 7) + "%";
    t[4] = RightAligned(d.racesHit, 2);
    t[5] = RightAligned(BalanceRate(d.racesHit, d.racesBought), 3) + "%";
  } else {
    t[1] = "   NoData";
    t[2] = "       %";
    t[4] = " ?";
    t[5] = "   %";
  }
  return t;
}

}  // namespace zk
