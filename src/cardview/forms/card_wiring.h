#pragma once
// The race-card window's wiring, in one place: every hook table the window answers is filled
// here, so "who answers this call" is this file. Two steps:
//  - ConnectRaceCard (the main window's constructor): the hooks that need the window being
//    made (the card's boxes and header, the race-day list's repairs, the whole-day run's grids)
//    and the card sheet's boxes and step buttons;
//  - InstallCardWindowWiring (start-up, after InstallPredictionWiring, whose listeners of the
//    engine's events come first): the card's calls into the window (race-day changes, sub-tabs,
//    pointer, detail windows), the painted views', the tabs' and the history tabs' hooks, and
//    the user's prediction file and bet list (cardview/user_prediction.h).
// The tables reset through the state registry; ResetCardWindowWiring empties them at once
// (tests that make the program's windows more than once). The Install…/Reset… parts below
// let a test install only what it exercises.

namespace zk {

struct CardPages;

void ConnectRaceCard(CardPages& form);

void InstallCardWindowWiring();
void ResetCardWindowWiring();

// The parts of InstallCardWindowWiring.
// The card model's calls into the window: race-day changes, sub-tabs, pointer, detail windows.
void InstallCardHooks();
// The painted pages' hooks, the prediction page's, the bets' and the user's prediction file's.
void InstallCardViewHooks();
// The 展開 and オッズ・調教 tabs' hooks.
void InstallCardTabViewHooks();
// The 過去１０年, コース and 対戦成績 tabs' hooks (after InstallCardHooks).
void InstallHistoryTabHooks();
// The parts of ResetCardWindowWiring.
void ResetCardHooks();
void ResetCardViews();

}  // namespace zk
