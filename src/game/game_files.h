#pragma once
// The game's four kinds of file under Core.GameFolder (CP932, CR LF):
//   GameFileList.dat        the games in display order: 27-byte entries, name (20) and number (3)
//   GameFile{nnn}.dat       a game's header: version "120", rule, three counting flags, period
//   TeamList{nnn}.dat       a game's teams in display order, entries as in the game list
//   TeamFile{nnn}.dat       a 5-byte version line, then one 1468-byte entry per team (any order)
// Every rewrite goes through a temporary file and a rename (WriteFileAtomically), so a crash
// or a full disk leaves the old or the new file. A game is named by its three-digit number, a
// team by a three-digit number unique within its game.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

inline constexpr int kGameFileVersion = 120;
inline constexpr std::size_t kTeamFileHeader = 5;    // "120" CR LF
inline constexpr std::size_t kTeamEntrySize = 1468;  // number line and team block
inline constexpr std::size_t kTeamBlockSize = 1463;
inline constexpr std::size_t kListEntrySize = 27;
inline constexpr int kMaxGames = 1000;
inline constexpr int kMaxTeams = 1000;

// --- Paths ----------------------------------------------------------------------------------------

std::string GameListFile();
std::string GameFile(std::string_view gameNumber);
std::string TeamListFile(std::string_view gameNumber);
std::string TeamFile(std::string_view gameNumber);

// --- Names, numbers and cells ------------------------------------------------------------------

// "000".."999".
std::string ThreeDigits(int k);
// A game or team name in its 20-byte list field: cut on a character boundary, then filled with
// half-width blanks.
std::string ListName(std::string_view name);
// A member name in its cell field of width bytes: a name of odd length first gets a half-width
// blank, then full-width blanks fill it; cut on a character boundary (a lone byte left over is
// a half-width blank).
std::string CellName(std::string_view name, std::size_t width);
// True when the name holds no control byte (below 0x20 or 0x7F): such a name would break the
// line layout of the list files.
bool IsStorableName(std::string_view name);

enum class TeamMemberKind { kHorse, kSire, kJockey, kTrainer };
struct TeamMemberKindInfo {
  std::size_t firstCell;  // offset in the team entry
  std::size_t cellSize;
  int cells;
  std::size_t nameWidth;
  std::size_t codeWidth;  // horses: the id (10); the sex (2) follows it
};
const TeamMemberKindInfo& KindInfo(TeamMemberKind kind);
// The empty cell of the kind.
std::string BlankCell(TeamMemberKind kind);
// A cell counts as empty when it starts with a full-width blank.
bool IsEmptyCell(std::string_view cell);
// A blank team block (four lines of empty cells with their CR LF).
std::string BlankTeamBlock();

// --- List files ----------------------------------------------------------------------------------

struct ListEntry {
  std::string name;    // trimmed (TrimName)
  std::string number;  // three characters
};
// The entries of a game or team list; empty when the file is missing.
std::vector<ListEntry> ReadListFile(const std::string& path);
// Rewrites the list whole; deletes the file when there are no entries. False (with a message
// shown) when it cannot be written.
bool WriteListFile(const std::string& path, const std::vector<ListEntry>& entries);

// --- Game header --------------------------------------------------------------------------------

struct GameHeader {
  std::string rule = "3";
  std::string horses = "1";
  std::string jockeys = "0";
  std::string trainers = "0";
  std::string periodStart = "00000000";
  std::string periodEnd = "00000000";
};
// The header as the game file holds it: rule "1" and "3" stand, anything else reads "2"; with
// rule "3" the flags keep the values given in `kept`. The version read goes to *version
// (0 when missing). Nothing when the file is missing.
std::optional<GameHeader> ReadGameHeader(std::string_view gameNumber, const GameHeader& kept,
                                         int* version);
// Rewrites the header (seven lines; with created, the eighth line "000" of a new game). All
// three flags "0" store horses "1" (and header.horses is set so). False when not written.
bool WriteGameHeader(std::string_view gameNumber, GameHeader& header, bool created = false);

// --- Team file ----------------------------------------------------------------------------------

// The whole team file; empty when missing.
std::string ReadTeamFile(std::string_view gameNumber);
bool WriteTeamFile(std::string_view gameNumber, std::string_view bytes);
// The file offset of the entry of team `number`, or -1 when the file has none.
std::int64_t FindTeamEntry(std::string_view teamFile, std::string_view number);
// The lowest number not used by the first `teamCount` entries; empty when all 1000 are used.
std::string FreeTeamNumber(std::string_view teamFile, int teamCount);
// The lowest game number without a game file; empty when none is free.
std::string FreeGameNumber();

// Brings a team file written by an older version to the current layout: each entry is its
// number line and four lines; the horse line is widened to 27 cells with empty cells, the
// other lines to their cell counts. Empty when the file is not in that shape.
std::string ConvertOlderTeamFile(std::string_view older);

// Tells the user that the current team's entry is missing from its team file.
void ShowTeamNotFound();
// Tells the user that a game file could not be written (with the reason).
void ShowGameFileNotWritten(const std::string& path, const std::string& reason);

}  // namespace zk
