/*
 * Keeps the requests behind the detail windows and shows them through hooks that may be unset.
 * Result and horse requests go on histories indexed from 1, with the newest at the depth held in
 * WindowFlags. Jockey, trainer and sire requests overwrite single fields in DetailWindows. Opening
 * a result also looks up its race's stored going. OpenResultRaceDay loads the newest result's day
 * as a final card through OpenRaceDay, using DayRaceCourses to find the racecourse slot the loader
 * will assign. Both state tables are registered, so a state reset clears them.
 */
#include "card/detail_windows.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "card/day_loader.h"
#include "core/course_codes.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/race_rules.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/window_flags.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

DetailWindowState DetailWindows;
ZK_REGISTER_STATE(DetailWindows, [] { DetailWindows.Reset(); });
DetailWindowHookTable DetailWindowHooks;
ZK_REGISTER_STATE(DetailWindowHooks, [] { DetailWindowHooks.Reset(); });

namespace {

// An unset hook is skipped, so every opener still updates its state when no window is wired.
template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

// Pushes a request on a history of five (the oldest dropped); the new depth.
template <class T>
std::uint8_t Push(Slots<T, kDetailHistory>& history, std::uint8_t depth, T request) {
  // When full, entries 2..kDetailHistory move down one place and the new request goes last, so
  // with five held the oldest is lost and the depth stays 5.
  if (depth >= kDetailHistory) {
    for (int k = 1; k < kDetailHistory; ++k) history[static_cast<std::size_t>(k)] = std::move(history[static_cast<std::size_t>(k + 1)]);
    depth = kDetailHistory - 1;
  }
  ++depth;
  history[depth] = std::move(request);
  return depth;
}

std::string StoredGoing(const std::string& raceKey) {
  std::string path;
  const std::int64_t at = FindRaceRecord(raceKey, path);
  if (at < 0) return {};
  const std::string ra = ReadFileBytes(path, at, layout::RA.kLength);
  // A short read gives no going.
  if (ra.size() != layout::RA.kLength) return {};
  // Codes below 1 are named as code 1.
  return GoingName(std::max(RaceGoingCode(ra), 1));
}

}  // namespace

void OpenRaceResultWindow(const std::string& raceKey, const std::string& markName, const std::string& markName2,
                          int memoPage, std::uint8_t analysis) {
  // The key is cut to 16 bytes and both mark names to 36, and the result window's current state is
  // stored with the request.
  ResultRequest request{raceKey.substr(0, std::min<std::size_t>(raceKey.size(), 16)), markName.substr(0, 36),
                        markName2.substr(0, 36), memoPage, analysis, DetailWindows.ResultWindowState};
  WindowFlags.ResultHistoryDepth =
      Push(DetailWindows.ResultHistory, WindowFlags.ResultHistoryDepth, std::move(request));
  // Marks the result window as the front detail window; the horse window uses 1.
  WindowFlags.FrontDetailWindow = 2;
  DetailWindows.ResultRaceGoing = StoredGoing(raceKey);
  // When DisplayResult is set, it takes the place of the generic Show.
  if (DetailWindowHooks.DisplayResult) {
    DetailWindowHooks.DisplayResult(memoPage);
  } else {
    Call(DetailWindowHooks.Show, DetailWindow::kResult);
  }
}

void ShowResultMemoView() { Call(DetailWindowHooks.ShowResultMemoView); }
void ShowResultPayoutView() { Call(DetailWindowHooks.ShowResultPayoutView); }

void SetHorseBands(HorseRequest& r) {
  if (r.surface == J("芝") || r.surface == J("障")) {
    r.surfaceBand = 0;
    // Turf and jump races use 1600 and 2500 as band limits, any other surface 1400 and 2000. E.g.
    // 1800 on turf gives band 2, and 2000 on another surface gives band 3.
    r.distanceBand = r.distance >= 2500 ? 3 : r.distance <= 1600 ? 1 : 2;
  } else {
    r.surfaceBand = 1;
    r.distanceBand = r.distance >= 2000 ? 3 : r.distance <= 1400 ? 1 : 2;
  }
}

void OpenHorseWindow(const HorseRequest& request) {
  HorseRequest entry = request;
  SetHorseBands(entry);
  WindowFlags.HorseHistoryDepth = Push(DetailWindows.HorseHistory, WindowFlags.HorseHistoryDepth, std::move(entry));
  WindowFlags.FrontDetailWindow = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kHorse);
}

void CloseHorseExploreWindow() {
  // The flag is cleared even when no hook is set.
  WindowFlags.HorseExploreOpen = 0;
  Call(DetailWindowHooks.CloseHorseExploreWindow);
}

void OpenPedigreeWindow() { Call(DetailWindowHooks.OpenPedigreeWindow); }

void ShowJockeyWindow(const std::string& first, const std::string& second, int, const std::string&,
                      const std::string& date) {
  // Codes are cut to 5 bytes and the date to 8.
  DetailWindows.JockeyWindowCode.assign(first, 0, 5);
  DetailWindows.JockeyWindowSecondCode.assign(second, 0, 5);
  DetailWindows.JockeyWindowDate.assign(date, 0, 8);
  // The window's own opening closes its deep-statistics window first (state 2).
  if (WindowFlags.JockeyWindowState == 0) WindowFlags.JockeyWindowState = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kJockey);
}

