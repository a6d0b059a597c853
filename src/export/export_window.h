#pragma once
// The legacy export window's logic: the years and race days it lists, and the four ways of
// starting a run (this week's data, the selected days, all days of the year, the retired horses
// alone), with the progress of the this-week export kept in the settings (ExportLastDate and
// ExportMode, lines 44-45). The window shows the result through the showResult it passes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The year box and the race days of the chosen year (Export.ExportYearIndex) as the grid shows
// them, newest first, the special-registration day's line among them (Export.ExportSpecialRow).
struct ExportDays {
  std::vector<std::string> years;  // " 2024年 "
  std::vector<std::string> lines;

  // Reloads the years; the first year is chosen when none was.
  void LoadYears();
  // The race days of the chosen year, cancelled meetings among them; bare days are completed
  // (and saved unless the store is another program's).
  void Fill();
  // The chosen year's four digits, empty without one.
  std::string Year() const;
};

// The date (8) of a shown line, empty for a line that is no race day.
std::string ExportLineDate(std::string_view line);
// The number of racecourses of a shown line (1..3, 0 without any).
int ExportLineCourses(std::string_view line);

using ShowExportResultFn = std::function<void()>;

// This week's data: every day after the last one done, over the years since, ending with this
// week's (or only this week's, when the user says so).
void ExportThisWeek(ExportDays& days, const ShowExportResultFn& showResult);
// The lines first..last (0-based, first <= last) of the shown days, oldest first.
void ExportDayRange(ExportDays& days, int last, int first, const ShowExportResultFn& showResult);
// All days of the shown year, after a question.
void ExportAllDays(ExportDays& days, const ShowExportResultFn& showResult);
// The retired horses of the shown year alone, after a question.
void ExportRetiredOnly(ExportDays& days, const ShowExportResultFn& showResult);

// The result dialog's lines: the run's lines, or the note that nothing was due.
std::vector<std::string> ExportResultLines();

// The data-shortage note of the result dialog.
void ShowDataShortageNote();

}  // namespace zk
