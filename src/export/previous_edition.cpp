/*
 * Takes the previous edition's user files from the two-digit year folders of its Yosou folder into
 * this edition's files. ConvertPreviousEdition asks first, then finds the old folder and hands it
 * to ConvertYosouFolder. That function makes four passes, and each pass feeds every regular file
 * of every year folder to one converter. Each converter reads date, course and race from the old
 * file name (ParseOldName) and reads the file under a size limit (ReadOld). It then creates its
 * target only if absent (WriteNew), or adds marks into an existing index cache. Files whose names
 * do not match are skipped without being counted.
 */
#include "export/previous_edition.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "card/card_tabs.h"
#include "card/user_marks.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/text_helpers.h"
#include "core/version.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "predict/index_cache.h"
#include "predict/line_file.h"
#include "result/result_memos.h"

namespace zk {

namespace {

namespace fs = std::filesystem;

// Runner slots in one old prediction file or mark line: 18 placing lines, 18 comment lines, 18
// two-byte marks.
constexpr int kHorses = 18;
constexpr std::size_t kCommentBytes = 200;
// 18 marks of two bytes each; FullBlanks(kHorses) is exactly this long, so it serves as the empty
// mark line.
constexpr std::size_t kMarkBytes = 36;

// Each full-width blank is two CP932 bytes, so the result is 2n bytes long.
std::string FullBlanks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += J("　");
  return s;
}

// The name of a file or folder of the listing (CP932).
std::string NameOf(const fs::directory_entry& e) {
  return FromFsPath(DiskPath::FromNative(e.path().filename()));
}

// The entries of a folder of one kind, by name; links are never followed.
std::vector<std::string> Entries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // The first listing error ends the walk quietly, keeping the names gathered so far.
  for (fs::directory_iterator it(ToFsPath(folder).path(), ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status classifies a link itself, so a link is neither a directory nor a regular file
    // and is left out.
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (folders ? fs::is_directory(st) : fs::is_regular_file(st)) names.push_back(NameOf(*it));
  }
  // Sorted by byte value, so files are always visited in the same order.
  std::sort(names.begin(), names.end());
  return names;
}

// The old file's bytes, at most limit; nothing (counted) when it cannot be read or is larger.
std::optional<std::string> ReadOld(const std::string& path, std::size_t limit, ConversionCounts& counts) {
  // A missing file, a read error or a file over the limit (truncated) each count as unreadable.
  WholeFile file = ReadWholeFile(path, limit);
  if (file.missing || !file.error.empty() || file.truncated) {
    ++counts.unreadable;
    return std::nullopt;
  }
  return std::move(file.bytes);
}

// The parts of an old name: prefix, the folder's two-digit year, then `digits` digits, ".dat".
// Empty when the name does not have that form.
std::string DigitsAfter(std::string_view name, std::string_view prefix, std::string_view yy, std::size_t digits) {
  // Example: prefix "MM", yy "25", 8 digits: "MM2501050511.dat" has length 4 + 8 + 4 = 16 and
  // gives "01050511".
  const std::size_t head = prefix.size() + yy.size();
  if (name.size() != head + digits + 4 || name.substr(0, prefix.size()) != prefix ||
      name.substr(prefix.size(), yy.size()) != yy || name.substr(head + digits) != ".dat") {
    return {};
  }
  const std::string_view rest = name.substr(head, digits);
  return IsDigitField(rest, digits) ? std::string(rest) : std::string();
}

// The date (YYYYMMDD) of a year's file from its month and day; empty when it is no date.
std::string DateOf(std::string_view yy, std::string_view monthDay) {
  // Example: yy "25" with "0105" gives "20250105". A yy that is not two digits gives an empty year
  // and so a short, rejected date, and month "13" fails IsCalendarDate.
  const std::string date = PreviousEditionYear(yy) + std::string(monthDay);
  return date.size() == 8 && IsCalendarDate(date) ? date : std::string();
}

// The race day (and race) an old file's name gives: prefix, the folder's year, then month and
// day, racecourse and (digits 8) race number, all digits and a real date; nothing otherwise.
struct OldName {
  std::string date, course, race;
};
std::optional<OldName> ParseOldName(const std::string& path, std::string_view prefix, std::string_view yy,
                                    std::size_t digits) {
  const std::size_t slash = path.rfind('/');
  const std::string rest = DigitsAfter(slash == std::string::npos ? path : path.substr(slash + 1), prefix, yy, digits);
  const std::string date = rest.empty() ? std::string() : DateOf(yy, rest.substr(0, 4));
  if (date.empty()) return std::nullopt;
  // The digits split into month-day (4), course (2) and, for 8 digits, race (2). With 6 digits
  // (index caches) the race is empty.
  return OldName{date, rest.substr(4, 2), digits == 8 ? rest.substr(6, 2) : std::string()};
}

// True when path's folder lies inside the user folder (links resolved); creates it then.
bool PrepareTarget(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (Core.UserFolder.empty() || path.empty() || slash == std::string::npos) return false;
  std::error_code ec;
  // A user folder that cannot be resolved refuses every target.
  const fs::path root = fs::weakly_canonical(ToFsPath(Core.UserFolder).path(), ec);
  if (ec) return false;
  auto inside = [&root](const fs::path& p) {
    // Comparing against root plus "/" means the folder must lie strictly below the user folder,
    // and a sibling whose name starts with the same text does not match.
    const std::string r = root.string() + "/";
    return p.string().compare(0, r.size(), r) == 0;
  };
  const fs::path folder = ToFsPath(path.substr(0, slash)).path();
  if (!inside(fs::weakly_canonical(folder, ec)) || ec) return false;
  fs::create_directories(folder, ec);
  if (ec) return false;
  // Once the folder exists it is resolved fully and checked again, so the place actually created
  // must also lie inside.
  const fs::path made = fs::canonical(folder, ec);
  return !ec && inside(made);
}

// Writes a new file of this edition; an existing one is left as it is.
void WriteNew(const std::string& target, std::string_view bytes, ConversionCounts& counts) {
  // A refused target counts as unreadable, like a failed write.
  if (!PrepareTarget(target)) {
    ++counts.unreadable;
    return;
  }
  std::string error;
  switch (WriteFileExclusively(target, bytes, &error)) {
    case ExclusiveWrite::kWritten:
      ++counts.converted;
      break;
    // An existing file counts as neither converted nor unreadable. This is why a second run
    // reports nothing.
    case ExclusiveWrite::kExists:
      break;
    case ExclusiveWrite::kFailed:
      ++counts.unreadable;
      break;
  }
}

// True only for 36 bytes in which each two-byte slot is a full-width blank or a mark that
// UserMarkListIndex knows.
bool IsKeptMarks(std::string_view marks) {
  if (marks.size() != kMarkBytes) return false;
  for (std::size_t i = 0; i < kMarkBytes; i += 2) {
    const std::string_view m = marks.substr(i, 2);
    if (m != J("　") && UserMarkListIndex(m) == kNoMarkListIndex) return false;
  }
  return true;
}

using FileConverter = void (*)(const std::string&, std::string_view, ConversionCounts&);

void ConvertFolderFiles(const std::string& folder, std::string_view yy, FileConverter convert,
                        ConversionCounts& counts) {
  for (const std::string& name : Entries(folder, false)) {
    // Called before each file so the wait window stays responsive during long folders.
    PumpWait();
    convert(folder + "/" + name, yy, counts);
  }
}

}  // namespace

