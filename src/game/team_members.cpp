/*
 * Reads and rewrites the member cells of the current team inside the current game's team file.
 * Each change reads the whole team file and finds the team's entry by its number through
 * LocateEntry. It then edits fixed-size cells placed by CellAt from KindInfo and writes the whole
 * file back. Rows are 1-based, and AddMember and RemoveMember judge a cell empty from its first
 * two bytes. SireBreedingNumbers instead searches the stallion record files for full breeding
 * numbers.
 */
#include "game/team_members.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_cache.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "platform/system/file_system.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// The current team's entry in the whole team file; -1 when missing (message shown).
std::int64_t LocateEntry(std::string& teamFile) {
  // Without a game or team this returns -1 with no message and leaves TeamBlockOffset as it was;
  // otherwise TeamBlockOffset becomes the entry's offset, or 0 when the entry is missing.
  const std::string game = CurrentGameNumber();
  if (game.empty() || Game.TeamCount < 1) return -1;
  teamFile = ReadTeamFile(game);
  const std::string& number = Game.TeamNumbers[static_cast<std::size_t>(Game.CurrentTeamIndex)];
  const std::int64_t at = FindTeamEntry(teamFile, number);
  if (at < 0) ShowTeamNotFound();
  Game.TeamBlockOffset = at < 0 ? 0 : at;
  return at;
}

std::size_t CellAt(std::int64_t entry, TeamMemberKind kind, int row) {
  const TeamMemberKindInfo& k = KindInfo(kind);
  // entry is an offset into the whole file and firstCell counts from the entry's start, so row 3
  // lies at entry + firstCell + 2 × cellSize.
  return static_cast<std::size_t>(entry) + k.firstCell + k.cellSize * static_cast<std::size_t>(row - 1);
}

}  // namespace

void ShowTeamFull(TeamMemberKind kind) {
  static const char* const first[] = {"競走馬は１チーム２７頭まで登録できます。", "種牡馬は１チーム５頭まで登録できます。",
                                      "騎手は１チーム１０人まで登録できます。", "調教師は１チーム７人まで登録できます。"};
  // Horses and sires are counted with 頭, jockeys and trainers with 人. The first line is picked by
  // the kind's value, so the array keeps the kinds' order.
  const bool horses = kind == TeamMemberKind::kHorse || kind == TeamMemberKind::kSire;
  ShowLines({J(first[static_cast<int>(kind)]),
             J(horses ? "１頭チームから外したのち追加してください。" : "１人チームから外したのち追加してください。")});
}

std::string CurrentTeamBlock(bool showMissing) {
  const std::string game = CurrentGameNumber();
  if (game.empty() || Game.TeamCount < 1) return {};
  const std::string teamFile = ReadTeamFile(game);
  const std::int64_t at =
      FindTeamEntry(teamFile, Game.TeamNumbers[static_cast<std::size_t>(Game.CurrentTeamIndex)]);
  if (at < 0) {
    if (showMissing) ShowTeamNotFound();
    return {};
  }
  // The block starts after the entry header; substr gives fewer bytes when the file ends early,
  // which TeamExchangeBytes checks.
  return teamFile.substr(static_cast<std::size_t>(at) + kTeamFileHeader, kTeamBlockSize);
}

std::vector<std::string> BlockCells(std::string_view block, TeamMemberKind kind) {
  const TeamMemberKindInfo& k = KindInfo(kind);
  std::vector<std::string> cells;
  for (int i = 0; i < k.cells; ++i) {
    // Block offsets leave out the entry header, hence firstCell - kTeamFileHeader. Cells past the
    // block's end come back as BlankCell, so the result always holds k.cells cells.
    const std::size_t at = k.firstCell - kTeamFileHeader + k.cellSize * static_cast<std::size_t>(i);
    cells.emplace_back(at + k.cellSize <= block.size() ? block.substr(at, k.cellSize) : BlankCell(kind));
  }
  return cells;
}

bool RequireGameAndTeam() {
  if (Game.GameCount < 1) {
    ShowLines({J("まだ、ゲームファイルが作成されていません。"), J("まず、画面左上の「新規ゲーム」ボタンをお押しになって"),
               J("ゲームファイルをお作りください。"), J("そのあと、このボタンを押すとお気に入りの競走馬を"),
               J("登録できます。")});
    return false;
  }
  if (Game.TeamCount < 1) {
    ShowLines({J("まだ、チームが作成されていません。"), J("まず、画面左のチーム名リスト「追加」ボタンをお押しに"),
               J("なってチームをお作りください。"), J("そのあと、このボタンを押すとお気に入りの競走馬を"),
               J("チームに登録できます。")});
    return false;
  }
  return true;
}

