#pragma once
// The conditions of an analysis run: a condition set's item indexes decoded into the values the
// tests compare, the facts read from a race record and from a runner record (with its previous
// run, marks and pedigree), and the race and runner tests. Plain C++, CP932 texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_run.h"

namespace zk {

// ---- Races ----------------------------------------------------------------------------------

// Class codes of the class box: 701 新馬, 702 未出走, 703 未勝利, 5 500万, 10 1000万, 16 1600万,
// 998 OP特別, 1000 Ｇ３, 2000 Ｇ２, 3000 Ｇ１, 999 オープン, 4000 重賞; 0 none.
int AnalysisClassCode(int classIndex);

// The age, sex and class part of a race's conditions, shared by the race and the previous run.
struct RaceClassConditions {
  int age = 0;       // 2, 3, 4 (older horses); 0 none
  int sexClass = 0;  // 1 fillies only, 2 mixed; 0 none
  int classCode = 0;
};
RaceClassConditions DecodeRaceClass(int bareiIndex, int classIndex);

struct RaceConditions {
  std::string course;    // "00": every racecourse
  std::string surfaces;  // a set of 芝 ダ 障
  int distanceFrom = 0, distanceTo = 0;
  std::string turn;    // 内 外; empty: none
  std::string goings;  // a set of 良 稍 重 不
  RaceClassConditions klass;
  std::string paces;  // a set of Ｓ Ｍ Ｈ
  int startersFrom = 0, startersTo = 0;
  int monthFrom = 0, monthTo = 0;  // 12..14 for the winter; 0 none
  std::string raceName;
  bool paceSet() const;
};
RaceConditions DecodeRaceConditions(const AnalysisRequest& r);

// What the tests and the statistics read of a race record.
struct RaceFacts {
  std::string key;                   // 16 characters
  std::string surface, turn, going;  // one character each (CP932)
  std::string pace;                  // Ｓ Ｍ Ｈ, or 明 without laps
  int distance = 0;
  int registered = 0;
  std::string startersText;  // 2 characters
  int starters = 0;
  int month = 0;
  std::string grade, raceKind;
  int symbol = 0, youngest = 0;
  std::string_view name, shortName;  // views into the record
};
// The pace class is read only when asked for (else 明).
RaceFacts ReadRaceFacts(std::string_view record, bool withPace = true);
// Surface, going and class fields only (what a previous run needs).
void ReadRaceKindFacts(std::string_view record, RaceFacts& facts);

bool RaceClassPasses(const RaceClassConditions& c, const RaceFacts& race);
bool RacePasses(const RaceConditions& c, const RaceFacts& race);

// ---- Runners --------------------------------------------------------------------------------

// A rest-interval bound: months and weeks, 99 meaning none; (-1, 99) 初出走.
struct RestBound {
  int months = 99, weeks = 99;
  bool none() const { return months == 99 && weeks == 99; }
  bool firstStart() const { return months == -1; }
};
RestBound DecodeRestBound(int rotationIndex);

// A running-style box's value: a style set, or a limit on the position at the third or the
// fourth corner.
struct StyleCondition {
  std::string styles;  // a set of 逃 先 好 差 追
  int corner3 = 0, corner4 = 0;
  bool set() const { return !styles.empty() || corner3 > 0 || corner4 > 0; }
};
StyleCondition DecodeStyle(int kyakuIndex);

struct RunnerConditions {
  int sex = -1;  // sex code - 1; -1 none
  int ageFrom = 2, ageTo = 98;
  std::optional<int> carriedFrom, carriedTo;  // change, tenths of a kilogram
  std::int32_t freeCarriedLow = 0, freeCarriedHigh = 0;
  std::optional<int> bodyFrom, bodyTo;  // change, kilograms
  std::int32_t freeBodyLow = 0, freeBodyHigh = 0;
  std::string programMark, userMark;  // empty: none
  int numberFrom = 0, numberTo = 0, popularityFrom = 0, popularityTo = 0;
  int oddsFrom = 0, oddsTo = 0;
  std::int32_t freeOddsLow = 0, freeOddsHigh = 0;
  RestBound restFrom, restTo;
  StyleCondition style;
  std::string jockeyCode;
  int jockeyMode = 0;  // 0 が騎乗, 1 へ乗替, 2 から乗替
  std::string trainerCode;
  std::string breedingNo;
  int pedigree = 0;  // BKettouBox item
  // The previous run.
  int prevFinishFrom = 0, prevFinishTo = 0, prevAbnormality = 0;
  int prevPopularityFrom = 0, prevPopularityTo = 0;
  StyleCondition prevStyle;
  std::string prevJockeyCode;
  std::string prevSurfaces;  // empty: none
  int prevDistanceFrom = 0, prevDistanceTo = 0;
  std::string prevGoings;  // empty: none
  RaceClassConditions prevClass;

  bool needsPreviousRun() const;
  bool needsMarks() const { return !programMark.empty() || !userMark.empty(); }
};
// Free values count only while their box stands on its free item.
RunnerConditions DecodeRunnerConditions(const AnalysisRequest& r);
// The request with the free values of boxes not on their free item cleared (what the set keeps).
void DropUnusedFreeValues(AnalysisRequest& r);

// What a runner's previous run holds once found.
struct PreviousRun {
  bool raceFound = false, runnerFound = false;
  std::string date;  // YYYYMMDD
  RaceFacts race;    // surface and going "？" until found
  int carried = 0, bodyWeight = 0, abnormality = 0, finish = 0, corner3 = 0, corner4 = 0, popularity = 0;
  std::string jockeyCode, style;
};

struct RunnerFacts {
  int number = 0;
  std::string horseId;
  int sex = 0;
  std::string trainerCode, jockeyCode;
  int carried = 0, bodyWeight = 0, weightChange = 0, abnormality = 0, finish = 0, odds = 0, popularity = 0;
  int age = 0;
  std::string style;
  int corner3 = 0, corner4 = 0;
  std::optional<PreviousRun> previous;  // empty: no previous run (or not looked up)
  int restMonths = -1, restWeeks = 99;  // ComputeRestInterval from the previous run's date
  std::string programMark, userMark;    // 未 when unknown
  std::string pedigree;                 // breeding numbers each followed by "."
};
// The runner record's own fields; the race gives the year (for the age) and the starters. The
// running style is read only when asked for.
RunnerFacts ReadRunnerFacts(std::string_view record, const RaceFacts& race, bool withStyle = true);
// The previous run's fields from its race record and (when found) its runner record.
void ReadPreviousRace(std::string_view raceRecord, PreviousRun& prev);
void ReadPreviousRunner(std::string_view runnerRecord, PreviousRun& prev);
// The breeding numbers of the ancestors a pedigree item chooses, from a horse record (UM).
std::string PedigreeList(std::string_view horseRecord, int pedigreeIndex);

// The tests of the runner's own record (no previous run, marks or pedigree needed): a runner
// that fails them fails RunnerPasses too, so its lookups can be left out.
bool RunnerOwnFieldsPass(const RunnerConditions& c, const RunnerFacts& runner);
bool RunnerPasses(const RunnerConditions& c, const RunnerFacts& runner);

}  // namespace zk