std::string PreviousEditionYear(std::string_view yy) {
  if (!IsDigitField(yy, 2)) return {};
  // A plain string comparison is enough because both sides are two digits: "79" gives "2079", "80"
  // gives "1980".
  return (yy < "80" ? "20" : "19") + std::string(yy);
}

// The old name has no prefix: date, course and race digits, then ".dat".
void ConvertPredictionFile(const std::string& path, std::string_view yy, ConversionCounts& counts) {
  const std::optional<OldName> name = ParseOldName(path, "", yy, 8);
  if (!name) return;
  const std::optional<std::string> bytes = ReadOld(path, kPreviousTextFileLimit, counts);
  if (!bytes) return;
  std::vector<std::string> lines = SplitLines(*bytes);
  // A file whose first line is exactly that marker is not converted at all.
  if (!lines.empty() && lines[0] == J("特")) return;
  // Pads to 37 lines (header, 18 placing lines, 18 comments), so a short file yields empty lines,
  // not an out-of-range read.
  lines.resize(std::max<std::size_t>(lines.size(), 1 + 2 * kHorses));  // missing lines read as empty
  std::string out = J("確") + "\r\n";
  bool anyComment = false;
  // Each old placing line is cut to its first character.
  for (int h = 0; h < kHorses; ++h) out += std::string(LeftChars(lines[1 + h], 1)) + "\r\n";
  for (int h = 0; h < kHorses; ++h) {
    const std::string comment(LeftBytes(lines[1 + kHorses + h], kCommentBytes));
    anyComment = anyComment || !comment.empty();
    out += comment + "\r\n";
  }
  // A file with only empty comments writes nothing, even if it had placing lines.
  if (!anyComment) return;
  WriteNew(UserRaceFile("YO", name->date, name->course, name->race), out, counts);
}

