/*
 * Keeps the in-memory Game state and the game files in step: it loads the game list and the
 * current game, selects a team and locates its team-file entry, and creates, renames, deletes and
 * reorders games and teams. The game and team lists in Game change only after the files are
 * written, so a failed write leaves them matching the disk. LoadGame reads the game at
 * CurrentGameIndex, so the game list must be loaded first; it resets the team selection to index
 * 0. Header edits go through SaveGameHeader, which writes the whole header from Game's fields.
 */
#include "game/game_session.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/dialogs.h"
#include "core/text_helpers.h"
#include "game/game_files.h"
#include "game/game_state.h"
#include "platform/system/file_system.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

GameHeader HeaderOfGame() {
  return {Game.GameRule,         Game.GameCountsHorses, Game.GameCountsJockeys, Game.GameCountsTrainers,
          Game.GamePeriodStart, Game.GamePeriodEnd};
}

void TakeHeader(const GameHeader& h) {
  Game.GameRule = h.rule;
  Game.GameCountsHorses = h.horses;
  Game.GameCountsJockeys = h.jockeys;
  Game.GameCountsTrainers = h.trainers;
  Game.GamePeriodStart = h.periodStart;
  Game.GamePeriodEnd = h.periodEnd;
}

// Pairs names with numbers and stops at the shorter vector.
std::vector<ListEntry> Entries(const std::vector<std::string>& names, const std::vector<std::string>& numbers) {
  std::vector<ListEntry> entries;
  for (std::size_t k = 0; k < names.size() && k < numbers.size(); ++k) entries.push_back({names[k], numbers[k]});
  return entries;
}

std::string CurrentTeamNumber() {
  if (Game.CurrentTeamIndex < 0 || Game.CurrentTeamIndex >= static_cast<int>(Game.TeamNumbers.size())) return {};
  return Game.TeamNumbers[static_cast<std::size_t>(Game.CurrentTeamIndex)];
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(ToFsPath(path), ec);
}

// A game written by an older version: its team file brought to the current layout, its header
// rewritten with its own rule, flags and period under the current version.
void ConvertOlderGame(const std::string& number, GameHeader& header) {
  // A team file with content that cannot be converted is reported and the header is not rewritten,
  // so the old version stays and conversion runs again on the next load. An empty or missing team
  // file goes straight to the header rewrite, which stamps the current version.
  const std::string older = ReadTeamFile(number);
  const std::string converted = ConvertOlderTeamFile(older);
  if (converted.empty() && !older.empty()) {
    ShowLines({J("古い形式のチームファイルを変換できませんでした。"), TeamFile(number)});
    return;
  }
  if (!converted.empty() && !WriteTeamFile(number, converted)) return;
  WriteGameHeader(number, header);
}

bool MoveIn(std::vector<std::string>& names, std::vector<std::string>& numbers, int& current, int delta,
            const std::string& listPath) {
  // The list is written with the two entries swapped before the vectors are swapped, so a failed
  // write changes nothing. current then follows the moved entry: current 2 with delta -1 swaps
  // entries 2 and 1 and leaves current at 1.
  const int other = current + delta;
  if (current < 0 || other < 0 || other >= static_cast<int>(names.size())) return false;
  std::vector<ListEntry> entries = Entries(names, numbers);
  std::swap(entries[static_cast<std::size_t>(current)], entries[static_cast<std::size_t>(other)]);
  if (!WriteListFile(listPath, entries)) return false;
  std::swap(names[static_cast<std::size_t>(current)], names[static_cast<std::size_t>(other)]);
  std::swap(numbers[static_cast<std::size_t>(current)], numbers[static_cast<std::size_t>(other)]);
  current = other;
  return true;
}

}  // namespace

std::string CurrentGameNumber() {
  if (Game.GameCount < 1 || Game.CurrentGameIndex < 0 ||
      Game.CurrentGameIndex >= static_cast<int>(Game.GameNumbers.size()))
    return {};
  return Game.GameNumbers[static_cast<std::size_t>(Game.CurrentGameIndex)];
}

