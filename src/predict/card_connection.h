#pragma once
// The engine on the race card: the card's open race handed to the engine, the engine's entry
// points installed in the card's prediction hooks, and the results the card shows (program
// marks, best runs, the pace label) written back into the card state.

#include "predict/predict_state.h"

namespace zk {

// Fills the engine's race from the card state (Card); false when no card is open.
bool EngineRaceFromCard(EngineRace& race);
// The same for the race the card is loading (its header and runners read, the card not yet
// marked open): what is restored with the race's user prediction.
void EngineRaceOfLoadingCard(EngineRace& race);
// Writes the open race's marks, best runs and pace verdict into the card state.
void ShowPredictionOnCard();
// The prediction's wiring, every table the engine answers in one place: the card's prediction
// hooks (PredictionHooks), the prediction button's (EngineHooks), the card's events (a day
// loaded, a race opened, runners changed) and the whole-day run on the card (DayRunHooks,
// ConnectDayRunToCard). The tables reset through the state registry.
void InstallPredictionWiring();
// The whole-day run on the race card: each race loaded by the card's race loader (which applies
// the going chosen for the venue), the selected race loaded again at the end.
void ConnectDayRunToCard();
// A race of the loaded day was opened: the engine's per-race state starts afresh, or comes
// back from the day's cache when the race was computed earlier today.
void RaceOpenedForPrediction(int course, int race);
// The card changed under the open race's prediction (scratches, jockeys, course): its block of
// the day's index cache keeps only the user's marks, and the program's marks are worked out
// again (recompute 1: also the pace verdict, style fit and best indices of a restored
// prediction). reopen: the race is opened again. A missing cache file is not created.
void ResetRaceIndexCache(int recompute, bool reopen);

}  // namespace zk
