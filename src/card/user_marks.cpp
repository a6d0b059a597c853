/*
 * Reads and writes the user's mark and comment for a runner by mapping its horse number to its
 * entry through RunnerEntryIndex. Every accessor goes through EntryOf, so an out-of-range horse or
 * entry reads as an empty string and is never written.
 */
#include "card/user_marks.h"

#include "card/card_state.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// The entry of a horse number, 0 when there is none.
int EntryOf(int horse) {
  if (horse < 1 || horse > Card.RunnerCount || horse > kMaxRunners) return 0;
  const int entry = Card.RunnerEntryIndex[static_cast<std::size_t>(horse)];
  return entry >= 1 && entry <= kMaxEntries ? entry : 0;
}

// A static empty string, so the accessors can return a reference that stays valid.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

int UserMarkListIndex(std::string_view mark) {
  for (int i = 0; i < kNoMarkListIndex; ++i) {
    if (mark == J(kUserMarkListMarks[static_cast<std::size_t>(i)])) return i;
  }
  return kNoMarkListIndex;
}

std::string UserMarkOfListIndex(int index) {
  if (index < 0 || index >= kNoMarkListIndex) return {};
  return J(kUserMarkListMarks[static_cast<std::size_t>(index)]);
}

const std::string& UserMarkOf(int horse) {
  const int entry = EntryOf(horse);
  return entry ? Card.UserMarks[static_cast<std::size_t>(entry)] : Empty();
}

const std::string& UserCommentOf(int horse) {
  const int entry = EntryOf(horse);
  return entry ? Card.UserComments[static_cast<std::size_t>(entry)] : Empty();
}

void SetUserMark(int horse, std::string_view mark) {
  if (const int entry = EntryOf(horse)) Card.UserMarks[static_cast<std::size_t>(entry)] = std::string(mark);
}

void SetUserComment(int horse, std::string_view comment) {
  if (const int entry = EntryOf(horse)) {
    Card.UserComments[static_cast<std::size_t>(entry)] = std::string(LeftBytes(comment, kUserCommentBytes));
  }
}

void ClearAllUserMarks() {
  // Only the marks are cleared; the comments are kept.
  for (int entry = 1; entry <= Card.EntryCount && entry <= kMaxEntries; ++entry) {
    Card.UserMarks[static_cast<std::size_t>(entry)].clear();
  }
}

void MarkWithProgramPartners(int horse) {
  if (!EntryOf(horse)) return;
  for (int r = 1; r <= Card.RunnerCount && r <= kMaxRunners; ++r) {
    const std::string& programMark = Card.ProgramMarks[static_cast<std::size_t>(r)];
    // Every runner gets the program's mark, with ◎ turned into ○; the chosen horse is set last, so
    // its ◎ overrides whatever it received in the loop.
    SetUserMark(r, programMark == J("◎") ? J("○") : programMark);
  }
  SetUserMark(horse, J("◎"));
}

}  // namespace zk
