#pragma once
// Team exchange: the current team packed into an LHA archive holding one member,
// "ZerkaTeam.dat" (1490 bytes: version line "120", the team name line of 20 bytes and the
// 1463-byte team block), and such archives added to the current game as new teams.
//
// An archive is outside input. Its headers are read, and only a member named ZerkaTeam.dat
// (without regard to ASCII letter case, no folder) whose header gives exactly 1490 bytes is
// decoded (no other member is) and extracted, into a private folder under
// Core.TempFolder that is removed afterwards; nothing else of the archive is written. The file
// must be the current layout (its line breaks where they belong), its team name free of control
// bytes and every member's id or code of the characters and width its kind has, before any of
// it names a file.

#include <string>
#include <string_view>

namespace zk {

inline constexpr std::string_view kTeamExchangeName = "ZerkaTeam.dat";

// The exchange file of the current team; empty (message shown) when it has no entry.
std::string TeamExchangeBytes();
// True when bytes are an exchange file of the current layout with a storable name and sound
// member ids and codes.
bool IsSoundTeamExchange(std::string_view bytes);

// Packs the current team into a new archive at archivePath (replacing it only when packing
// succeeded). The work file lives in a private folder under TempFolder and is removed either
// way. False (message shown) when the team is missing or packing failed.
bool ExportTeamArchive(const std::string& archivePath);

// Adds the archive's team to the current game as a new first team with the lowest free number.
// False (message naming the file shown) when the file is not a sound archive, holds no sound
// exchange file, or the game is full.
bool ImportTeamArchive(const std::string& archivePath);

}  // namespace zk
