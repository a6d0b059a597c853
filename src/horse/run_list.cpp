/*
 * Computes the run lists' scrolling, row colours and header labels from a pane's loaded data.
 * ShapeOf reduces a pane to the counts that Largest and ScrollAfter work on, while RowKindOf, the
 * colour functions and RunHeaderOf tell a painter what each row shows.
 */
#include "horse/run_list.h"

#include <algorithm>

#include "card/run_fields.h"
#include "platform/text/cp932.h"

namespace zk {

// The note row counts as one more entry: 20 runs plus the note in 8 rows gives 21 - 7 = 14, whose
// page shows entries 14 to 21; with 5 runs it stays 1.
int RunListShape::Largest() const { return std::max(1, runs + (note ? 1 : 0) - (rows - 1)); }

RunListShape ShapeOf(const HorsePaneData& pane, int rows) {
  return {rows, pane.RunCount(), pane.profile.missingRuns > 0};
}

int ScrollAfter(const RunListShape& s, int scroll, RunListButton button) {
  const int largest = s.Largest(), step = s.rows - 1;
  switch (button) {
    case RunListButton::kTop: return largest;
    case RunListButton::kEnd: return 1;
    // Does nothing when every entry fits or the oldest page is already shown; otherwise moves a
    // page older, clamped at Largest: from 10 with Largest 14, 17 becomes 14.
    case RunListButton::kPageUp:
      if (s.runs + (s.note ? 1 : 0) <= s.rows || scroll >= largest) return scroll;
      return std::clamp(scroll + step, 1, largest);
    case RunListButton::kPageDown:
      // Does nothing at the newest page or when the runs alone fit the list; otherwise moves a
      // page newer, never below 1.
      if (scroll <= 1 || s.runs < s.rows + 1) return scroll;
      return std::max(1, scroll - step);
    case RunListButton::kUp: return scroll < largest ? scroll + 1 : scroll;
    case RunListButton::kDown: return scroll > 1 ? scroll - 1 : scroll;
  }
  return scroll;
}

RowColour RunRowColour(const HorseRun* run) {
  // No run, or a run without a course name, is plain; a run without a finish is pending; only
  // arrivals 01 and 02 are tinted.
  if (!run || run->courseName.empty()) return kRunPlainColour;
  if (run->finish.empty()) return kRunPendingColour;
  if (run->arrival == "01") return kRunWinColour;
  if (run->arrival == "02") return kRunSecondColour;
  return kRunPlainColour;
}

RowColour RunHeaderColour(const HorseRun* run) { return run && !run->courseName.empty() ? kRunHeaderColour : kRunPlainColour; }

RowColour HoverColour(RowColour c) {
  if (c == kRunWinColour) return Bgr(0xFF, 0xE0, 0xE0);
  if (c == kRunSecondColour) return Bgr(0xE0, 0xE0, 0xFF);
  if (c == kRunPendingColour) return Bgr(0xFF, 0xFF, 0xB0);
  // Plain, header and any other colour share one hover tint.
  return Bgr(0xFF, 0xFF, 0xC0);
}

RowKind RowKindOf(const HorsePaneData& pane, bool hasHorse, int scroll, int row) {
  if (!hasHorse) return RowKind::kNone;
  // Row k shows entry scroll + k; the entry just past the oldest run is the note row only when the
  // horse record counts missing runs.
  const int n = scroll + row;
  if (pane.Run(n)) return RowKind::kRun;
  if (n == pane.RunCount() + 1 && pane.profile.missingRuns > 0) return RowKind::kNote;
  return RowKind::kNone;
}

RunHeader RunHeaderOf(const HorsePaneData& pane, int n) {
  RunHeader h;
  // With the coming race (flag 1), run 1 is that race, so older runs are numbered one less: run 3
  // reads "２走前" then, and "３走前" otherwise.
  const bool coming = pane.profile.currentRaceFlag == 1;
  const int number = n == 1 && coming ? pane.startNumber : coming ? n - 1 : n;
  h.number = FullWidthCount(number);
  h.caption = J(n == 1 && coming ? "戦目" : "走前");
  // Three-digit numbers are drawn two pixels further left.
  h.shift = number > 99 ? -2 : 0;
  return h;
}

std::string MissingRunsNote(int missing) {
  return J("（※JRA-VAN成績データが") + FullWidthCount(missing) + J("戦ぶん不足しています）");
}

}  // namespace zk
