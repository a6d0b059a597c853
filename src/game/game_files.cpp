/*
 * Reads and writes the game's files as whole byte strings. List files are pairs of CR LF lines,
 * the game header is seven lines, and the team file is a version line followed by fixed-size
 * entries found by stride. Names are fitted into fixed byte fields through Fit, and member cells
 * are built from KindInfo's widths, so a blank team block always comes to kTeamBlockSize bytes.
 * Writes go through Rewrite, which reports a failure itself, so callers only check the returned
 * bool.
 */
#include "game/game_files.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The buffer starts as width half-width blanks and Write works inside that span, so the result is
// exactly width bytes whatever the text's length.
std::string Fit(std::string_view text, std::size_t width, std::string_view pad) {
  std::string out(width, ' ');
  Write(std::span<char>(out), Field{0, width, "text"}, text, pad);
  return out;
}

// The file's lines without their CR LF (a last line without one counts too).
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // Splitting on LF and then dropping one CR also accepts bare LF lines. The loop stops at the end
  // of the bytes, so a final CR LF adds no empty line: "a\r\nb\r\n" gives two lines.
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    at = end + 1;
  }
  return lines;
}

bool Rewrite(const std::string& path, std::string_view bytes) {
  std::string error;
  if (WriteFileAtomically(path, bytes, &error)) return true;
  ShowGameFileNotWritten(path, error);
  return false;
}

// Errors go into ec and are dropped, so a missing file or a failed removal passes silently.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(ToFsPath(path), ec);
}

std::string Folder() { return Core.GameFolder; }

}  // namespace

std::string GameListFile() { return Folder() + "/GameFileList.dat"; }
std::string GameFile(std::string_view n) { return Folder() + "/GameFile" + std::string(n) + ".dat"; }
std::string TeamListFile(std::string_view n) { return Folder() + "/TeamList" + std::string(n) + ".dat"; }
std::string TeamFile(std::string_view n) { return Folder() + "/TeamFile" + std::string(n) + ".dat"; }

// Keeps the last three characters of the zero-prefixed number: 7 gives "007", and 42 gives "0042"
// and then "042".
std::string ThreeDigits(int k) {
  std::string s = "00" + std::to_string(k);
  return s.substr(s.size() - 3);
}

std::string ListName(std::string_view name) { return Fit(name, 20, " "); }

std::string CellName(std::string_view name, std::size_t width) {
  std::string text(name);
  // The full-width pad is two bytes per character, so an odd length is evened first: a 5-byte name
  // becomes 6 bytes before the pad.
  if (text.size() % 2 == 1) text += ' ';
  return Fit(text, width, J("　"));
}

bool IsStorableName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

const TeamMemberKindInfo& KindInfo(TeamMemberKind kind) {
  // Indexed by the enum's order, so the rows must stay in that order. cells times cellSize gives
  // each line's bytes: 810, 220, 250 and 175. With four CR LF these make the 1463 bytes of
  // kTeamBlockSize.
  static const TeamMemberKindInfo kinds[] = {
      {layout::TeamEntry.horses.offset, 30, 27, 18, 10},
      {layout::TeamEntry.sires.offset, 44, 5, 36, 8},
      {layout::TeamEntry.jockeys.offset, 25, 10, 20, 5},
      {layout::TeamEntry.trainers.offset, 25, 7, 20, 5},
  };
  return kinds[static_cast<int>(kind)];
}

// Each blank cell is nameWidth bytes of full-width blanks, then codeWidth half-width blanks, so it
// matches cellSize. A horse cell is 18+10 bytes plus a full-width blank for the sex, 30 in all; a
// sire cell is 36+8=44; jockey and trainer cells are 20+5=25.
std::string BlankCell(TeamMemberKind kind) {
  const std::string fw = J("　");
  std::string cell;
  switch (kind) {
    case TeamMemberKind::kHorse:
      for (int i = 0; i < 9; ++i) cell += fw;
      cell += std::string(10, ' ') + fw;
      break;
    case TeamMemberKind::kSire:
      for (int i = 0; i < 18; ++i) cell += fw;
      cell += std::string(8, ' ');
      break;
    case TeamMemberKind::kJockey:
    case TeamMemberKind::kTrainer:
      for (int i = 0; i < 10; ++i) cell += fw;
      cell += std::string(5, ' ');
      break;
  }
  return cell;
}

bool IsEmptyCell(std::string_view cell) { return cell.substr(0, 2) == J("　"); }

std::string BlankTeamBlock() {
  std::string block;
  for (TeamMemberKind kind : {TeamMemberKind::kHorse, TeamMemberKind::kSire, TeamMemberKind::kJockey, TeamMemberKind::kTrainer}) {
    for (int i = 0; i < KindInfo(kind).cells; ++i) block += BlankCell(kind);
    block += kCrLf;
  }
  return block;
}

std::vector<ListEntry> ReadListFile(const std::string& path) {
  const WholeFile file = ReadWholeFile(path);
  std::vector<ListEntry> entries;
  if (file.missing) return entries;
  const std::vector<std::string> lines = Lines(file.bytes);
  // Lines pair as name and number, and a last unpaired line is ignored. The name is cut to 20
  // bytes before trimming.
  for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
    entries.push_back({TrimName(LeftBytes(lines[k], 20)), lines[k + 1].substr(0, 3)});
  }
  return entries;
}

bool WriteListFile(const std::string& path, const std::vector<ListEntry>& entries) {
  // An empty list removes the file and still counts as success, because RemoveFile drops its
  // error.
  if (entries.empty()) {
    RemoveFile(path);
    return true;
  }
  std::string bytes;
  bytes.reserve(entries.size() * kListEntrySize);
  for (const ListEntry& e : entries) {
    bytes += ListName(e.name);
    bytes += kCrLf;
    bytes += Fit(e.number, 3, " ");
    bytes += kCrLf;
  }
  return Rewrite(path, bytes);
}

