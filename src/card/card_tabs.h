#pragma once
// The race card's eight sub-tabs drawn through one dispatcher: RefreshCardTab prepares and
// draws the active sub-tab, or tells the user what to do first and falls back to the
// past-five-runs tab. The tabs' drawing is the card views' and the prediction's (CardTabHooks).

#include <functional>
#include <string>

namespace zk {

// The sub-tabs in their order on the card page.
enum class CardTab { kPastRuns, kPrediction, kIndices, kOdds, kPace, kCourse, kPastTenYears, kHeadToHead };

struct CardTabHookTable {
  std::function<CardTab()> ActiveTab;
  std::function<void(CardTab)> SetActiveTab;
  std::function<void(CardTab)> SetImageCursor;  // the painted image of a tab becomes the card's image
  std::function<void(bool busy)> SetHourglass;
  std::function<void()> UpdateMainWindow, RepaintMainWindow;
  std::function<void()> OpenRaceDayDialog;
  std::function<void()> PaintPastRunColumns;
  std::function<void()> ShowHeadToHeadTab, ShowPaceTab, ShowCourseTab, PaintCourseRaceListFrames;
  std::function<void()> RefreshOddsTab, ShowPastTenYearsTab;
  std::function<void(int row)> PaintPastTenYearsRow;

  void Reset() { *this = CardTabHookTable{}; }
};
extern CardTabHookTable CardTabHooks;

// Prepares and draws the active sub-tab; Core.UiReady is as before afterwards.
void RefreshCardTab();

// The files of the loaded race under the user folder: the day's index cache, the user's
// prediction and the race's bet list; empty when the race's date, racecourse or number is not
// the digits it must be.
std::string IndexCacheFile();
std::string UserPredictionFile();
std::string BetListFile();
// {UserFolder}/{year}/{kind}/{kind}{date}{course}{raceNumber}.dat of any race (raceNumber empty
// for a day's file); empty when a part is not the digits it must be.
std::string UserRaceFile(const char* kind, const std::string& date, const std::string& course,
                         const std::string& raceNumber);

}  // namespace zk