MemberChange AddMember(TeamMemberKind kind, std::string_view name, std::string_view code, std::string_view sex) {
  if (name.empty()) return MemberChange::kNothing;
  std::string teamFile;
  const std::int64_t entry = LocateEntry(teamFile);
  if (entry < 0) return MemberChange::kNotFound;
  const TeamMemberKindInfo& k = KindInfo(kind);
  int row = 0;
  // Stops at the first empty cell; stored members keep their rows.
  for (int r = 1; r <= k.cells && row == 0; ++r) {
    if (IsEmptyCell(std::string_view(teamFile).substr(CellAt(entry, kind, r), 2))) row = r;
  }
  if (row == 0) {
    ShowTeamFull(kind);
    return MemberChange::kFull;
  }
  std::string cell = CellName(name, k.nameWidth);
  // The code is cut or padded with spaces to codeWidth: "12345" at width 10 becomes "12345" plus
  // five spaces.
  std::string fittedCode(code.substr(0, k.codeWidth));
  fittedCode.resize(k.codeWidth, ' ');
  cell += fittedCode;
  if (kind == TeamMemberKind::kHorse) {
    std::string s(sex.substr(0, 2));
    // A sex shorter than two bytes becomes the 2-byte ？. Name, code and sex must add up to
    // cellSize, because replace writes the cell over exactly cellSize bytes.
    cell += s.size() == 2 ? s : J("？");
  }
  teamFile.replace(CellAt(entry, kind, row), k.cellSize, cell);
  return WriteTeamFile(CurrentGameNumber(), teamFile) ? MemberChange::kDone : MemberChange::kNotFound;
}

MemberChange MoveMember(TeamMemberKind kind, int row, int delta) {
  const TeamMemberKindInfo& k = KindInfo(kind);
  const int other = row + delta;
  // Both rows must lie in 1..cells: row 1 with delta -1 gives other 0 and kNothing.
  if (row < 1 || row > k.cells || other < 1 || other > k.cells) return MemberChange::kNothing;
  std::string teamFile;
  const std::int64_t entry = LocateEntry(teamFile);
  if (entry < 0) return MemberChange::kNotFound;
  const std::size_t a = CellAt(entry, kind, row);
  const std::size_t b = CellAt(entry, kind, other);
  std::string cellA = teamFile.substr(a, k.cellSize);
  std::string cellB = teamFile.substr(b, k.cellSize);
  // A member is never swapped into an empty row.
  if (IsEmptyCell(cellA) || IsEmptyCell(cellB)) return MemberChange::kNothing;
  teamFile.replace(a, k.cellSize, cellB);
  teamFile.replace(b, k.cellSize, cellA);
  return WriteTeamFile(CurrentGameNumber(), teamFile) ? MemberChange::kDone : MemberChange::kNotFound;
}

MemberChange RemoveMember(TeamMemberKind kind, int row) {
  const TeamMemberKindInfo& k = KindInfo(kind);
  if (row < 1 || row > k.cells) return MemberChange::kNothing;
  std::string teamFile;
  const std::int64_t entry = LocateEntry(teamFile);
  if (entry < 0) return MemberChange::kNotFound;
  if (IsEmptyCell(std::string_view(teamFile).substr(CellAt(entry, kind, row), 2))) return MemberChange::kNothing;
  // With 5 cells, removing row 2 copies 3 to 2, 4 to 3 and 5 to 4, then blanks 5. substr copies
  // each source before replace overwrites it.
  for (int r = row; r < k.cells; ++r) {
    teamFile.replace(CellAt(entry, kind, r), k.cellSize, teamFile.substr(CellAt(entry, kind, r + 1), k.cellSize));
  }
  teamFile.replace(CellAt(entry, kind, k.cells), k.cellSize, BlankCell(kind));
  return WriteTeamFile(CurrentGameNumber(), teamFile) ? MemberChange::kDone : MemberChange::kNotFound;
}

std::vector<std::string> SireBreedingNumbers(std::string_view name36, std::string_view number8) {
  std::vector<std::string> found;
  // A code failing IsCodeField, or a name not of the HN name width, finds nothing.
  if (!IsCodeField(number8, 8) || name36.size() != layout::HN.name.width) return found;
  std::string bytes;
  // The stallion files present: HN1 followed by the bucket's two characters.
  std::vector<std::string> files;
  std::error_code ec;
  // A folder that cannot be listed sets ec and yields no files. Results follow directory order,
  // which the standard leaves unspecified.
  for (const auto& e : std::filesystem::directory_iterator(ToFsPath(Core.DataFolder + "/HN").path(), ec)) {
    const std::string name = e.path().filename().string();
    // The two characters after HN1 are appended to number8 for BreedingHorseRecordFile; an empty
    // path is skipped.
    if (name.size() == 9 && name.starts_with("HN1") && name.ends_with(".dat")) {
      const std::string path = BreedingHorseRecordFile(1, std::string(number8) + name.substr(3, 2));
      if (!path.empty()) files.push_back(path);
    }
  }
  for (const std::string& path : files) {
    if (!ReadWholeFile(path, bytes)) continue;
    for (std::size_t at = 0; at + kBreedingHorseRecordLength <= bytes.size(); at += kBreedingHorseRecordLength) {
      const std::string_view r = std::string_view(bytes).substr(at, kBreedingHorseRecordLength);
      // A match needs the first 8 characters of the breeding number and the full 36-byte name.
      if (IsDeletedRecord(r)) continue;
      const std::string_view no = Read(r, layout::HN.breedingNo);
      if (no.substr(0, 8) == number8 && Read(r, layout::HN.name) == name36) found.emplace_back(no);
    }
  }
  return found;
}

}  // namespace zk
