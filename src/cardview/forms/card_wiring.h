#pragma once
// The race card's commands and views on the main window: the racecourse and race boxes and
// their step buttons, the race header's labels, and the card's calls into the window
// (CardHooks) and the race-day list's into the import (RaceDayDialogHooks).

namespace zk {

struct CardPages;

// Installs the hooks and connects the card sheet's boxes and step buttons.
void ConnectRaceCard(CardPages& form);

}  // namespace zk