void LoadGameList() {
  if (FileExists(GameListFile())) {
    const std::vector<ListEntry> entries = ReadListFile(GameListFile());
    Game.GameNames.clear();
    Game.GameNumbers.clear();
    for (const ListEntry& e : entries) {
      Game.GameNames.push_back(e.name);
      Game.GameNumbers.push_back(e.number);
    }
    Game.GameCount = static_cast<int>(entries.size());
  } else {
    Game.GameNames.clear();
    Game.GameNumbers.clear();
    Game.GameCount = 0;
  }
  // The selection always returns to the first game, so callers that must keep it restore the index
  // afterwards.
  Game.CurrentGameIndex = 0;
}

void LoadGame() {
  Game.TeamCount = 0;
  Game.TeamNames.clear();
  Game.TeamNumbers.clear();
  const std::string number = CurrentGameNumber();
  if (!number.empty()) {
    for (const ListEntry& e : ReadListFile(TeamListFile(number))) {
      Game.TeamNames.push_back(e.name);
      Game.TeamNumbers.push_back(e.number);
    }
    Game.TeamCount = static_cast<int>(Game.TeamNames.size());
    int version = 0;
    // The in-memory header is passed as kept, so rule "3" keeps the previous game's flags. When
    // the game file is missing, every header field stays as it was.
    if (std::optional<GameHeader> h = ReadGameHeader(number, HeaderOfGame(), &version)) {
      if (version < kGameFileVersion) ConvertOlderGame(number, *h);
      TakeHeader(*h);
    }
  }
  Game.CurrentTeamIndex = 0;
  // A missing entry stores offset 0 here without a message, unlike SelectTeam.
  const std::int64_t offset = FindTeamBlock();
  Game.TeamBlockOffset = offset < 0 ? 0 : offset;
}

std::int64_t FindTeamBlock() {
  const std::string game = CurrentGameNumber();
  const std::string team = CurrentTeamNumber();
  // Returns 0, not -1, when there is no game or team, so only a listed team absent from the team
  // file yields -1.
  if (game.empty() || Game.TeamCount < 1 || team.empty()) return 0;
  return FindTeamEntry(ReadTeamFile(game), team);
}

bool SelectTeam(int j) {
  Game.CurrentTeamIndex = j;
  const std::int64_t offset = FindTeamBlock();
  Game.TeamBlockOffset = offset < 0 ? 0 : offset;
  if (offset < 0) ShowTeamNotFound();
  return offset >= 0;
}

void SaveGameHeader() {
  const std::string number = CurrentGameNumber();
  if (number.empty()) return;
  GameHeader h = HeaderOfGame();
  WriteGameHeader(number, h);
  // Copies back the horses flag WriteGameHeader may have switched on, keeping Game matched to what
  // was written.
  Game.GameCountsHorses = h.horses;
}

GameChange CreateGame(std::string_view name) {
  const std::string trimmed = TrimName(name);
  if (trimmed.empty() || !IsStorableName(trimmed)) return GameChange::kBadName;
  const std::string number = FreeGameNumber();
  if (number.empty()) {
    ShowLines({J("これ以上ゲームファイルを作成できません。"), J("不要なゲームファイルを削除してください。")});
    return GameChange::kNoFreeNumber;
  }
  // A name containing this word forces rule "3"; otherwise the rule and flags of the last shown
  // game carry over.
  if (FindChars(trimmed, J("お気に入り")) != std::string::npos) Game.GameRule = "3";
  Game.GamePeriodStart = "00000000";
  Game.GamePeriodEnd = "00000000";
  GameHeader h = HeaderOfGame();
  if (!WriteGameHeader(number, h, /*created=*/true)) return GameChange::kNotWritten;
  Game.GameCountsHorses = h.horses;
  // The new team file is only the 5-byte version line, with no entries.
  if (!WriteTeamFile(number, std::to_string(kGameFileVersion) + "\r\n")) return GameChange::kNotWritten;
  std::vector<ListEntry> entries = Entries(Game.GameNames, Game.GameNumbers);
  entries.insert(entries.begin(), {std::string(LeftBytes(trimmed, 20)), number});
  if (!WriteListFile(GameListFile(), entries)) return GameChange::kNotWritten;
  LoadGameList();
  LoadGame();
  return GameChange::kDone;
}

