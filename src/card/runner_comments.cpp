/*
 * Collects whole comment records for the card's runners into Card.DayCommentText, then points each
 * runner at its record. LoadRunnerComments tries the race day's archive first. When no runner is
 * matched there, it refills the text from the archives of each runner's last-run date. Each load
 * step clears DayCommentText and DayCommentCount before appending. MatchRunnerComments reads them
 * back as DayCommentCount consecutive records of kRecord bytes, so it must run after a load.
 */
#include "card/runner_comments.h"

#include "card/card_state.h"
#include "card/keibadou_files.h"
#include "core/data_file.h"
#include "core/data_store.h"
#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "core/wait.h"
#include "platform/system/file_system.h"
#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

CommentHookTable CommentHooks;
// Registered so the hook table is reset together with the program's other registered state.
ZK_REGISTER_STATE(CommentHooks, [] { CommentHooks.Reset(); });

namespace {

constexpr std::size_t kNameBytes = 18;
constexpr std::size_t kRecord = layout::KeibadouComment.kLength;

bool MatchesAnyRunner(std::string_view rec) {
  const std::string_view name = Read(rec, layout::KeibadouComment.horseName);
  for (int i = 1; i <= Card.RunnerCount; ++i) {
    if (CommentNameMatches(name, Card.RunnerNames[i])) return true;
  }
  return false;
}

void Collect(std::string_view rec) {
  Card.DayCommentText.append(rec);
  ++Card.DayCommentCount;
}

std::string ResultCommentFile(std::string_view date) {
  // A hook set by the race result window takes precedence; when it is unset, the archive is
  // imported directly.
  return CommentHooks.GetResultCommentFile ? CommentHooks.GetResultCommentFile(date) : ImportResultCommentArchive(date);
}

}  // namespace

bool CommentNameMatches(std::string_view recordName, std::string_view runnerName) {
  std::string name(recordName);
  // Each pair of half-width blanks becomes one full-width blank. The runner name is padded with
  // full-width blanks, plus one half-width blank for an odd byte: a 15-byte name gets one
  // full-width blank (17 bytes) and then a half-width one (18 bytes).
  for (auto at = name.find("  "); at != std::string::npos; at = name.find("  ")) name.replace(at, 2, J("　"));
  // The runner's name as an 18-byte field, padded as the service pads names.
  std::string runner(runnerName.substr(0, kNameBytes));
  while (runner.size() + 2 <= kNameBytes) runner += J("　");
  if (runner.size() < kNameBytes) runner += ' ';
  return name == runner;
}

void LoadDayComments() {
  CardState& c = Card;
  c.DayCommentCount = 0;
  c.DayCommentText.clear();
  // Card kind 3, or a race day that is not eight digits, loads nothing and leaves the count at
  // zero.
  if (c.CardKind == 3 || !IsDigitField(c.ChosenRaceDay, 8)) return;
  std::string path = ImportCommentArchive(c.ChosenRaceDay);
  // The previous day's archive is tried only when the day's file does not exist and the
  // previous-day mark is set.
  if (!FileExists(path) && c.ChosenDayPrevMark != 0) path = ImportCommentArchive(DateBackDays(c.ChosenRaceDay, 1));
  RecordReader reader;
  if (path.empty() || !reader.Open(path, kRecord)) return;
  HourglassScope hourglass;
  // Reading stops once as many records as runners are held.
  for (std::string_view rec = reader.Next(); !rec.empty() && c.DayCommentCount < c.RunnerCount;
       rec = reader.Next()) {
    if (MatchesAnyRunner(rec)) Collect(rec);
  }
}

void LoadLastRunComments() {
  CardState& c = Card;
  c.DayCommentCount = 0;
  c.DayCommentText.clear();
  RecordReader reader;
  for (int i = 1; i <= c.RunnerCount; ++i) {
    // Slot 1 is the runner's most recent run; a runner without one is skipped.
    if (c.PastRunCourseNames[i][1].empty()) continue;
    const std::string path = ResultCommentFile(c.PastRunDates[i][1]);
    if (path.empty()) break;  // that date's archive is unusable: the rest is not collected
    if (!reader.Open(path, kRecord)) continue;
    HourglassScope hourglass;
    for (std::string_view rec = reader.Next(); !rec.empty(); rec = reader.Next()) {
      if (CommentNameMatches(Read(rec, layout::KeibadouComment.horseName), c.RunnerNames[i])) {
        Collect(rec);
        // Only the first matching record in each file is kept for that runner.
        break;
      }
    }
    reader.Close();
  }
}

void MatchRunnerComments() {
  CardState& c = Card;
  const std::string_view text = c.DayCommentText;
  for (int j = 1; j <= c.RunnerCount; ++j) {
    c.RunnerCommentOffsets[j] = -1;
    for (int k = 0; k < c.DayCommentCount; ++k) {
      const std::string_view rec = text.substr(static_cast<std::size_t>(k) * kRecord, kRecord);
      if (CommentNameMatches(Read(rec, layout::KeibadouComment.horseName), c.RunnerNames[j])) {
        // Record k starts at byte k × kRecord, and the offset is stored 1-based as k × kRecord +
        // 1.
        c.RunnerCommentOffsets[j] = k * static_cast<int>(kRecord) + 1;
        c.CommentsLoaded = true;
        break;
      }
    }
  }
}

void LoadRunnerComments() {
  LoadDayComments();
  if (Card.DayCommentCount > 0) MatchRunnerComments();
  // A match among the race day's records ends the search; otherwise the last-run records replace
  // them.
  if (Card.CommentsLoaded) return;
  LoadLastRunComments();
  if (Card.DayCommentCount > 0) MatchRunnerComments();
}

}  // namespace zk
