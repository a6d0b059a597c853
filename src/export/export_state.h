#pragma once
// Program-wide state of the data export and conversion. One instance, `Export`, reset through
// the state registry.

#include <string>
#include <vector>

namespace zk {

struct ExportState {
  // The legacy export window's remembered selection, kept between its showings: the year box's
  // item (-1 none yet) and the chosen line of the year's race days.
  int ExportYearIndex = -1;
  int ExportGridRow = 0;
  // Index of the special-registration day's line among the shown lines, -1 none.
  int ExportSpecialRow = -1;
  // 1 while the export window is shown.
  int LegacyExportOpen = 0;

  // One run of the legacy export (cleared before its first day): the result lines, one per
  // archive; whether some archive lacks runs, and whether one could not be made (not written, or
  // a day without its race file); the "all" answers of the overwrite question.
  std::vector<std::string> ResultLines;
  bool MissingDataFlag = false;
  bool ExportFailed = false;
  bool OverwriteAllYes = false;
  bool OverwriteAllNo = false;

  void Reset() { *this = ExportState{}; }
};

extern ExportState Export;

}  // namespace zk
