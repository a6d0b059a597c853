/*
 * Holds the single PeopleState object and the operations on it that the detail and deep-statistics
 * windows share. LoadSide fills one half of a detail window from the record its port code names.
 * JockeyDeepSubject, TrainerDeepSubject and SireDeepSubject turn a half, or the sire port fields,
 * into the subject a deep window copies. BuildDeepWindowList rebuilds a deep window's runs for its
 * period and turns a FileError into an empty list and a message. OpenHoveredRace maps the hovered
 * row back to its run through the page offset.
 */
#include "people/people_state.h"

#include "card/detail_windows.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "people/run_list.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

PeopleState People;
// The registered reset calls People.Reset, which assigns a default-constructed PeopleState and so
// restores every half, mode and deep window at once.
ZK_REGISTER_STATE(People, [] { People.Reset(); });

namespace {

// A year text the period box can start from: four digits, not "0000".
std::string UsableYear(std::string_view text) {
  // A shorter text is taken whole and then fails the four-digit test, so it yields an empty year.
  const std::string year(text.substr(0, 4));
  return IsDigitField(year, 4) && year != "0000" ? year : std::string();
}

DeepSubject PersonSubject(DeepKind kind, const std::string& code, const PersonSide& side) {
  DeepSubject s;
  s.kind = kind;
  s.code = code;
  s.retiredYear = side.retiredYear;
  s.affiliation = side.affiliation;
  // Jockeys start from the first-ride text and trainers from the licence text; both begin with a
  // four-digit year, for example "1998年（…年目）" gives "1998".
  s.oldestYear = UsableYear(kind == DeepKind::kJockey ? side.firstRide : side.licence);
  return s;
}

bool LoadSide(PersonKind kind, int side) {
  const bool jockey = kind == PersonKind::kJockey;
  // Side 1 selects the first code and any other side the second. The code is a reference into the
  // port, so clearing it below empties the port's own code.
  std::string& code = jockey ? (side == 1 ? DetailWindows.JockeyWindowCode : DetailWindows.JockeyWindowSecondCode)
                             : (side == 1 ? DetailWindows.TrainerWindowCode : DetailWindows.TrainerWindowSecondCode);
  // side must be 1 or 2, because side − 1 indexes a two-element array.
  PersonSide& half = (jockey ? People.JockeySides : People.TrainerSides)[static_cast<std::size_t>(side - 1)];
  // The half is emptied before anything else, so an empty code leaves an empty half and still
  // returns true.
  half = PersonSide{};
  if (code.empty()) return true;
  // UiReady is 0 only for the duration of the record load and is set back to 1 whether or not the
  // record was found.
  Core.UiReady = 0;
  const bool found =
      LoadPersonRecord(kind, jockey ? DetailWindows.JockeyWindowDate : DetailWindows.TrainerWindowDate, code, half);
  Core.UiReady = 1;
  if (found) return true;
  ShowLines({J(jockey ? "この騎手のデータは、登録されていません。" : "この調教師のデータは、登録されていません。")});
  // A missing or damaged record empties the port's code, so that half is afterwards treated as
  // having no subject.
  code.clear();
  return false;
}

}  // namespace

DeepListView DeepWindowState::View() const {
  // The list view also carries whether numbering counts back, which is derived from the period
  // index and the subject.
  return {subject.kind, &list.runs, DeepPageOffset, DeepHoverRow, DeepListCountsBack(DeepPeriodIndex, subject)};
}

void DeepWindowState::ResetList() {
  // Replacing the list also returns the view to its first page and clears the hover, so no stale
  // row index can point past the new runs.
  list = DeepList{};
  DeepPageOffset = 0;
  DeepHoverRow = -1;
}

DeepSubject JockeyDeepSubject(int side) {
  return PersonSubject(DeepKind::kJockey,
                       side == 1 ? DetailWindows.JockeyWindowCode : DetailWindows.JockeyWindowSecondCode,
                       People.JockeySides[side == 1 ? 0 : 1]);
}

DeepSubject TrainerDeepSubject(int side) {
  return PersonSubject(DeepKind::kTrainer,
                       side == 1 ? DetailWindows.TrainerWindowCode : DetailWindows.TrainerWindowSecondCode,
                       People.TrainerSides[side == 1 ? 0 : 1]);
}

DeepSubject SireDeepSubject() {
  DeepSubject s;
  // Any kind other than "1" is treated as a mare.
  s.kind = DetailWindows.SireWindowKind == "1" ? DeepKind::kSire : DeepKind::kMare;
  s.code = DetailWindows.SireWindowBreedingNo;
  TextFile years;
  std::string line, last;
  if (years.OpenRead(YearListFile())) {
    // Only the last non-empty line of the year list is kept.
    while (years.ReadLine(line)) {
      if (!line.empty()) last = line;
    }
  }
  // The year is read from characters 1 to 4 of that line, skipping its first character, so a line
  // needs at least five characters.
  if (last.size() >= 5) s.oldestYear = UsableYear(std::string_view(last).substr(1, 4));
  return s;
}

bool LoadJockeySide(int side) { return LoadSide(PersonKind::kJockey, side); }
bool LoadTrainerSide(int side) { return LoadSide(PersonKind::kTrainer, side); }

bool BuildDeepWindowList(DeepWindowState& w, const std::function<void()>& pump) {
  // The reset happens before the build, so every period change starts on the first page.
  w.ResetList();
  const DeepPeriod period = DeepPeriodOf(w.DeepPeriodIndex, w.subject, Core.TodayDate, Core.TodayYear);
  try {
    w.list = BuildDeepList(w.subject, period, pump);
  } catch (const FileError&) {
    w.ResetList();
    ShowLines({J("成績データを読み込めませんでした。"), J("データ更新をやり直してください。")});
    return false;
  }
  return true;
}

DeepStats DeepWindowStats(const DeepWindowState& w) { return AggregateDeepStats(w.subject.kind, w.list.runs, w.filter); }

bool OpenHoveredRace(DeepWindowState& w) {
  // The slot is 1-based: a page offset of 10 and a hover row of 3 give slot 14, which is runs[13].
  const int slot = w.DeepPageOffset + w.DeepHoverRow + 1;
  if (w.DeepHoverRow < 0 || slot < 1 || slot > w.Count()) return false;
  const DeepRun& run = w.list.runs[static_cast<std::size_t>(slot - 1)];
  // When the race result window is the front detail window (flag 2), one history level is dropped,
  // so the opened race replaces the shown one instead of stacking on it.
  if (WindowFlags.FrontDetailWindow == 2 && WindowFlags.ResultHistoryDepth > 0) --WindowFlags.ResultHistoryDepth;
  OpenRaceResultWindow(run.raceKey, run.horseName, {}, 0, 0);
  w.DeepHoverRow = -1;
  return true;
}

}  // namespace zk