namespace {

// A memo or bet list copied unchanged under its new name.
void CopyRaceFile(const std::string& path, std::string_view yy, std::string_view prefix, ConversionCounts& counts) {
  const std::optional<OldName> name = ParseOldName(path, prefix, yy, 8);
  if (!name) return;
  // Memos are keyed by date, course, "0000" and race with kind 'A'. Bet lists keep the NK prefix
  // in the user race folder.
  const std::string target = prefix == "MM" ? RaceMemoFile(name->date + name->course + "0000" + name->race, 'A')
                                            : UserRaceFile("NK", name->date, name->course, name->race);
  // Checking for an existing target first avoids reading a file of up to 16 MB for nothing.
  // WriteNew's exclusive create still guards the write itself.
  if (target.empty() || FileExists(target)) return;
  const std::optional<std::string> bytes = ReadOld(path, kPreviousCopyLimit, counts);
  if (bytes) WriteNew(target, *bytes, counts);
}

}  // namespace

void ConvertMemoFile(const std::string& path, std::string_view yy, ConversionCounts& counts) {
  CopyRaceFile(path, yy, "MM", counts);
}

void ConvertBetFile(const std::string& path, std::string_view yy, ConversionCounts& counts) {
  CopyRaceFile(path, yy, "NK", counts);
}

void ConvertIndexCacheFile(const std::string& path, std::string_view yy, ConversionCounts& counts) {
  const std::optional<OldName> name = ParseOldName(path, "SI", yy, 6);
  if (!name) return;
  const std::optional<std::string> bytes = ReadOld(path, kPreviousTextFileLimit, counts);
  if (!bytes) return;
  const std::vector<std::string> old = SplitLines(*bytes);
  // Two header lines, then blocks of six lines, capped at kPreviousCacheBlocks. Example: 20 lines
  // give (20 - 2) / 6 = 3 blocks, and 1 line gives 0.
  const int blocks = old.size() < 2 ? 0 : std::min<int>(static_cast<int>((old.size() - 2) / 6), kPreviousCacheBlocks);
  const std::string none = FullBlanks(kHorses);
  // Indexed by block number from 1; slot 0 is never used.
  std::vector<std::string> kept(static_cast<std::size_t>(blocks) + 1, none);
  bool anyMarks = false;
  for (int b = 1; b <= blocks; ++b) {
    const std::string& line = old[static_cast<std::size_t>(6 * b + 1)];
    const std::string marks = line.size() >= 3 + kMarkBytes ? line.substr(3, kMarkBytes) : none;
    // Marks that are not marks of this edition (a garbled line) are not taken over.
    if (!IsKeptMarks(marks)) continue;
    kept[static_cast<std::size_t>(b)] = marks;
    anyMarks = anyMarks || marks != none;
  }
  if (!anyMarks) return;

  const std::string target = IndexCacheFile(name->date, name->course);
  if (target.empty() || !PrepareTarget(target)) {
    ++counts.unreadable;
    return;
  }
  PumpWait();
  try {
    std::optional<std::vector<std::string>> read = ReadLineFile(target);
    std::vector<std::string> lines = read.value_or(
        std::vector<std::string>{std::to_string(IndexCacheVersion), std::to_string(IndexVersion)});
    bool changed = !read;
    if (lines.size() < 2) {
      lines.resize(2);
      lines[0] = std::to_string(IndexCacheVersion);
      lines[1] = std::to_string(IndexVersion);
      changed = true;
    }
    const Field& marksField = layout::IndexCacheRunnerLine.userMarks;
    for (int b = 1; b <= blocks; ++b) {
      const std::string& marks = kept[static_cast<std::size_t>(b)];
      if (marks == none) continue;
      const std::size_t f = static_cast<std::size_t>(6 * b - 4);
      if (lines.size() < f + 6) {
        // A block cut short is completed, then the missing blocks are appended empty.
        ExtendIndexCacheBlocks(lines, b);
        lines[f] = J("確良");
        changed = true;
      }
      std::string& runner = lines[f + 5];
      // Marks go in only where the field holds nothing but blanks, so marks already entered in
      // this edition stay. The line then ends with the new marks.
      if (runner.size() >= marksField.offset + kMarkBytes && runner.substr(marksField.offset, kMarkBytes) == none) {
        runner = runner.substr(0, marksField.offset) + marks;
        changed = true;
      }
    }
    PumpWait();
    // An unchanged file is neither written nor counted.
    if (!changed) return;
    WriteLineFile(target, lines);
    ++counts.converted;
  } catch (const FileError&) {
    ++counts.unreadable;
  }
}

