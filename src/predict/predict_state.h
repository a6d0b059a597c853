#pragma once
// Program-wide state of the prediction: the whole-day prediction, the prediction page's row
// order and the reference bets of its bet panel, and the engine's results for the open race
// with the day caches that spare recomputing a race of the loaded day. One instance,
// `Predict`, whose start values are those of a fresh start; Reset() brings them back.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "predict/base_times.h"
#include "predict/best_indices.h"
#include "predict/engine_card.h"
#include "predict/prediction.h"

namespace zk {

// The race the engine works on: the card's race and runners, and where the race sits in the
// loaded day.
struct EngineRace {
  EngineCard card;
  int course = 1;         // 1..4, the racecourse's position in the loaded day
  int race = 1;           // 1..15, the race's position at that racecourse
  bool projected = false; // a projected card from the special registrations: never cached
};

inline constexpr int kDayCourses = 4;
inline constexpr int kDayRaces = 15;

// What the day caches keep of a computed race.
struct DayRaceCache {
  bool cached = false;  // RaceIndexCached
  RunIndices runs;
  std::string referenceRate, centralReferenceRate;
};

// Whose bets the prediction page's bet panel lists: 1 the program's reference bets, 2 the
// user's; and whether the user has bets for the loaded race (set when the race's bet list is
// read or a bet is added, cleared when its file is deleted and when another race loads).
struct RaceBetState {
  int BetPanelMode = 1;
  bool UserBetsPresent = false;
  void Reset() { *this = RaceBetState{}; }
};
extern RaceBetState RaceBets;

struct PredictState {
  // The one-day page has been prepared for the loaded day; the whole day has been predicted.
  std::uint8_t DayPredictionRedo = 0;
  std::uint8_t DayPredictionDone = 0;
  // The selected row of each one-day grid; 13 (the row under the grid) when none.
  std::array<int, 3> DayPredictionGridRows{13, 13, 13};
  // The prediction page's sort key, 0 (horse number) to 9.
  std::uint8_t CardSortKey = 0;
  // Which reference bets the bet panel builds from the program's marks (1 quinella, wide,
  // win and place; 2 exacta and trio/trifecta), and at most how many pairs it lists.
  std::uint8_t ReferenceBetKind = 1;
  int ReferenceBetLimit = 15;
  int ReferenceBetCount = 0;  // the pairs the panel lists now

  // The engine's results for the race it works on (the open race, or the race a whole-day run
  // or back-test has loaded): per-run indices, card-level values, the prediction. The open
  // race's program marks and best runs the others read are not here but in their home on the
  // card (CardState::ProgramMarks, BestRunNumber, BestRunBodyWeight), which ShowPredictionOnCard
  // writes from these.
  bool IndicesComputed = false;
  bool PredictionFromCache = false;  // the marks are current (computed or restored)
  bool UserMarksPresent = false;
  RunIndices Runs;
  BestIndices Best;
  Prediction Current;
  std::string ReferenceRateText, CentralReferenceRateText;
  std::string PaceVerdictText;
  std::vector<std::string> PaceForecastLines;  // the pace tab's text

  // [course 1..4][race 1..15] at [course − 1][race − 1]; cleared when another day is loaded.
  std::array<std::array<DayRaceCache, kDayRaces>, kDayCourses> DayCaches;
  // Base times asked for while this day is loaded.
  BaseTimeMemo BaseTimes;

  void Reset() { *this = PredictState{}; }
};

extern PredictState Predict;

// The prediction marks in rank order: MarkSymbols[1] "◎" … MarkSymbols[6] "注" (CP932);
// MarkSymbols[0] is empty.
extern const std::array<std::string, 7> MarkSymbols;

}  // namespace zk
