/*
 * Keeps two memo files per race for the result window and gathers the after-race comment records
 * of the shown race's runners. LoadRaceMemo and SaveRaceMemo both go through RaceMemoFile, so a
 * key it rejects is neither read nor written. LoadResultComments fills Result.CommentText and
 * Result.CommentCount, and ComposeResultComments only reads them, so it shows whatever the last
 * gathering left.
 */
#include "result/result_memos.h"

#include <filesystem>
#include <system_error>

#include "card/card_numbers.h"
#include "card/keibadou_files.h"
#include "card/odds_tab_panes.h"
#include "card/runner_comments.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/dialogs.h"
#include "core/record_layouts.h"
#include "core/state.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/whole_file.h"
#include "platform/text/cp932.h"
#include "result/result_display.h"
#include "result/result_runners.h"
#include "result/result_state.h"

namespace zk {
namespace {

using layout::KeibadouComment;

bool IsJraCourse(std::string_view code) { return code.size() == 2 && code >= "01" && code <= "10"; }

// The comment record of the horse among those gathered, or empty.
std::string_view RecordOf(std::string_view horseName) {
  // CommentText holds whole comment records laid end to end; the scan steps one record length at a
  // time, and a trailing partial record is never examined.
  const std::string_view all = Result.CommentText;
  const std::size_t n = KeibadouComment.kLength;
  for (std::size_t at = 0; at + n <= all.size(); at += n) {
    const std::string_view rec = all.substr(at, n);
    if (CommentNameMatches(Read(rec, KeibadouComment.horseName), horseName)) return rec;
  }
  return {};
}

// Every lone CR, lone LF and CR LF becomes CR LF: "a\rb\nc\r\nd" gives three CR LF pairs, not
// four, because the LF after a CR is skipped.
std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string MemoKeyOf(std::string_view raceKey) {
  // A key shorter than 16 bytes has no memo key; bytes 10 to 13 become "0000", so the result keeps
  // the 16-byte length.
  if (raceKey.size() < 16) return {};
  return std::string(raceKey.substr(0, 10)) + "0000" + std::string(raceKey.substr(14, 2));
}

std::string RaceMemoFile(std::string_view key, char which) {
  // Bytes 10 to 13 are not checked; only the eight leading digits, the course code and the two
  // race digits are.
  if (Core.UserFolder.empty() || key.size() != 16 || !IsDigitField(key.substr(0, 8), 8) ||
      !IsCodeField(key.substr(8, 2), 2) || !IsDigitField(key.substr(14, 2), 2)) {
    return {};
  }
  return Core.UserFolder + "/" + std::string(key.substr(0, 4)) + "/MM/MM" + std::string(key.substr(0, 10)) +
         std::string(key.substr(14, 2)) + which + ".dat";
}

std::string LoadRaceMemo(std::string_view key, char which) {
  const std::string path = RaceMemoFile(key, which);
  if (path.empty()) return {};
  WholeFile file = ReadWholeFile(path);
  return file.error.empty() ? file.bytes : std::string();
}

bool SaveRaceMemo(std::string_view key, char which, std::string_view text) {
  const std::string path = RaceMemoFile(key, which);
  // A key with no file counts as saved, and no message is shown; removal errors below are
  // swallowed by ec, so a missing file or a failed delete also returns true.
  if (path.empty()) return true;
  std::error_code ec;
  const std::filesystem::path disk = ToFsPath(path).path();
  if (text.empty()) {
    std::filesystem::remove(disk, ec);
    return true;
  }
  std::filesystem::create_directories(disk.parent_path(), ec);
  std::string error;
  if (WriteFileAtomically(path, WithCrLf(text), &error)) return true;
  ShowLines({J("メモを保存できませんでした。"), path, error});
  return false;
}

std::string GetResultCommentFile(std::string_view date) { return ImportResultCommentArchive(date); }

bool LoadResultComments() {
  ResultWindowData& r = Result;
  // Both are cleared first so that a race without comments never shows those gathered for the race
  // before.
  r.CommentCount = 0;
  r.CommentText.clear();
  if (!IsJraCourse(r.Race.courseCode)) return false;
  const std::string path = GetResultCommentFile(r.Race.date);
  RecordReader reader;
  if (path.empty() || !FileExists(path) || !reader.Open(path, KeibadouComment.kLength)) return false;
  HourglassScope hourglass;
  std::vector<std::string> records;
  // The whole day file is read into memory first, because each runner's search starts again from
  // the first record.
  for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) records.emplace_back(rec);
  // Slot 0 holds no runner. A runner with no matching record adds nothing, so CommentCount may be
  // below RunnerCount, and the gathered records follow slot order, not file order.
  for (int k = 1; k <= r.RunnerCount && k < static_cast<int>(r.Runners.size()); ++k) {
    const std::string& name = r.Runners[static_cast<std::size_t>(k)].name;
    for (const std::string& rec : records) {
      if (CommentNameMatches(Read(rec, KeibadouComment.horseName), name)) {
        r.CommentText += rec;
        ++r.CommentCount;
        break;
      }
    }
  }
  return true;
}

std::vector<std::string> WrapResultComment(std::string_view field) {
  if (field.empty() || field[0] == ' ') return {};
  return WrapComment(field, 62);
}

ResultCommentView ComposeResultComments(std::string_view horseName) {
  ResultCommentView v;
  v.caption1 = J("レース終了後の騎手･厩舎コメント");
  v.caption2 = J("レース終了後の競馬ブック紙コメント");
  // A count of zero means no record was gathered, so both boxes say no data. A gathered day
  // without this horse shows no jockey comment but no paper data.
  if (Result.CommentCount == 0) {
    v.jockey = {"", J("(データ未登録)")};
    v.paper = v.jockey;
    return v;
  }
  const std::string_view rec = RecordOf(LeftBytes(horseName, 18));
  if (rec.empty()) {
    v.jockey = {"", J("(コメントなし)")};
    v.paper = {"", J("(データ未登録)")};
    return v;
  }
  const std::string_view popularity = Read(rec, KeibadouComment.popularity);
  const int n = NumberOrZero(popularity);
  // A blank, "00" or non-numeric popularity leaves the plain caption.
  if (popularity != "  " && popularity != "00" && n > 0) {
    v.caption1 = J("レース（") + ResultNumberText(n) + J("番人気") + J("）終了後の騎手･厩舎コメント");
  }
  v.jockey = WrapResultComment(Read(rec, KeibadouComment.jockeyComment));
  if (v.jockey.empty()) v.jockey = {"", J("(コメントなし)")};
  v.paper = WrapResultComment(Read(rec, KeibadouComment.paperComment));
  if (v.paper.empty()) v.paper = {"", J("(コメントなし)")};
  return v;
}

}  // namespace zk
