#pragma once
// The data analysis run: how the runners that meet one condition set fared in the stored races
// of a period. The page builds an AnalysisRequest from one set's boxes and the set's state
// (Analysis.Set(n)); RunAnalysis walks the race days backwards from the period's end, keeps
// the races and runners that pass the conditions, counts their finishes and payouts and returns
// the output lines and the race list. Plain C++, CP932 texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// The most races one run lists; the next matching race stops the run.
inline constexpr std::size_t kMaxAnalysisRaces = 50000;
// The race list always shows at least this many lines (empty lines fill it up).
inline constexpr std::size_t kAnalysisListMinLines = 12;

// One condition set as the run reads it: the item index of every box of the set (the lists of
// condition_items.h), the bounds read from the distance boxes' texts, the set's chosen codes and
// free values, and the texts the condition summary shows.
struct AnalysisRequest {
  int Set = 1;  // 1 upper, 2 lower

  // Race conditions (item indexes).
  int Keibajou = 10;                   // BKeibajouBox
  int Course = 4;                      // BCourseBox
  int Mawari = 2;                      // BMawariBox
  int Baba = 6;                        // BBabaBox
  int Barei = 8;                       // BBareiBox
  int Class = 12;                      // BClassBox
  int Pace = 5;                        // BPaceBox
  int TousuuFrom = 17, TousuuTo = 17;  // BTousuuBoxA/B
  int Kisetsu = 16;                    // BKisetsuBox
  // The distance boxes' bounds in metres (the first four characters of the chosen item's text;
  // 0: "全ての", no bound).
  int DistanceFrom = 0, DistanceTo = 0;
  std::string RaceName;  // BRaceNameEdit; empty: no condition

  // Runner conditions (item indexes).
  int Seibetsu = 3;                        // BUSeibetsuBox
  int UmaBarei = 16;                       // BUBareiBox
  int KinryouFrom = 21, KinryouTo = 21;    // BKinryouBoxA/B (22: the free item)
  int TaijuuFrom = 21, TaijuuTo = 21;      // BTaijuuBoxA/B (22: the free item)
  int ZerYosou = 8;                        // BZerYosouBox
  int NinYosou = 9;                        // BNinYosouBox
  int UmabanFrom = 18, UmabanTo = 18;      // BUmabanBoxA/B
  int NinkiFrom = 18, NinkiTo = 18;        // BNinkiBoxA/B
  int OddsFrom = 23, OddsTo = 23;          // BOddsBoxA/B (24: the free item)
  int Kyaku = 27;                          // BKyakuBox
  int RotationFrom = 22, RotationTo = 22;  // BRotationBoxA/B
  int KishuMode = 0;                       // BKishuBox
  int Kettou = 0;                          // BKettouBox

  // Previous-run conditions (item indexes; distances in metres as above).
  int ZChakuFrom = 22, ZChakuTo = 22;  // BZChakuBoxA/B
  int ZNinkiFrom = 18, ZNinkiTo = 18;  // BZNinkiBoxA/B
  int ZKyaku = 27;                     // BZKyakuBox
  int ZCourse = 4;                     // BZCourseBox
  int ZDistanceFrom = 0, ZDistanceTo = 0;
  int ZBaba = 6;    // BZBabaBox
  int ZBarei = 8;   // BZBareiBox
  int ZClass = 12;  // BZClassBox

  // Period and sub-analysis (item indexes).
  int YearEnd = 0;    // BYearBox
  int DaysStart = 2;  // BDaysBox
  int Sub = 0;        // BSubBox
  int SubChaku = 1;   // BSubChakuBox

  // The set's chosen codes (empty: no condition) and free values (0: no bound), as in
  // AnalysisSetState; a free value counts only while its box stands on the free item.
  std::string JockeyCode, TrainerCode, BreedingNo, PrevJockeyCode;
  std::int32_t FreeCarriedLow = 0, FreeCarriedHigh = 0;  // tenths of a kilogram
  std::int32_t FreeBodyLow = 0, FreeBodyHigh = 0;        // tenths of a kilogram
  std::int32_t FreeOddsLow = 0, FreeOddsHigh = 0;        // tenths
  std::string EndDate;                                   // YYYYMMDD of the date item of BYearBox; empty: none

  // Texts of the condition summary: the names shown beside the chosen codes, and the shown
  // texts of the boxes whose items are not fixed (distance boxes, free items).
  std::string JockeyName, TrainerName, BreedingName, PrevJockeyName;
  std::string DistanceTextFrom, DistanceTextTo, ZDistanceTextFrom, ZDistanceTextTo;
  std::string KinryouTextFrom, KinryouTextTo, TaijuuTextFrom, TaijuuTextTo, OddsTextFrom, OddsTextTo;

  // The most races the run lists (tests lower it).
  std::size_t MaxRaces = kMaxAnalysisRaces;
};

// One listed race: its key, which horse numbers (1..28, byte n-1) met the conditions, the line.
struct AnalysisListedRace {
  std::string RaceKey;  // 16 characters
  std::array<std::uint8_t, 28> MatchFlags{};
  std::string Line;
};

struct AnalysisResult {
  std::vector<std::string> Lines;         // the output lines, for the set's memo
  std::vector<AnalysisListedRace> Races;  // in list order
  std::vector<std::string> ListLines;     // the race list's lines (padded to 12 with empty lines)
  bool Overflow = false;                  // more than MaxRaces races: the list keeps MaxRaces, no output lines
  bool Cancelled = false;                 // the user closed the wait window; the output covers the races so far
  bool Error = false;                     // a file could not be read: the run ended, the output covers the races so far
  std::vector<std::string> Message;       // what to tell the user after the run (overflow, error); CP932
};

// The period of a run: the scan starts with the latest race day before endDate (day "32" of
// December stands for the end of that year) and goes back dayLimit examined race days (2 or 8),
// to the start of the first meeting met (9000) or to startDate (9001).
struct AnalysisWalkPeriod {
  std::string endDate;
  int dayLimit = 9000;
  std::string startDate;
};
// From the period boxes (YearEnd, DaysStart, EndDate) and today (Core.TodayDate); courseCode
// "00" (every racecourse) makes "開催始めまで" the last 8 race days.
AnalysisWalkPeriod ResolveAnalysisPeriod(const AnalysisRequest& request, std::string_view courseCode);

// Runs one condition set over the stored race days. Calls PumpWait once per race record and
// stops when Wait.WaitCancelRequested is set. Never throws for a file that cannot be read.
AnalysisResult RunAnalysis(const AnalysisRequest& request);

}  // namespace zk