void ShowTrainerWindow(const std::string& first, const std::string& second, int, const std::string&,
                       const std::string& date) {
  DetailWindows.TrainerWindowCode.assign(first, 0, 5);
  DetailWindows.TrainerWindowSecondCode.assign(second, 0, 5);
  DetailWindows.TrainerWindowDate.assign(date, 0, 8);
  // Only state 0 is raised to 1; any other state is left as it is.
  if (WindowFlags.TrainerWindowState == 0) WindowFlags.TrainerWindowState = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kTrainer);
}

void OpenSireWindow(int kind, const std::string& name, const std::string& breedingNo) {
  // Any kind other than 1 is stored as "2".
  DetailWindows.SireWindowKind = kind == 1 ? "1" : "2";
  DetailWindows.SireWindowName = name;
  DetailWindows.SireWindowBreedingNo = breedingNo;
  Call(DetailWindowHooks.Show, DetailWindow::kSire);
}

bool OpenResultRaceDay() {
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  const std::string key = depth > 0 ? DetailWindows.ResultHistory[depth].raceKey : std::string();
  // Only a 16-byte key whose racecourse has CourseOrderIndex up to 10 can be opened; an empty
  // history fails the same way.
  if (key.size() != 16 || CourseOrderIndex(Read(key, layout::RaceKey.course)) > 10) {
    ShowLines({J("中央競馬の成績のみ"), J("出馬表として開くことができます。")});
    return false;
  }
  CardState& c = Card;
  c.CardKind = 1;
  c.ChosenDayPrevMark = 0;
  // SelectedCourse and SelectedRace are then set as the loader expects them: a racecourse slot and
  // a race number.
  c.ChosenRaceDay = std::string(Read(key, layout::RaceKey.date));
  // The day's racecourses (at most four) and their race counts, in display order, as the day
  // loader will number them.
  const std::vector<DayCourse> courses = DayRaceCourses(key);
  const auto shown = std::find_if(courses.begin(), courses.end(), [&](const DayCourse& e) { return e.code == Read(key, layout::RaceKey.course); });
  // A racecourse not found among the day's records falls back to slot 1, with the race number
  // passed on unchanged.
  c.SelectedCourse = shown == courses.end() ? 1 : static_cast<int>(shown - courses.begin()) + 1;
  const int number = ParseInt(Read(key, layout::RaceKey.raceNumber)).value_or(0);
  // Otherwise the race number is capped at that racecourse's race count.
  c.SelectedRace = shown == courses.end() ? number : std::min(number, shown->races);
  return OpenRaceDay(0);
}

std::vector<DayCourse> DayRaceCourses(const std::string& raceKey) {
  std::vector<DayCourse> courses;
  RecordReader reader;
  // A key shorter than 8 bytes, or a file that won't open, gives an empty list; the path is the
  // key's date followed by "01".
  if (raceKey.size() < 8 || !reader.Open(RaceRecordFile(raceKey.substr(0, 8) + "01"), layout::RA.kLength)) return courses;
  for (std::string_view r = reader.Next(); !r.empty(); r = reader.Next()) {
    const std::string course(Read(r, layout::RA.course));
    // Deleted records, and racecourses with an order index above 10, are skipped.
    if (IsDeletedRecord(r) || CourseOrderIndex(course) > 10) continue;
    auto it = std::find_if(courses.begin(), courses.end(), [&](const DayCourse& e) { return e.code == course; });
    if (it == courses.end()) {
      // Reading stops at the first record of a racecourse beyond kMaxCourses.
      if (courses.size() == static_cast<std::size_t>(kMaxCourses)) break;
      // The first 14 bytes of the racecourse's first race key are kept with it.
      courses.push_back({course, 0, std::string(Read(r, layout::RA.raceKey).substr(0, 14))});
      it = courses.end() - 1;
    }
    // Counts stop at kMaxRaceSlots, like the loader's slots.
    it->races = std::min(it->races + 1, kMaxRaceSlots);
  }
  std::stable_sort(courses.begin(), courses.end(), [](const DayCourse& a, const DayCourse& b) {
    return CourseOrderIndex(a.code) < CourseOrderIndex(b.code);
  });
  return courses;
}

std::pair<std::string, std::string> DetailSubjects(const std::string& code, const std::string& first,
                                                   const std::string& second) {
  // E.g. code "B", first "A", second "C" gives ("B", "A"), while code "A" gives ("A", "C").
  return code == first ? std::pair{first, second} : std::pair{code, first};
}

void RestartResultHistory() {
  WindowFlags.ResultHistoryDepth = 0;
  // With no horse history, only the result history is cleared.
  if (WindowFlags.HorseHistoryDepth == 0) return;
  // Keeps the newest horse request as the only entry before the horse window is shown again.
  ResetHorseHistory();
  // The deep-dive window, when open, stands for the horse window and stays as it is.
  if (!WindowFlags.HorseExploreOpen) Call(DetailWindowHooks.Show, DetailWindow::kHorse);
}

void ResetHorseHistory() {
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  if (depth == 0) return;
  // The newest entry becomes the only one, and a depth of 0 stays empty.
  DetailWindows.HorseHistory[1] = DetailWindows.HorseHistory[depth];
  WindowFlags.HorseHistoryDepth = 1;
}

void ResetResultHistory() {
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  if (depth == 0) return;
  // The newest result request becomes the only entry.
  DetailWindows.ResultHistory[1] = DetailWindows.ResultHistory[depth];
  WindowFlags.ResultHistoryDepth = 1;
}

}  // namespace zk
