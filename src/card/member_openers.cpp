/*
 * Turns a horse id, jockey code or trainer code picked outside a race into a request for the
 * detail windows. The horse opener either brings back a horse window already showing that horse
 * without a race, or starts a new horse history. That new request carries the former first horse
 * as the second. The jockey and trainer openers let DetailSubjects pair the new code with the
 * window's current codes.
 */
#include "card/member_openers.h"

#include "card/detail_windows.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/state.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr int kNoRaceDistance = 1800;
// This is the date of a request without a race; ShowHorseById also uses it to recognise a horse
// window opened that way.
const char* const kNoRaceDate = "00000000";

// Does nothing when no Show hook is installed.
void ShowWindow(DetailWindow window) {
  if (DetailWindowHooks.Show) DetailWindowHooks.Show(window);
}

}  // namespace

void ShowHorseById(const std::string& name, const std::string& horseId) {
  ShowHorseById(name, horseId, J("芝"), kNoRaceDistance);
}

void ShowHorseById(const std::string& name, const std::string& horseId, const std::string& surface, int distance) {
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  // At depth 0 there is no horse history, and an empty request is compared instead.
  const HorseRequest current = depth > 0 ? DetailWindows.HorseHistory[depth] : HorseRequest{};
  if (depth > 0 && current.date == kNoRaceDate && current.left.horseId == horseId) {
    // Shown already without a race: the window comes back to the front as it is.
    if (WindowFlags.PedigreeOpen) {
      WindowFlags.HorseExploreOpen = 0;
      if (DetailWindowHooks.ClosePedigreeWindow) DetailWindowHooks.ClosePedigreeWindow();
    } else if (WindowFlags.HorseExploreOpen) {
      CloseHorseExploreWindow();
    }
    ShowWindow(DetailWindow::kHorse);
    return;
  }
  std::string path;
  // A missing record returns before any window state is touched.
  if (FindHorseRecord(name, horseId, path) < 0) {
    ShowLines({J("この競走馬のデータは、登録されていません。")});
    return;
  }
  // Depth 0 starts a new history; a result window history is dropped and that window shown again.
  WindowFlags.HorseHistoryDepth = 0;
  if (WindowFlags.ResultHistoryDepth > 0) {
    ResetResultHistory();
    ShowWindow(DetailWindow::kResult);
  }
  HorseRequest request;
  request.left = {horseId, name, {}, {}, {}};
  // For comparison, the former first horse becomes second; for the same horse, its former second
  // is kept.
  if (depth > 0) request.right = current.left.horseId == horseId ? current.right : current.left;
  request.distance = distance;
  request.surface = surface;
  request.date = kNoRaceDate;
  request.flag = 1;
  OpenHorseWindow(request);
}

void OpenJockeyByCode(const std::string& code) {
  const auto [first, second] = DetailSubjects(code, DetailWindows.JockeyWindowCode, DetailWindows.JockeyWindowSecondCode);
  ShowJockeyWindow(first, second, kNoRaceDistance, J("芝"), Core.TodayDate);
}

void OpenTrainerByCode(const std::string& code) {
  const auto [first, second] =
      DetailSubjects(code, DetailWindows.TrainerWindowCode, DetailWindows.TrainerWindowSecondCode);
  ShowTrainerWindow(first, second, kNoRaceDistance, J("芝"), Core.TodayDate);
}

}  // namespace zk
