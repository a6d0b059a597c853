#pragma once
// The race days of the balance page: the year's race-day list with bare dates completed, the
// headline race of a day, the day's label and the figures of the day panel.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "betting/balance.h"

namespace zk {

// The rank of a grade or class text: "ＧⅠ" 10010, "ＧⅡ" 10009, "ＧⅢ" 10008, "重賞" 10007,
// "ＯＰ" 10000, else its leading whole number (0 when none).
long RaceGradeRank(std::string_view grade);

// The lines of a year's race-day list ({D}/{Y}/RA/RAList{Y}.dat) as `CompleteRaceDayList` gives
// them: a bare date (8 characters) completed from the day's race file; the list is saved back
// when a line was completed and the store is the program's own (DataSourceMode other than 4).
// Empty without the file.
std::vector<std::string> BalanceDayLines(std::string_view year);

// The three cells of a day's row: "MM/DD", the weekday, and the headline race: of the three
// 28-byte race texts from byte 13 on, the one whose grade (between "・" and ")") ranks highest,
// the earlier on a tie.
std::array<std::string, 3> BalanceDayCells(std::string_view line);

// "2024/06/23 日曜日", "... 祝日" on a holiday.
std::string BalanceDayLabel(std::string_view year, const std::array<std::string, 3>& cells);

// The day panel's six values (stake, return, return rate, races bought, races hit, hit rate);
// the zero panel when nothing was staked. Amounts right-aligned in twelve places.
std::array<std::string, 6> DayPanelTexts(const DayBalance& day);
std::array<std::string, 6> ZeroDayPanelTexts();

}  // namespace zk
