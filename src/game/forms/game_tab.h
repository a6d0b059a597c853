#pragma once
// The game page's handlers over GamePage: the game and team lists and their buttons, the rule
// and counting controls, the period and ranking buttons, the member grids and their buttons,
// and the team exchange. The logic is in src/game; this file shows it.

#include "game/forms/game_page.h"

namespace zk {

class TSaveDialog;
class TOpenDialog;

// Connects the page's handlers. saveDialog is the main window's SaveDlg (the team export);
// mainPage is focused by several handlers.
void ConnectGamePage(GamePage& page, TSaveDialog* saveDialog, TWinControl* mainPage);
// The page is shown: the welcome on a first visit, the games loaded and the first one shown.
void InitGameTab(GamePage& page);
// Fills the member grids from the current team.
void ShowTeam(GamePage& page);
// Puts the member grids' selections on their spare rows.
void ParkMemberSelections(GamePage& page);

// Imports the archives into the current game (each bad file reported, the next one tried) and
// reloads it.
void ImportTeamArchives(GamePage& page, const std::vector<std::string>& paths);

}  // namespace zk
