#pragma once
// What the race card needs of the detail windows: the horse window, the race result window,
// the jockey, trainer and sire windows. The card opens them through the named entry points
// below, which keep the windows' histories and subjects (DetailWindows) and then show the
// window through DetailWindowHooks, which the program installs. The windows' contents come
// with their own subsystems; until then each opens as an empty window of its family.
// The open flags and history depths are WindowFlags' (core/window_flags.h).

#include <array>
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

// A request of the horse window: its two panes and the race it was asked for from. `left` is
// the first horse, the subject (pane 1, shown on the right-hand side); `right` the second horse
// (pane 2, on the left-hand side, compared with it), empty for one horse.
struct HorseRequest {
  HorsePane left, right;
  int distance = 0;
  std::string surface;  // "芝" "ダ" "障"
  std::string date;     // YYYYMMDD; "00000000" without a race
  std::string weekday;  // text[2]
  int flag = 0;         // showLatest: 0 as of the race day, 1 the latest data
  // The distance table's surface (0 turf, 1 dirt) and range (1 short, 2 middle, 3 long), set
  // from the race by OpenHorseWindow; the range chosen in the window is kept with the entry.
  int surfaceBand = 0;
  int distanceBand = 2;
};

// The subject of the pedigree window, filled by its caller before OpenPedigreeWindow.
struct PedigreeRequest {
  std::string HorseName, HorseId, SireName, SireNo, DamName, DamNo;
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
  // The subjects: the first stands in the right-hand half, the second in the left-hand half.
  std::string JockeyWindowCode, JockeyWindowSecondCode;
  std::string TrainerWindowCode, TrainerWindowSecondCode;
  std::string JockeyWindowDate, TrainerWindowDate;  // YYYYMMDD: chooses the yearly record file
  // The sire window's subject: kind "1" sire, "2" broodmare; name (36) and breeding number.
  std::string SireWindowKind, SireWindowName, SireWindowBreedingNo;
  PedigreeRequest Pedigree;
  // What the pedigree window's header shows: the name, the description and its left.
  std::string PedigreeCaption, PedigreeDescription;
  int PedigreeDescriptionLeft = 120;

  void Reset() { *this = DetailWindowState{}; }
};
extern DetailWindowState DetailWindows;

enum class DetailWindow { kHorse, kResult, kJockey, kTrainer, kSire };

struct DetailWindowHookTable {
  // Centres the family and shows the window (brought back from minimised).
  std::function<void(DetailWindow)> Show;
  // How a built window shows itself, by DetailWindow; its subsystem installs it. Show calls it
  // when set, else shows the window's empty family form.
  std::array<std::function<void()>, 5> ShowOwnWindow;
  std::function<void()> CloseHorseExploreWindow;
  std::function<void()> ClosePedigreeWindow;
  std::function<void()> ShowResultMemoView;
  std::function<void()> ShowResultPayoutView;
  // Fills and shows the pedigree window for DetailWindows.Pedigree.
  std::function<void()> OpenPedigreeWindow;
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
// The distance table's bands of a request's race: turf and jump short up to 1600 m, long from
// 2500 m; dirt short up to 1400 m, long from 2000 m; middle between.
void SetHorseBands(HorseRequest& request);
// Opens the pedigree window for DetailWindows.Pedigree in the place of the window it came from.
void OpenPedigreeWindow();
// Opens the jockey (trainer) window with its two subjects (codes of five): the first in the
// right-hand half, the second (may be empty) in the left-hand half. The date (YYYYMMDD) chooses
// the yearly record file; distance and surface are the caller's race's and drive nothing.
void ShowJockeyWindow(const std::string& first, const std::string& second, int distance, const std::string& surface,
                      const std::string& date);
void ShowTrainerWindow(const std::string& first, const std::string& second, int distance, const std::string& surface,
                       const std::string& date);
// Opens (or refills) the sire window: kind 1 sire, 2 broodmare, the name and the 10-character
// breeding number. A caller about to show the horse the window shows (WindowFlags.SireWindowOpen
// and SireWindowBreedingNo) only shows the window again; that check is the caller's.
void OpenSireWindow(int kind, const std::string& name, const std::string& breedingNo);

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

// The subjects of a jockey or trainer window asked for code while it shows first and second:
// unchanged when code is the first, else code first and the former first second.
std::pair<std::string, std::string> DetailSubjects(const std::string& code, const std::string& first,
                                                   const std::string& second);

// The result window's history starts afresh; the horse window's is cut to its current entry
// and that window (unless its deep-dive window stands for it) is shown.
void RestartResultHistory();

// Keep only the current entry of the horse (result) window's history; only while it holds one.
void ResetHorseHistory();
void ResetResultHistory();

}  // namespace zk
