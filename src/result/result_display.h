#pragma once
// The race result window's display of one race: its header labels, the two lap and pace lines,
// the payout lines of the eight bet types and the corner-position view, each built from the
// stored race (RA) and payout (HR) records; and DisplayRaceResult, which fills Result for a
// race in that order with the runner rows between (result/result_runners.h).

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// A number below 10 as one full-width digit, else its decimal digits.
std::string ResultNumberText(int n);
// A two-digit field with a leading "0" as the full-width form of its second digit ("05" "５",
// "12" "12").
std::string TwoDigitText(std::string_view digits);

// "２回東京３日" from the race key's racecourse, meeting and day.
std::string MeetingText(std::string_view raceKey);

// The lap and pace lines of a race record (without their leading blank) and the halves.
struct LapLines {
  std::string line1, line2;
  int firstHalf = 0, secondHalf = 0;
};
// The laps of the race (distance in metres, the record's 75-byte lap text); a cancelled race
// (data kind "9") has its own line. The lap count is the distance's 200-metre laps rounded up.
LapLines ComposeLapLines(int distance, std::string_view lapText, std::string_view dataKind);

// The grade of the race as shown before its conditions: "（ＧⅠ）", "（JpnⅡ）" under the domestic
// grade rule (card/card_lookups.h), "（重賞）", empty for an ungraded race.
std::string ResultGradeText(std::string_view gradeCode, std::string_view date, std::string_view conditionText,
                            int edition, std::string_view shortName3);

// The course line: surface, distance, inner or outer course, weather and going ("芝1600m（外） 晴
// 良"); going gets the going without its blank.
std::string CourseLineText(std::string_view raceRecord, std::string_view courseFullName, std::string& going);

// The payout lines (each with its leading blank) of a payout record; empty record: no payouts.
std::vector<std::string> ComposePayoutLines(std::string_view payoutRecord);

// The corner-position view: the legend, the four corners' passing orders (single-digit horse
// numbers in full width) and, without corners, why there are none.
std::vector<std::string> ComposeCornerView(const std::array<std::string, 4>& cornerOrders,
                                           std::string_view paceLine, std::string_view trackCode);
// A passing order as the corner view writes it.
std::string CornerOrderText(std::string_view order);

// Fills Result for the race: header, laps, payouts, corners, base time, runners, rows, marks and
// the grid. The marking arguments are those of the history entry (result/result_runners.h).
// False when the race record is missing: Result then holds an empty race whose header names
// the key's date, racecourse and race and says that the race is not stored.
bool DisplayRaceResult(const std::string& raceKey, const std::string& name1, const std::string& name2,
                       int analysis, const std::string& windowState);

}  // namespace zk
