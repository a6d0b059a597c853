#pragma once
// The games and teams of the game page over Game (game/game_state.h): loading the lists and the
// current game, creating, renaming, deleting and moving games and teams, and the rule, flags
// and period of the current game. Each change is written to the files at once (game_files.h).
// Names arrive already asked for; messages go through the shared message boxes.

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// Fills GameNames, GameNumbers and GameCount from the game list; the first game becomes current.
void LoadGameList();
// Loads the current game's teams and header (an older game is converted first); the first
// team becomes current and is located (TeamBlockOffset). Without a game: no teams.
void LoadGame();
// The file offset of the current team's entry: 0 without a game or team, -1 when the team
// file has no entry of the current team's number.
std::int64_t FindTeamBlock();
// Makes team j of the list current and locates it; false (message shown) when its entry is
// missing (TeamBlockOffset is then 0 and nothing of the team is shown or written).
bool SelectTeam(int j);
// The current game's number ("" without a game).
std::string CurrentGameNumber();

// Rewrites the current game's header from Game (nothing without a game). All three counting
// flags "0" store (and set) horses "1".
void SaveGameHeader();

enum class GameChange { kDone, kNoFreeNumber, kNotWritten, kBadName };

// A new game named name (trimmed, not empty) at the front of the list; it becomes current. A
// name containing "お気に入り" makes a favourites list; any other inherits the rule and flags in
// Game. The period starts unset.
GameChange CreateGame(std::string_view name);
// A new team at the front of the current game's list with the lowest free number; it becomes
// current. Shows the full-game message for kNoFreeNumber.
GameChange AddTeam(std::string_view name);
// The same with the team block given (1463 bytes); Game's team lists get the team at their front
// and nothing is reloaded.
GameChange AddTeamWithBlock(std::string_view name, std::string_view block);
// Renames the current game (team); the name must not be empty.
GameChange RenameGame(std::string_view name);
GameChange RenameTeam(std::string_view name);
// Deletes the current game with its three files; the first game becomes current.
void DeleteGame();
// Deletes the current team's entry and list line; the team at the same position (the one
// before it when it was last) becomes current. False when the entry is missing (nothing is
// changed).
bool DeleteTeam();
// Swaps the current game (team) with its neighbour above (delta -1) or below (+1); false at the
// edge.
bool MoveGame(int delta);
bool MoveTeam(int delta);

// Rule "1", "2" or "3"; counting flags toggled ("0" becomes "1", anything else "0"); the period.
void SetGameRule(std::string_view rule);
void ToggleCountingFlag(std::string& flag);
void SetGamePeriod(std::string_view start, std::string_view end);

// The period label: "（右の設定ボタンで設定できます）" without a period, else
// 2002年05月05日～2002年06月30日.
std::string PeriodLabelText();

}  // namespace zk
