#pragma once
// The members of the current team in the current game's team file: reading the cells, adding
// a member to the first empty cell, swapping neighbours and closing the gap of a removed one.
// The team's entry is found afresh by its number before every change; when it is missing the
// user is told and nothing is written, so a change never lands in another team.

#include <string>
#include <string_view>
#include <vector>

#include "game/game_files.h"

namespace zk {

// The current team's 1463-byte block; empty (message shown when showMissing) without one.
std::string CurrentTeamBlock(bool showMissing = true);
// The cells of a kind in a team block (or a team entry read from offset 5 on).
std::vector<std::string> BlockCells(std::string_view block, TeamMemberKind kind);

// True when a game and a team exist; otherwise the five-line message and false.
bool RequireGameAndTeam();

enum class MemberChange { kDone, kFull, kNothing, kNotFound };

// Writes a member into the first empty cell of its kind: the name fitted to its width
// (CellName), then the code (horses: the 10-character id and the 2-byte sex; sires: the first 8
// characters of the breeding number). kFull shows the kind's full-team message.
MemberChange AddMember(TeamMemberKind kind, std::string_view name, std::string_view code, std::string_view sex = {});
// The kind's full-team message.
void ShowTeamFull(TeamMemberKind kind);
// Swaps the members of rows row and row + delta (1-based); both must hold members.
MemberChange MoveMember(TeamMemberKind kind, int row, int delta);
// Removes the member of row: later cells move up one, the last cell becomes empty.
MemberChange RemoveMember(TeamMemberKind kind, int row);

// The full 10-character breeding numbers of the stallions whose number begins with the 8
// characters a sire cell keeps and whose 36-byte name is the cell's name (every stallion file
// searched): one number when the sire is known, none or several otherwise.
std::vector<std::string> SireBreedingNumbers(std::string_view name36, std::string_view number8);

}  // namespace zk
