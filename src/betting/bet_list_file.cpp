/*
 * Reads, upgrades, writes and sets aside race bet-list files, and turns their lines into memo
 * text. ReadBetListFile checks the first line with BetListVersionOf. It renames an unrecognised
 * file beside itself, rewrites the two-line layout into the three-line one and writes it back,
 * then scans the bets to decide whether a damage notice is due. BetMemoLines builds stake text
 * from the same parts as the window's stake line.
 */
#include "betting/bet_list_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "card/card_tabs.h"
#include "core/data_file.h"
#include "core/record_layouts.h"
#include "core/version.h"
#include "platform/system/file_system.h"
#include "card/odds.h"
#include "platform/text/cp932.h"
#include "predict/line_file.h"

namespace zk {

long BetListVersionOf(const std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;
  if (end == 0 || end > 6) return 0;
  long value = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    value = value * 10 + (line[i] - '0');
  }
  return value;
}

namespace {

bool DigitsFirst(const std::string& line) { return !line.empty() && line[0] >= '0' && line[0] <= '9'; }

// A free name beside path that no reader of the NK folders takes for a bet list.
std::string SetAsideName(const std::string& path) {
  std::string name = path + ".unreadable";
  // Tries "path.unreadable", then "path.unreadable2", "path.unreadable3" and so on, until a name
  // that does not exist is found.
  for (int k = 2; FileExists(name); ++k) name = path + ".unreadable" + std::to_string(k);
  return name;
}

std::string FileNameOf(const std::string& path) {
  // Only '/' is taken as a separator; a path without one is returned whole.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string RaceBetListPath() { return BetListFile(); }

std::string BetListPathOfRace(const std::string& raceKey) {
  // Any key that is not exactly 16 bytes names no file.
  if (raceKey.size() != 16) return {};
  return UserRaceFile("NK", std::string(Read(raceKey, layout::RaceKey.date)),
                      std::string(Read(raceKey, layout::RaceKey.course)),
                      std::string(Read(raceKey, layout::RaceKey.raceNumber)));
}

BetListRead ReadBetListFile(const std::string& path) {
  BetListRead read;
  // Starting from the version line alone means an empty path or a missing file both read as a race
  // with no bets.
  read.lines = {kBetListVersionLine};
  if (path.empty()) return read;
  std::optional<std::vector<std::string>> file = ReadLineFile(path);
  if (!file) return read;
  std::vector<std::string>& lines = *file;
  const long version = lines.empty() ? 0 : BetListVersionOf(lines[0]);
  // An empty file also lands here, since its version is taken as 0.
  if (version == 0) {
    // Not a bet list this program can read: keep it under another name.
    const std::string aside = SetAsideName(path);
    std::error_code ec;
    std::filesystem::rename(ToFsPath(path), ToFsPath(aside), ec);
    // A failed rename throws, so no notice or set-aside path is reported.
    if (ec) throw FileError(ec.value(), "cannot rename " + path);
    read.setAsidePath = aside;
    read.notice = {J("買い目ファイルの形式を読み取れませんでした。"), FileNameOf(path),
                   J("このレースの買い目は空で始め、元のファイルは"), FileNameOf(aside) + J(" として残しました。")};
    return read;
  }
  read.exists = true;
  if (version < BetListVersion) {
    std::vector<std::string> upgraded{kBetListVersionLine};
    for (std::size_t k = 1; 2 * k < lines.size(); ++k) {
      upgraded.push_back(lines[2 * k - 1]);
      upgraded.push_back(lines[2 * k]);
      upgraded.emplace_back();
    }
    // The upgraded file is written before the damage scan, so a later save starts from the new
    // layout.
    WriteBetListFile(path, upgraded);
    read.upgraded = true;
    lines = std::move(upgraded);
  }
  // Bets that cannot be read stay as they are; the user hears of them once.
  bool damaged = (lines.size() - 1) % 3 != 0;  // a bet cut short at the end
  for (std::size_t i = 1; i + 2 < lines.size() && !damaged; i += 3) {
    // A bet is bad when its code cannot be read, or its stake does not start with a digit or has a
    // leading number of 0.
    damaged = !ReadBetCode(lines[i]).readable || !DigitsFirst(lines[i + 1]) || LeadingNumber(lines[i + 1]) == 0;
  }
  if (damaged) {
    read.notice = {J("買い目ファイルに読み取れない買い目があります。"), FileNameOf(path),
                   J("その行は、そのまま残しています。")};
  }
  // Damaged lines are returned unchanged so that the next save writes them back as they were.
  read.lines = std::move(lines);
  return read;
}

void WriteBetListFile(const std::string& path, const std::vector<std::string>& lines) { WriteLineFile(path, lines); }

std::vector<std::string> SetAsideKeptBetLines(const std::string& path, const std::vector<std::string>& kept) {
  // With no kept lines, nothing is written and the notice is empty.
  if (kept.empty()) return {};
  std::vector<std::string> lines{kBetListVersionLine};
  lines.insert(lines.end(), kept.begin(), kept.end());
  const std::string aside = SetAsideName(path);
  WriteBetListFile(aside, lines);
  return {J("買い目ファイルの読み取れない行を、"), FileNameOf(aside) + J(" として残しました。")};
}

const std::string& BetStatusWord(const std::string& status) {
  // A static empty string lets unknown marks return a reference, like the other cases.
  static const std::string none;
  if (status == J("◎") || status == J("○")) return J("【投票済み】");
  if (status == J("×")) return J("【無効投票】");
  if (status == J("締")) return J("【締切無効】");
  return none;
}

std::vector<std::string> BetMemoLines(const std::vector<std::string>& lines, int context,
                                      const BetRunnerNames& names) {
  std::vector<std::string> memo;
  // Only the result-memo context indents each line by one blank.
  const std::string lead = context == kBetTextResultMemo ? " " : "";
  for (std::size_t i = 1; i + 2 < lines.size(); i += 3) {
    const std::string& code = lines[i];
    const std::string& stake = lines[i + 1];
    const std::string& status = lines[i + 2];
    std::vector<std::string> pieces = SplitBetText(FormatBetLine(code, context, names));
    // The stake and status follow the last piece only, so a bet split over several pieces ends
    // with its stake.
    pieces.back() += J(" ←") + StakePrefix(code) + StakeText(LeadingNumber(stake)) + BetStatusWord(status);
    for (const std::string& piece : pieces) memo.push_back(lead + piece);
  }
  return memo;
}

}  // namespace zk
