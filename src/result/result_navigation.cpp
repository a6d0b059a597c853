/*
 * Finds neighbouring race keys by probing the data store for race records, maps a click on the
 * runner grid to a column, and opens the jockey, trainer or horse window for one runner of Result.
 * Race keys are 16 bytes: the racecourse is at bytes 8–9 and the race number at bytes 14–15.
 * OpenRunnerDetail reads the result window's current history entry and the top of the horse
 * window's history to decide whether a horse window is paired, brought back or opened anew.
 */
#include "result/result_navigation.h"

#include <algorithm>
#include <vector>

#include "card/card_numbers.h"
#include "card/detail_windows.h"
#include "core/course_codes.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"
#include "result/result_state.h"

namespace zk {
namespace {

bool JraKey(const std::string& key) { return key.size() == 16 && CourseOrderIndex(key.substr(8, 2)) <= 10; }

bool Stored(const std::string& key) {
  std::string path;
  return FindRaceRecord(key, path) >= 0;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::size_t At(int n) { return static_cast<std::size_t>(n); }

}  // namespace

std::string StepRaceKey(const std::string& key, int delta) {
  if (!JraKey(key)) return {};
  int number = NumberOrZero(key.substr(14, 2));
  // Twelve tries reach every other race number once for a delta of 1 or −1. From race 12 with +1
  // the number goes to 13, which wraps to 1; from race 1 with −1 it goes to 0, which becomes 12.
  for (int tries = 0; tries < 12; ++tries) {
    number += delta;
    if (number <= 0) number = 12;
    if (number >= 13) number = 1;
    const std::string next = key.substr(0, 14) + TwoDigits(number);
    // Coming back to the starting key means no other race of this racecourse is stored.
    if (next == key) return {};
    if (Stored(next)) return next;
  }
  return {};
}

std::string StepCourseKey(const std::string& key, int delta) {
  if (!JraKey(key)) return {};
  const std::vector<DayCourse> courses = DayRaceCourses(key);
  const auto shown = std::find_if(courses.begin(), courses.end(), [&](const DayCourse& c) { return c.code == key.substr(8, 2); });
  if (courses.empty() || shown == courses.end()) return {};
  const int count = static_cast<int>(courses.size());
  // Positions are 1-based in the day's order and wrap at both ends.
  int position = static_cast<int>(shown - courses.begin()) + 1 + delta;
  if (position <= 0) position = count;
  if (position > count) position = 1;
  const DayCourse& target = courses[At(position - 1)];
  // This keeps the same distance from the last race. Race 10 of a 12-race course is two from the
  // end, so on an 11-race course it becomes race 9; the loop then walks down to the first stored
  // race.
  int number = std::max(target.races - (shown->races - NumberOrZero(key.substr(14, 2))), 1);
  for (; number > 0; --number) {
    const std::string next = target.keyPrefix + TwoDigits(number);
    if (Stored(next)) return next;
  }
  return {};
}

RunnerColumn RunnerColumnAt(int x, const int* widths, int count) {
  // Gives the right edge of column last: the widths of that column and all before it, plus one
  // pixel of grid line per boundary. With every width 10, through(8) is 98 and through(9) is 109,
  // so an x from 99 to 109 is the jockey column.
  auto through = [&](int last) {
    int sum = 0;
    for (int c = 0; c <= last && c < count; ++c) sum += widths[c];
    return sum + last;
  };
  // Columns 9 and 10 are the jockey and the trainer. count must exceed 10 for widths[10] to exist,
  // and any other x opens the horse.
  if (count > 10 && x > through(8) && x <= through(9)) return RunnerColumn::kJockey;
  if (count > 10 && x > through(9) && x <= through(10)) return RunnerColumn::kTrainer;
  return RunnerColumn::kHorse;
}

void OpenRunnerDetail(int n, RunnerColumn column) {
  const ResultWindowData& res = Result;
  if (n <= 0 || n > res.RunnerCount || At(n) >= res.Runners.size()) return;
  const ResultRunner& r = res.Runners[At(n)];
  const ResultRaceHeader& h = res.Race;
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  const ResultRequest entry = depth > 0 ? DetailWindows.ResultHistory[depth] : ResultRequest{};
  if (column != RunnerColumn::kHorse) {
    // The jockey's or trainer's window, the runner beside the one it shows.
    const bool jockey = column == RunnerColumn::kJockey;
    const std::string& code = jockey ? r.jockeyCode : r.trainerCode;
    // "00000" is the code a cleared runner slot carries.
    if (code == "00000") {
      ShowLines({J(jockey ? "この騎手のデータは、登録されていません。" : "この調教師のデータは、登録されていません。")});
      return;
    }
    // Jump races (surface 障) use stats mode 3 and all others mode 2.
    const std::uint8_t mode = h.surface == J("障") ? 3 : 2;
    if (jockey) {
      DetailWindows.JockeyStatsMode = mode;
      const auto [first, second] = DetailSubjects(code, DetailWindows.JockeyWindowCode, DetailWindows.JockeyWindowSecondCode);
      ShowJockeyWindow(first, second, h.distance, h.surface, h.date);
    } else {
      DetailWindows.TrainerStatsMode = mode;
      const auto [first, second] = DetailSubjects(code, DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode);
      ShowTrainerWindow(first, second, h.distance, h.surface, h.date);
    }
    return;
  }
  const int a = entry.markNumber, b = entry.markNumber2;
  // Not paired only when the history entry marked exactly one runner and it is another one; that
  // runner then goes on the right (below).
  const bool paired = a == n || a == 0 || b != 0;
  const std::uint8_t horseDepth = WindowFlags.HorseHistoryDepth;
  const HorseRequest current = horseDepth > 0 ? DetailWindows.HorseHistory[horseDepth] : HorseRequest{};
  if (paired && horseDepth > 0 && current.date == h.date && current.left.horseId == r.horseId) {
    // The horse is shown already for this race: its window comes back to the front.
    if (WindowFlags.PedigreeOpen) {
      WindowFlags.HorseExploreOpen = 0;
      if (DetailWindowHooks.ClosePedigreeWindow) DetailWindowHooks.ClosePedigreeWindow();
    } else if (WindowFlags.HorseExploreOpen) {
      CloseHorseExploreWindow();
    } else if (DetailWindowHooks.Show) {
      DetailWindowHooks.Show(DetailWindow::kHorse);
    }
    return;
  }
  std::string path;
  if (FindHorseRecord(r.name, r.horseId, path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  // With the horse window in front, its top history entry is dropped before the new request is
  // opened.
  if (WindowFlags.FrontDetailWindow == 1 && WindowFlags.HorseHistoryDepth > 0) --WindowFlags.HorseHistoryDepth;
  HorseRequest request;
  request.left = {r.horseId, r.name, r.trainerCode, r.trainerShortName, r.markCode};
  if (paired) {
    // The horse already shown beside this one stays. That is the current right side when this
    // horse is on the left, and otherwise the current left.
    request.right = current.left.horseId == r.horseId ? current.right : current.left;
  } else if (a > 0 && At(a) < res.Runners.size()) {
    const ResultRunner& other = res.Runners[At(a)];
    request.right = {other.horseId, other.name, other.trainerCode, other.trainerShortName, other.markCode};
  }
  request.distance = h.distance;
  request.surface = h.surface;
  request.date = h.date;
  request.weekday = h.weekday;
  request.flag = entry.analysis == 0 ? 1 : 0;
  OpenHorseWindow(request);
}

}  // namespace zk