ConversionCounts ConvertYosouFolder(const std::string& yosouFolder) {
  ConversionCounts counts;
  struct Pass {
    const char* wait;
    FileConverter convert;
  };
  const Pass passes[] = {{"「コメント」を移行しています", &ConvertPredictionFile},
                         {"「レースメモ」を移行しています", &ConvertMemoFile},
                         {"「任意買い目」を移行しています", &ConvertBetFile},
                         {"「任意予想印」を移行しています", &ConvertIndexCacheFile}};
  // The year folders are listed once and reused by all four passes.
  const std::vector<std::string> years = Entries(yosouFolder, true);
  for (const Pass& pass : passes) {
    // Each pass shows its own wait message while it walks every year folder.
    WaitScope wait(J(pass.wait));
    for (const std::string& yy : years) {
      PumpWait();
      // Only year folders named by two digits: no target name is built from other names.
      if (!IsDigitField(yy, 2)) continue;
      ConvertFolderFiles(yosouFolder + "/" + yy, yy, pass.convert, counts);
    }
  }
  return counts;
}

void ConvertPreviousEdition(const FolderChooser& chooseFolder) {
  // Only the answer 1 goes on; any other answer ends without a message.
  if (AskYesNo({J("前作「翠駆２」で入力した、ユーザー予想・コメント・メモを"), J("「翠駆３」へ移行（コンバート）します。"),
                J("※「翠駆２」をお使いいただていた方のための機能です。")}) != 1) {
    return;
  }
  const std::string program = Core.ProgramFolder;
  const std::size_t slash = program.rfind('/');
  const std::string parent = slash == std::string::npos ? program : program.substr(0, slash);
  // The old folder is first looked for beside the program folder, recognised by its executable.
  std::string folder = parent + "/Zerka2";
  if (!FileExists(folder + "/Zerka2.exe")) {
    ShowLines({J("前作「翠駆２」がインストールされているフォルダ"), J("（Zerka2フォルダ）を指定してください。")});
    const std::optional<std::string> chosen =
        chooseFolder ? chooseFolder(J("前作「翠駆２」のあるフォルダ（Zerka2フォルダ）"), parent) : std::nullopt;
    if (!chosen || chosen->empty()) return;
    folder = *chosen;
    if (!FileExists(folder + "/Zerka2.exe")) {
      ShowLines({J("フォルダ内に「Zerka2.exe」が見つかりませんでした。")});
      return;
    }
  }
  const std::string yosou = folder + "/Yosou";
  if (!FolderExists(yosou)) {
    ShowLines({J("移行するデータがありませんでした。")});
    return;
  }
  ConversionCounts counts;
  {
    // The outer wait stays up while each pass shows its own wait message.
    WaitScope wait(J("データを移行しています"));
    counts = ConvertYosouFolder(yosou);
  }
  std::vector<std::string> lines = {J("コンバートが完了しました。"), J("前作から、お使いいただきありがとうございます。")};
  // Only the unreadable count is shown, and only when it is nonzero; the converted count is never
  // reported.
  if (counts.unreadable > 0) {
    lines.push_back(J("（読み込めなかった、または書き込めなかったファイルが ") + std::to_string(counts.unreadable) +
                    J(" 件ありました）"));
  }
  ShowLines(lines);
}

}  // namespace zk
