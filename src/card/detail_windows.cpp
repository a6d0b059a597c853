#include "card/detail_windows.h"

#include <utility>

#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/window_flags.h"
#include "platform/text/cp932.h"

namespace zk {

DetailWindowState DetailWindows;
DetailWindowHookTable DetailWindowHooks;

namespace {

template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

// Pushes a request on a history of five (the oldest dropped); the new depth.
template <class T>
std::uint8_t Push(Slots<T, kDetailHistory>& history, std::uint8_t depth, T request) {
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
  if (ra.size() != layout::RA.kLength) return {};
  const std::string_view track = Read(ra, layout::RA.track);
  const bool dirt = track == "23" || track == "24" || track == "52";
  const std::string_view code = Read(ra, dirt ? layout::RA.dirtGoing : layout::RA.turfGoing);
  if (code == "2") return J("稍重");
  if (code == "3") return J("重");
  if (code == "4") return J("不良");
  return J("良");
}

}  // namespace

void OpenRaceResultWindow(const std::string& raceKey, const std::string& markName, const std::string& markName2,
                          int memoPage, std::uint8_t analysis) {
  WindowFlags.ResultHistoryDepth = Push(DetailWindows.ResultHistory, WindowFlags.ResultHistoryDepth,
                                        ResultRequest{raceKey, markName, markName2, memoPage, analysis, {}});
  WindowFlags.FrontDetailWindow = 2;
  DetailWindows.ResultRaceGoing = StoredGoing(raceKey);
  Call(DetailWindowHooks.Show, DetailWindow::kResult);
}

void ShowResultMemoView() { Call(DetailWindowHooks.ShowResultMemoView); }
void ShowResultPayoutView() { Call(DetailWindowHooks.ShowResultPayoutView); }

void OpenHorseWindow(const HorseRequest& request) {
  WindowFlags.HorseHistoryDepth = Push(DetailWindows.HorseHistory, WindowFlags.HorseHistoryDepth, request);
  WindowFlags.FrontDetailWindow = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kHorse);
}

void CloseHorseExploreWindow() {
  WindowFlags.HorseExploreOpen = 0;
  Call(DetailWindowHooks.CloseHorseExploreWindow);
}

void ShowJockeyWindow(const std::string& left, const std::string& right, int, const std::string&,
                      const std::string&) {
  DetailWindows.JockeyWindowCode = left;
  DetailWindows.JockeyWindowRightCode = right;
  WindowFlags.JockeyWindowState = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kJockey);
}

void ShowTrainerWindow(const std::string& left, const std::string& right, int, const std::string&,
                       const std::string&) {
  DetailWindows.TrainerWindowCode = left;
  DetailWindows.TrainerWindowRightCode = right;
  WindowFlags.TrainerWindowState = 1;
  Call(DetailWindowHooks.Show, DetailWindow::kTrainer);
}

void ResetHorseHistory() {
  const std::uint8_t depth = WindowFlags.HorseHistoryDepth;
  if (depth == 0) return;
  DetailWindows.HorseHistory[1] = DetailWindows.HorseHistory[depth];
  WindowFlags.HorseHistoryDepth = 1;
}

void ResetResultHistory() {
  const std::uint8_t depth = WindowFlags.ResultHistoryDepth;
  if (depth == 0) return;
  DetailWindows.ResultHistory[1] = DetailWindows.ResultHistory[depth];
  WindowFlags.ResultHistoryDepth = 1;
}

}  // namespace zk