std::optional<GameHeader> ReadGameHeader(std::string_view gameNumber, const GameHeader& kept, int* version) {
  const WholeFile file = ReadWholeFile(GameFile(gameNumber));
  if (version) *version = 0;
  if (file.missing) return std::nullopt;
  const std::vector<std::string> lines = Lines(file.bytes);
  // Lines past the end read as empty, so a short file yields rule "2", flags "0" and the zero
  // period instead of failing.
  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  if (version) *version = ParseInt(line(0)).value_or(0);
  GameHeader h = kept;
  const std::string rule = line(1);
  h.rule = rule == "1" || rule == "3" ? rule : "2";
  // With rule "3" the flags in kept survive; LoadGame passes the in-memory header, so the flags of
  // the last shown game carry over.
  if (h.rule != "3") {
    h.horses = line(2) == "1" ? "1" : "0";
    h.jockeys = line(3) == "1" ? "1" : "0";
    h.trainers = line(4) == "1" ? "1" : "0";
  }
  auto date = [](const std::string& s) { return IsDigitField(s, 8) ? s : std::string("00000000"); };
  h.periodStart = date(line(5));
  h.periodEnd = date(line(6));
  return h;
}

bool WriteGameHeader(std::string_view gameNumber, GameHeader& h, bool created) {
  // Keeps at least one counting flag on. The change is made in the caller's header so the caller
  // can copy horses back.
  if (h.horses == "0" && h.jockeys == "0" && h.trainers == "0") h.horses = "1";
  std::string bytes;
  for (const std::string& line : {std::to_string(kGameFileVersion), h.rule, h.horses, h.jockeys, h.trainers,
                                  h.periodStart, h.periodEnd}) {
    bytes += line;
    bytes += kCrLf;
  }
  if (created) bytes += std::string("000") + std::string(kCrLf);
  return Rewrite(GameFile(gameNumber), bytes);
}

std::string ReadTeamFile(std::string_view gameNumber) {
  WholeFile file = ReadWholeFile(TeamFile(gameNumber));
  return std::move(file.bytes);
}

bool WriteTeamFile(std::string_view gameNumber, std::string_view bytes) {
  return Rewrite(TeamFile(gameNumber), bytes);
}

std::int64_t FindTeamEntry(std::string_view teamFile, std::string_view number) {
  if (number.size() != 3) return -1;
  // Entries are scanned at 1468-byte strides after the 5-byte header, and only each entry's first
  // three bytes are compared: the second entry starts at 5+1468=1473. A trailing partial entry is
  // not examined.
  for (std::size_t at = kTeamFileHeader; at + kTeamEntrySize <= teamFile.size(); at += kTeamEntrySize) {
    if (teamFile.substr(at, 3) == number) return static_cast<std::int64_t>(at);
  }
  return -1;
}

std::string FreeTeamNumber(std::string_view teamFile, int teamCount) {
  std::vector<bool> used(kMaxTeams, false);
  std::size_t at = kTeamFileHeader;
  // Only the first teamCount entries count, matching AddTeamWithBlock, which cuts the file to that
  // many entries. Teams 000, 001 and 003 give "002".
  for (int j = 0; j < teamCount && at + 3 <= teamFile.size(); ++j, at += kTeamEntrySize) {
    const auto n = ParseInt(teamFile.substr(at, 3));
    if (n && *n >= 0 && *n < kMaxTeams) used[*n] = true;
  }
  for (int k = 0; k < kMaxTeams; ++k) {
    if (!used[k]) return ThreeDigits(k);
  }
  return {};
}

std::string FreeGameNumber() {
  // A number is free when its game file is absent, whatever the game list holds.
  for (int k = 0; k < kMaxGames; ++k) {
    if (!FileExists(GameFile(ThreeDigits(k)))) return ThreeDigits(k);
  }
  return {};
}

std::string ConvertOlderTeamFile(std::string_view older) {
  const std::vector<std::string> lines = Lines(older);
  // After the version line, the rest must be whole groups of five lines: a number and one line per
  // kind. Seven lines fail because 6 is not a multiple of 5.
  if (lines.empty() || (lines.size() - 1) % 5 != 0) return {};
  std::string out = std::to_string(kGameFileVersion) + std::string(kCrLf);
  const TeamMemberKind kinds[] = {TeamMemberKind::kHorse, TeamMemberKind::kSire, TeamMemberKind::kJockey, TeamMemberKind::kTrainer};
  for (std::size_t i = 1; i < lines.size(); i += 5) {
    if (!IsDigitField(lines[i], 3)) return {};
    out += lines[i];
    out += kCrLf;
    for (int k = 0; k < 4; ++k) {
      const TeamMemberKindInfo& info = KindInfo(kinds[k]);
      const std::size_t width = info.cellSize * static_cast<std::size_t>(info.cells);
      std::string line = lines[i + 1 + k];
      // A member line must be whole cells and no wider than its kind. A 10-cell horse line of 300
      // bytes then gets 17 blank cells to reach 810.
      if (line.size() > width || line.size() % info.cellSize != 0) return {};
      while (line.size() < width) line += BlankCell(kinds[k]);
      out += line;
      out += kCrLf;
    }
  }
  return out;
}

void ShowTeamNotFound() {
  ShowLines({J("このチームのデータが、チームファイルに見つかりません。"), J("ファイルは変更していません。")});
}

void ShowGameFileNotWritten(const std::string& path, const std::string& reason) {
  ShowLines({J("ゲームのファイルを書き込めませんでした。"), path, reason});
}

}  // namespace zk
