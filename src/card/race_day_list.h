#pragma once
// The race days the race-day dialog lists: the lines of a year's race-day list
// ({D}/{Y}/RA/RAList{Y}.dat, newest first), completed from the day's race file when the import
// left a bare date, and the line of the coming weekend's special registrations ("特"), kept in
// {D}/TK/TKList.dat. A line: date (8), weekday name or "特" or "前" (2), race count or "H0"/"00"
// (2), then up to three 28-byte racecourse columns: the racecourse's name (4) and "(" + its
// main race + ・ + class + ")" in 24.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The completed line of a race day from its race file; the date, weekday and "00" (12
// characters, a cancelled meeting) when no race is left; nothing when the race file is missing.
std::optional<std::string> BuildRaceDayLine(std::string_view date);

// The special-registration line built from {D}/TK/TK.dat; nothing without the file.
std::optional<std::string> BuildSpecialDayLine();
// The special-registration line: TKList.dat's first line, else built and (unless the store is
// another program's) kept there.
std::optional<std::string> SpecialDayLine();

// The year box's items from the year list ({D}/Seireki.dat): " 2024年 ".
std::vector<std::string> RaceDayYears();

// What a list does with a cancelled meeting (a completed line of 12 characters).
enum class CancelledMeetings {
  kShownOnceThenDropped,  // the race-day dialog: shown once with a note, dropped from the stored list
  kKept,                  // the legacy export's list: shown and kept as they are
};

// A year's race-day list as it is stored (newest first), its bare dates completed from their race
// files and the list saved back when one was (unless the store is another program's). A date
// whose race file is missing stays bare; a day without any race left keeps its 12 characters.
std::vector<std::string> CompleteRaceDayList(std::string_view year);

// The lines shown for a year (the special line among them when it belongs to that year). Bare
// dates are completed, and cancelled meetings treated as cancelled says; the stored list is saved
// when it changed (unless the store is another program's). A day whose race file is missing is
// shown with a note and left as it is stored.
std::vector<std::string> FillRaceDayList(std::string_view year,
                                         CancelledMeetings cancelled = CancelledMeetings::kShownOnceThenDropped);

// Widths of the six columns of a race-day grid (date, weekday, races, three racecourses).
inline constexpr std::array<int, 6> kRaceDayColumnWidths = {34, 16, 34, 178, 178, 178};

// The six grid cells of a shown line: "06/02", weekday, race count, three racecourse columns.
std::array<std::string, 6> RaceDayGridCells(std::string_view line);

// Takes a shown line and a racecourse column (1..3) as the day to load: ChosenRaceDay, CardKind
// (3 for the special line, else 1), ChosenDayPrevMark, SelectedCourse, SelectedRace 0.
void ChooseRaceDayLine(std::string_view line, int column);

// The racecourse column (1..3) under a pointer x over the grid, from the columns' widths.
int RaceDayGridColumn(int mouseX, const std::array<int, 6>& widths);

}  // namespace zk
