#pragma once
// The race card's countdown and its 展開 and オッズ・調教 tabs on the main window: the texts
// come from the card and the prediction (card/countdown.h, card/odds_view.h,
// card/odds_tab_panes.h, predict/pace_tab.h); this writes them into the controls and connects
// the tabs' clicks, hover and buttons.

namespace zk {

struct CardPages;

void UpdatePostCountdown();   // the countdown to the close of betting
void RefreshPostCountdown();  // the countdown, when the race card page is shown
// The main window's timer: the countdown every second unless long work or an import runs.
void MainTimerTick();

void ShowPaceTab();
void ShowOdds();
bool RefreshOddsTab();
void ShowTraining();
void ShowLastRaceComments();

// Connects the tabs' events (the main window's constructor).
void ConnectCardTabViews(CardPages& f);

}  // namespace zk
