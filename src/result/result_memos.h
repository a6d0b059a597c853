#pragma once
// The race result window's memos and after-race comments. Each race has two memos of the user,
// the pre-race memo (UserFolder/<year>/MM/MM<date><course><race>A.dat) and the post-race memo
// (…B.dat), plain CP932 text with CR LF line ends; a memo that is empty when saved has no file.
// The comments after the race (the jockeys' and trainers' and the newspaper's) come from the
// second service's day file of comment records (card/keibadou_files.h), made from the user's
// downloaded archive the first time it is needed.

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// date + course + "0000" + race number of a race key.
std::string MemoKeyOf(std::string_view raceKey);
// The memo file of a memo key: which 'A' pre-race, 'B' post-race; empty for a key that is not
// one or without a user folder.
std::string RaceMemoFile(std::string_view memoKey, char which);
// The memo's text; empty when it has no file.
std::string LoadRaceMemo(std::string_view memoKey, char which);
// Saves the memo (line ends written CR LF) or, when it is empty, deletes its file. False when
// the file could not be written (the user was told).
bool SaveRaceMemo(std::string_view memoKey, char which, std::string_view text);

// The day's comment file, taken out of the user's archive when missing; empty when the archive
// is unusable.
std::string GetResultCommentFile(std::string_view date);
// Gathers the comment records of the shown race's runners into Result.CommentText; true when
// gathered (Result.CommentsLoaded is the caller's).
bool LoadResultComments();

// A comment field as lines of at most 62 bytes: it ends at its first two half-width blanks;
// a line that would leave "、" "。" "？" "…" to begin the next ends 2 bytes earlier; no line
// splits a character. Empty when the comment is absent (its first byte a blank).
std::vector<std::string> WrapResultComment(std::string_view field);

// What the comment view shows for a horse: the two captions and the two boxes' lines.
struct ResultCommentView {
  std::string caption1, caption2;
  std::vector<std::string> jockey, paper;
};
ResultCommentView ComposeResultComments(std::string_view horseName);

}  // namespace zk
