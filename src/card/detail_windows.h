#pragma once
// What the race card needs of the detail windows: the horse window, the race result window,
// the jockey, trainer and sire windows. The card opens them through the named entry points
// below, which keep the windows' histories and subjects (DetailWindows) and then show the
// window through DetailWindowHooks, which the program installs. The windows' contents come
// with their own subsystems; until then each opens as an empty window of its family.
// The open flags and history depths are WindowFlags' (core/window_flags.h).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "card/card_state.h"

namespace zk {

inline constexpr int kDetailHistory = 5;

// One pane of the horse window: the horse and its trainer.
struct HorsePane {
  std::string horseId;           // THorseId
  std::string name;              // text[36]
  std::string trainerCode;       // TTrainerCode
  std::string trainerShortName;  // text[8]
  std::string symbolCode;        // text[2]
};

// A request of the horse window: its two panes and the race it was asked for from.
struct HorseRequest {
  HorsePane left, right;
  int distance = 0;
  std::string surface;  // "芝" "ダ" "障"
  std::string date;     // YYYYMMDD
  std::string weekday;  // text[2]
  int flag = 0;
};

// A request of the race result window.
struct ResultRequest {
  std::string raceKey;
  std::string markName, markName2;  // names to mark
  int memoPage = 0;                 // 0 none, 1 pre-race, 2 post-race
  std::uint8_t analysis = 0;
  std::string windowState;          // the window's own state (28 bytes), kept with the entry
  // The horse numbers of the two names in the race, set when the race is shown (0: not in it).
  std::uint8_t markNumber = 0, markNumber2 = 0;
};

struct DetailWindowState {
  // Histories 1..depth (WindowFlags.HorseHistoryDepth, ResultHistoryDepth), the newest last.
  Slots<HorseRequest, kDetailHistory> HorseHistory;
  Slots<ResultRequest, kDetailHistory> ResultHistory;
  std::string ResultRaceGoing;  // the going of the race the result window shows
  // Filled by a caller before it opens the result window with the analysis flag: byte k-1 not
  // 0 marks horse number k (k = 1..18); each history entry keeps a copy.
  std::string ResultWindowState;
  std::uint8_t JockeyStatsMode = 0;   // 1 all races, 2 flat, 3 jump
  std::uint8_t TrainerStatsMode = 0;
  std::string JockeyWindowCode, JockeyWindowRightCode;  // the panels' subjects
  std::string TrainerWindowCode, TrainerWindowRightCode;

  void Reset() { *this = DetailWindowState{}; }
};
extern DetailWindowState DetailWindows;

enum class DetailWindow { kHorse, kResult, kJockey, kTrainer, kSire };

struct DetailWindowHookTable {
  // Centres the family and shows the window (brought back from minimised).
  std::function<void(DetailWindow)> Show;
  std::function<void()> CloseHorseExploreWindow;
  std::function<void()> ClosePedigreeWindow;
  std::function<void()> ShowResultMemoView;
  std::function<void()> ShowResultPayoutView;
  // Displays the result window's current history entry and shows the window (memo page 1 or 2
  // focuses that memo). Unset: Show(kResult).
  std::function<void(int memoPage)> DisplayResult;

  void Reset() { *this = DetailWindowHookTable{}; }
};
extern DetailWindowHookTable DetailWindowHooks;

// Opens the race result window for the race and pushes the request on its history (the
// oldest of five dropped); the window stands in front and ResultRaceGoing holds the race's
// going from the store ("良" … "不良"; empty without the race record).
void OpenRaceResultWindow(const std::string& raceKey, const std::string& markName, const std::string& markName2,
                          int memoPage, std::uint8_t analysis);
void ShowResultMemoView();
void ShowResultPayoutView();
// Opens the horse window and pushes the request on its history (five entries).
void OpenHorseWindow(const HorseRequest& request);
void CloseHorseExploreWindow();
// Opens the jockey (trainer) window with both panels' subjects (codes of five).
void ShowJockeyWindow(const std::string& left, const std::string& right, int distance, const std::string& surface,
                      const std::string& date);
void ShowTrainerWindow(const std::string& left, const std::string& right, int distance, const std::string& surface,
                       const std::string& date);

// Loads the day of the race the result window shows (a final card, its racecourses in display
// order) and opens that race. Only for a JRA racecourse: otherwise, and without a race shown,
// the user is told and nothing is loaded. True when the race is open.
bool OpenResultRaceDay();

// The JRA racecourses of a race's day in display order: code, race count (at most 15) and the
// key prefix (date, racecourse, meeting, day) of the first race record; at most four.
struct DayCourse {
  std::string code;
  int races = 0;
  std::string keyPrefix;
};
std::vector<DayCourse> DayRaceCourses(const std::string& raceKey);

// The subjects of a jockey or trainer window asked for code while it shows left and right:
// unchanged when code is left, else code beside the former left.
std::pair<std::string, std::string> DetailSubjects(const std::string& code, const std::string& left,
                                                   const std::string& right);

// The result window's history starts afresh; the horse window's is cut to its current entry
// and that window (unless its deep-dive window stands for it) is shown.
void RestartResultHistory();

// Keep only the current entry of the horse (result) window's history; only while it holds one.
void ResetHorseHistory();
void ResetResultHistory();

}  // namespace zk
