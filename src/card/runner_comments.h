#pragma once
// The jockey's, stable's and newspaper's comments on each runner's previous race, from the
// second service: the race day's comment file (records written before the race), else the
// result-comment files of the dates of the runners' previous runs. The records of the card's
// runners are collected into Card.DayCommentText (2050 bytes each) and each runner's record
// is found there by its horse name, wherever it lies.

#include <functional>
#include <string>
#include <string_view>

namespace zk {

// What the card needs of the race result window: the result-comment file (LB) of a date,
// taken out of its archive when needed; empty when the archive of that date is unusable.
// Unset, ImportResultCommentArchive (card/keibadou_files.h) gives it.
struct CommentHookTable {
  std::function<std::string(std::string_view date)> GetResultCommentFile;
  void Reset() { *this = CommentHookTable{}; }
};
extern CommentHookTable CommentHooks;

// True when the 18-byte horse name of a comment record (two half-width blanks standing for a
// full-width one) is the runner's name (its first 18 bytes).
bool CommentNameMatches(std::string_view recordName, std::string_view runnerName);

// Collects the comment records of the card's runners and tells each runner where its record
// starts (RunnerCommentOffsets, -1 none); CommentsLoaded when one runner got one.
void LoadRunnerComments();
// Its steps: the race day's records (with the "前" mark also the day before's); the records of
// the runners' previous runs; each runner's record among those collected.
void LoadDayComments();
void LoadLastRunComments();
void MatchRunnerComments();

}  // namespace zk
