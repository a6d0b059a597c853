#pragma once
// Program-wide state of the data export and conversion. One instance, `Export`; the main
// window's creation and tests call Export.Reset().

namespace zk {

struct ExportState {
  // The legacy export window's remembered selection, kept between its showings: the year box's
  // item (-1 none yet) and the chosen line of the year's race days.
  int ExportYearIndex = -1;
  int ExportGridRow = 0;

  void Reset() { *this = ExportState{}; }
};

extern ExportState Export;

}  // namespace zk
