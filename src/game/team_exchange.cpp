/*
 * Builds and checks the team exchange file and moves it into and out of LHA archives. Export reads
 * the current team's block, frames it with the version and name lines, writes it into a private
 * work folder and packs that one file. Import lists the archive's headers first and accepts only
 * exactly one member of the exchange name and size. It extracts that member alone under a byte
 * limit and checks layout, name and member codes with IsSoundTeamExchange before AddTeamWithBlock
 * writes anything into the game.
 */
#include "game/team_exchange.h"

#include <vector>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "game/game_files.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "game/team_members.h"
#include "platform/archive/lha.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// Offsets of each CR LF pair in the 1490-byte file: one after the 3-byte version, one after the
// 20-byte name, then four inside the team block, the last ending the file (1488 + 2 = 1490).
constexpr std::size_t kLineBreaks[] = {3, 25, 837, 1059, 1311, 1488};

// Folds only ASCII A to Z, so CP932 bytes compare unchanged; "zerkateam.DAT" matches
// kTeamExchangeName.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Cuts after the last slash or backslash; a path without either comes back whole.
std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowNotArchive(const std::string& path) {
  ShowLines({J("ファイル「") + FileNameOf(path) + J("」は、圧縮ファイルではないようです。"),
             J("もしくは、ファイルが壊れている可能性があります。")});
}

void ShowNotTeamArchive(const std::string& path) {
  ShowLines({J("ファイル「") + FileNameOf(path) + J("」は、「翠駆から抽出したチームデータ」圧縮ファイル"),
             J("ではないようです。もしくは、ファイルが壊れている可能性があります。")});
}

// Also true for an empty view.
bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Every filled cell's id or code has the characters and width of its kind.
bool SoundCells(std::string_view block) {
  for (const std::string& cell : BlockCells(block, TeamMemberKind::kHorse)) {
    if (IsEmptyCell(cell)) continue;
    // Bytes 18 to 27, after the 18-byte name: ten digits, or four digits followed only by blanks.
    const std::string_view id = std::string_view(cell).substr(18, 10);
    if (!IsDigitField(id, 10) && !(IsDigitField(id.substr(0, 4), 4) && IsBlank(id.substr(4)))) return false;
  }
  for (const std::string& cell : BlockCells(block, TeamMemberKind::kSire)) {
    if (!IsEmptyCell(cell) && !IsCodeField(std::string_view(cell).substr(36, 8), 8)) return false;
  }
  for (TeamMemberKind kind : {TeamMemberKind::kJockey, TeamMemberKind::kTrainer}) {
    for (const std::string& cell : BlockCells(block, kind)) {
      if (!IsEmptyCell(cell) && !IsCodeField(std::string_view(cell).substr(20, 5), 5)) return false;
    }
  }
  return true;
}

}  // namespace

std::string TeamExchangeBytes() {
  const std::string block = CurrentTeamBlock();
  if (block.size() != kTeamBlockSize) return {};
  // The size check above rejects a block cut short by a truncated team file; the three parts are
  // joined by CR LF.
  return std::to_string(kGameFileVersion) + "\r\n" + ListName(Game.TeamNames[static_cast<std::size_t>(Game.CurrentTeamIndex)]) +
         "\r\n" + block;
}

bool IsSoundTeamExchange(std::string_view bytes) {
  if (bytes.size() != layout::TeamExchange.kLength) return false;
  if (Read(bytes, layout::TeamExchange.version) != std::to_string(kGameFileVersion)) return false;
  for (std::size_t at : kLineBreaks) {
    if (bytes.substr(at, 2) != "\r\n") return false;
  }
  // A CR or LF is allowed only at the listed pairs, so the name and the cells hold no line breaks;
  // a CR at byte 10 fails.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lineBreak = bytes[i] == '\r' || bytes[i] == '\n';
    bool expected = false;
    for (std::size_t at : kLineBreaks) expected = expected || i == at || i == at + 1;
    if (lineBreak != expected) return false;
  }
  const std::string_view name = Read(bytes, layout::TeamExchange.teamName);
  if (!IsStorableName(name)) return false;
  return SoundCells(Read(bytes, layout::TeamExchange.teamBlock));
}

bool ExportTeamArchive(const std::string& archivePath) {
  const std::string bytes = TeamExchangeBytes();
  if (bytes.empty()) return false;
  PrivateFolder work(Core.TempFolder, "team-out");
  const std::string file = work.program() + "/" + std::string(kTeamExchangeName);
  std::string error;
  if (!work.ok() || !WriteFileAtomically(file, bytes, &error)) {
    ShowLines({J("チームデータの作業ファイルを書き込めませんでした。"), error});
    return false;
  }
  const LhaResult packed = LhaPack(archivePath, {file});
  if (!packed) {
    ShowLines({J("圧縮ファイルを作成できませんでした。"), archivePath, packed.message});
    return false;
  }
  return true;
}

bool ImportTeamArchive(const std::string& archivePath) {
  // The headers alone tell whether this is an archive and what it holds; only the exchange file
  // is ever decoded, so a small archive with a member of gigabytes costs nothing to refuse.
  std::vector<LhaEntry> entries;
  if (!LhaList(archivePath, entries)) {
    ShowNotArchive(archivePath);
    return false;
  }
  int matches = 0;
  bool rightSize = false;
  for (const LhaEntry& e : entries) {
    // A member of that name in a folder counts too: only one of that name may be there at all.
    if (!SameName(FileNameOf(e.name), kTeamExchangeName)) continue;
    ++matches;
    // A matching name under a folder still counts as a match, and the length test then refuses it,
    // because only a bare name has kTeamExchangeName's length.
    rightSize = e.name.size() == kTeamExchangeName.size() && !e.isFolder && !e.isLink &&
                e.size == layout::TeamExchange.kLength;
  }
  // Two matching members, or one with the wrong size or a folder or link flag, refuse the archive.
  if (matches != 1 || !rightSize) {
    ShowNotTeamArchive(archivePath);
    return false;
  }
  std::string bytes;
  {
    // The inner scope ends work before the bytes are checked, so the private folder is gone
    // whether or not the team is added.
    PrivateFolder work(Core.TempFolder, "team-in");
    LhaExtractOptions options;
    options.keepFolders = false;
    options.only = {std::string(kTeamExchangeName)};
    options.mostBytes = {layout::TeamExchange.kLength};
    if (!work.ok() || !LhaExtract(archivePath, work.program(), options)) {
      ShowNotTeamArchive(archivePath);
      return false;
    }
    // The limit is one byte past the exchange length, and any length other than exactly kLength
    // fails IsSoundTeamExchange.
    const WholeFile file = ReadWholeFile(work.program() + "/" + std::string(kTeamExchangeName),
                                         layout::TeamExchange.kLength + 1);
    bytes = file.bytes;
  }
  PumpWait();
  if (!IsSoundTeamExchange(bytes)) {
    ShowNotTeamArchive(archivePath);
    return false;
  }
  // Any result but kDone, for example a full game, gives false.
  return AddTeamWithBlock(Read(bytes, layout::TeamExchange.teamName), Read(bytes, layout::TeamExchange.teamBlock)) ==
         GameChange::kDone;
}

}  // namespace zk
