#pragma once
// The horse window's program-wide state, read by the deep-dive and pedigree windows as well:
// the loaded data of its two panes (pane 1 the subject, shown on the right; pane 2 the horse
// compared with it, on the left), the request context, the run lists' scroll and hover, the
// deep-dive's choices and the pedigree's subject and chart. The panes' identities and the
// five-deep history are the detail windows' (DetailWindows.HorseHistory, card/detail_windows.h).
// One instance, `Horse`; Reset() gives the start values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

inline constexpr int kMaxHorseRuns = 500;
inline constexpr int kDistanceColumns = 11;
inline constexpr int kBestTimeSlots = 4;

// One run of a horse (run 1 the newest), from its race, runner and payout records.
struct HorseRun {
  std::string raceKey, raceDate, courseCode, raceNumber, courseName, weekdayName, raceShortName, classText;
  std::string raceKindCode, gradeCode, trackCode, surface, going;
  int distance = 0;
  std::string registered, runners, horseNumber, popularity, finish, arrival, margin, opponentName;
  std::string time, last3F, corners, runningStyle, cornerPassing, racePaceClass, runPaceClass, earlyPace200;
  std::string weightAndJockey, blinker, bodyWeight;
  int winPayout = 0, placePayout = 0;
  long long prize = 0;        // main plus added, 100 yen
  long long classAmount = 0;  // what the run added to the class earnings, 100 yen
  int restWeeks = 901;        // 900 two months or more, 901 no earlier run
};

// The profile and figures of a pane's horse (texts CP932).
struct HorseProfile {
  bool found = false;  // the horse record was read
  std::string retired;
  int birthYear = 0;
  std::string birthDateText, ageSexText, coatName, sireNo, damNo, sireName, damName, damSireName;
  std::string regionText, recordTrainerCode, recordTrainerShortName, breederName, ownerName;
  long long totalPrize = 0, classEarnings = 0;  // 100 yen
  std::string turfGoodRecord, turfHeavyRecord, dirtGoodRecord, dirtHeavyRecord, rightHandedRecord,
      leftHandedRecord, allRecord, jumpRecord, freshRecord;
  std::string top2RateText, bestResultText;
  int indexFirsts = 0, indexSeconds = 0, indexThirds = 0, indexOthers = 0, indexStarts = 0;
  int missingRuns = 0;
  std::uint8_t currentRaceFlag = 0;
};

// Per surface (0 turf, 1 dirt) and distance column (1..11).
struct HorseStats {
  std::array<std::array<std::array<int, 4>, kDistanceColumns + 1>, 2> distanceRecord{};
  std::array<std::array<std::array<std::string, kBestTimeSlots + 1>, kDistanceColumns + 1>, 2> bestTimes{};
};

struct HorsePaneData {
  HorseProfile profile;
  std::vector<HorseRun> runs;  // runs[0] is run 1
  int startNumber = 1;         // the number of the horse's next start ("戦目")
  double startsForRate = 0, topTwoForRate = 0;
  HorseStats stats;
  int RunCount() const { return static_cast<int>(runs.size()); }
  // Run n (1-based) or null.
  const HorseRun* Run(int n) const { return n >= 1 && n <= RunCount() ? &runs[static_cast<std::size_t>(n - 1)] : nullptr; }
};

struct PedigreeAncestor {
  std::string Name, BreedingNo, BirthYear = "0000", CoatCode = "00";
};

// The chart: generation g (1..5), position P (1..2^g), index 2^g - 2 + P - 1 (0..61).
struct PedigreeChart {
  std::array<PedigreeAncestor, 62> cells{};
  std::array<bool, 62> crossed{};  // male cells of a cross (pink)
  std::vector<std::pair<std::string, std::string>> crosses;  // name, share text
  bool fifthGenerationComplete = false;
  static int Index(int g, int p) { return (1 << g) - 2 + p - 1; }
  PedigreeAncestor& At(int g, int p) { return cells[static_cast<std::size_t>(Index(g, p))]; }
  const PedigreeAncestor& At(int g, int p) const { return cells[static_cast<std::size_t>(Index(g, p))]; }
};

struct HorseState {
  // The request's race: distance and surface stay as the newest request set them.
  int distance = 0;
  std::string surface;
  // The distance table shown: surface 0 turf, 1 dirt; range 1 short, 2 middle, 3 long.
  int surfaceBand = 0, distanceBand = 2;
  std::array<HorsePaneData, 3> Panes{};  // 1 and 2
  std::array<int, 3> RunListScroll{1, 1, 1};
  int RunListHoverPane = 0, RunListHoverRow = -1;
  std::uint8_t ExplorePane = 1;
  // The deep-dive: statistics mode (1..5) and filters (item indices), its run list.
  std::uint8_t ExploreStatsMode = 1, ExploreCourseFilter = 0, ExploreSurfaceFilter = 0, ExploreDistanceFilter = 0;
  int ExploreScrollOffset = 1, ExploreHoverRow = -1;
  // The pedigree window's chart (its subject is DetailWindows.Pedigree).
  PedigreeChart Chart;

  void Reset() { *this = HorseState{}; }
};
extern HorseState Horse;

}  // namespace zk