GameChange AddTeamWithBlock(std::string_view name, std::string_view block) {
  const std::string game = CurrentGameNumber();
  const std::string trimmed = TrimName(name);
  if (game.empty() || trimmed.empty() || !IsStorableName(trimmed) || block.size() != kTeamBlockSize)
    return GameChange::kBadName;
  std::string teamFile = ReadTeamFile(game);
  const std::string number = FreeTeamNumber(teamFile, Game.TeamCount);
  if (number.empty()) {
    ShowLines({J("これ以上チームを作成できません。"), J("不要なチームを削除してください。")});
    return GameChange::kNoFreeNumber;
  }
  // The team file keeps exactly one entry per listed team.
  teamFile.resize(kTeamFileHeader + kTeamEntrySize * static_cast<std::size_t>(Game.TeamCount));
  teamFile.replace(0, kTeamFileHeader, std::to_string(kGameFileVersion) + "\r\n");
  // The entry goes at the end of the file while the list puts the team first; FindTeamEntry
  // searches by number, so file order does not matter. With two teams, the new entry starts at
  // 5+2×1468=2941.
  teamFile += number + "\r\n" + std::string(block);
  std::vector<ListEntry> entries = Entries(Game.TeamNames, Game.TeamNumbers);
  const std::string stored(LeftBytes(trimmed, 20));
  entries.insert(entries.begin(), {stored, number});
  // CurrentTeamIndex is left unchanged although a team now sits in front of it, so callers reload.
  if (!WriteTeamFile(game, teamFile) || !WriteListFile(TeamListFile(game), entries)) return GameChange::kNotWritten;
  Game.TeamNames.insert(Game.TeamNames.begin(), stored);
  Game.TeamNumbers.insert(Game.TeamNumbers.begin(), number);
  Game.TeamCount += 1;
  return GameChange::kDone;
}

GameChange AddTeam(std::string_view name) {
  const GameChange change = AddTeamWithBlock(name, BlankTeamBlock());
  // LoadGame selects index 0, which is the new team.
  if (change == GameChange::kDone) LoadGame();
  return change;
}

GameChange RenameGame(std::string_view name) {
  const std::string trimmed = TrimName(name);
  if (CurrentGameNumber().empty() || trimmed.empty() || !IsStorableName(trimmed)) return GameChange::kBadName;
  std::vector<ListEntry> entries = Entries(Game.GameNames, Game.GameNumbers);
  const int kept = Game.CurrentGameIndex;
  entries[static_cast<std::size_t>(kept)].name = std::string(LeftBytes(trimmed, 20));
  if (!WriteListFile(GameListFile(), entries)) return GameChange::kNotWritten;
  LoadGameList();
  // LoadGameList reset the index to 0, so the renamed game's index is restored.
  Game.CurrentGameIndex = kept;
  return GameChange::kDone;
}

GameChange RenameTeam(std::string_view name) {
  const std::string game = CurrentGameNumber();
  const std::string trimmed = TrimName(name);
  if (game.empty() || CurrentTeamNumber().empty() || trimmed.empty() || !IsStorableName(trimmed))
    return GameChange::kBadName;
  std::vector<ListEntry> entries = Entries(Game.TeamNames, Game.TeamNumbers);
  const int kept = Game.CurrentTeamIndex;
  entries[static_cast<std::size_t>(kept)].name = std::string(LeftBytes(trimmed, 20));
  if (!WriteListFile(TeamListFile(game), entries)) return GameChange::kNotWritten;
  LoadGame();
  // Restores the renamed team after LoadGame's reset and finds its entry offset again.
  SelectTeam(kept);
  return GameChange::kDone;
}

void DeleteGame() {
  const std::string number = CurrentGameNumber();
  if (number.empty()) return;
  std::vector<ListEntry> entries = Entries(Game.GameNames, Game.GameNumbers);
  entries.erase(entries.begin() + Game.CurrentGameIndex);
  // The list is rewritten before any file is removed, so a failed write leaves the game whole.
  if (!WriteListFile(GameListFile(), entries)) return;
  RemoveFile(GameFile(number));
  RemoveFile(TeamListFile(number));
  RemoveFile(TeamFile(number));
  LoadGameList();
  LoadGame();
}

bool DeleteTeam() {
  const std::string game = CurrentGameNumber();
  const std::string team = CurrentTeamNumber();
  if (game.empty() || team.empty()) return false;
  std::string teamFile = ReadTeamFile(game);
  const std::int64_t at = FindTeamEntry(teamFile, team);
  if (at < 0) {
    ShowTeamNotFound();
    return false;
  }
  teamFile.erase(static_cast<std::size_t>(at), kTeamEntrySize);
  std::vector<ListEntry> entries = Entries(Game.TeamNames, Game.TeamNumbers);
  int kept = Game.CurrentTeamIndex;
  entries.erase(entries.begin() + kept);
  if (!WriteTeamFile(game, teamFile) || !WriteListFile(TeamListFile(game), entries)) return false;
  // Selection moves to the team now at that position, or to the last one: deleting index 2 of
  // three teams selects index 1. When no team is left, kept is -1 and LoadGame's index 0 stands.
  if (kept >= static_cast<int>(entries.size())) kept = static_cast<int>(entries.size()) - 1;
  LoadGame();
  if (kept > 0) SelectTeam(kept);
  return true;
}

bool MoveGame(int delta) {
  if (Game.GameCount < 1) return false;
  return MoveIn(Game.GameNames, Game.GameNumbers, Game.CurrentGameIndex, delta, GameListFile());
}

bool MoveTeam(int delta) {
  const std::string game = CurrentGameNumber();
  if (game.empty() || Game.TeamCount < 1) return false;
  return MoveIn(Game.TeamNames, Game.TeamNumbers, Game.CurrentTeamIndex, delta, TeamListFile(game));
}

void SetGameRule(std::string_view rule) {
  Game.GameRule = std::string(rule);
  SaveGameHeader();
}

// Only a reference to one of Game's counting fields reaches the file, since SaveGameHeader builds
// the header from Game. Any value other than "0" becomes "0".
void ToggleCountingFlag(std::string& flag) {
  flag = flag == "0" ? "1" : "0";
  SaveGameHeader();
}

void SetGamePeriod(std::string_view start, std::string_view end) {
  // Nothing is checked here; a period that is not eight digits reads back as "00000000" on the
  // next load.
  Game.GamePeriodStart = std::string(start);
  Game.GamePeriodEnd = std::string(end);
  SaveGameHeader();
}

std::string PeriodLabelText() {
  const std::string& s = Game.GamePeriodStart;
  const std::string& e = Game.GamePeriodEnd;
  // An unset or wrongly sized period shows the hint. Otherwise each YYYYMMDD value is split 4/2/2
  // into year, month and day.
  if (s == "00000000" || s.size() != 8 || e.size() != 8) return J("（右の設定ボタンで設定できます）");
  auto day = [](const std::string& d) {
    return d.substr(0, 4) + J("年") + d.substr(4, 2) + J("月") + d.substr(6, 2) + J("日");
  };
  return day(s) + J("～") + day(e);
}

}  // namespace zk
