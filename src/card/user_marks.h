#pragma once
// The user's own prediction mark and one-line comment of a runner of the loaded race. Both are
// held per entry (RunnerEntryIndex of the runner's horse number), so a projected card keeps them
// per nominee; the prediction page opens their windows and saves them with the race.

#include <array>
#include <string>
#include <string_view>

namespace zk {

// The marks of the mark list, in its order (CP932 through J); the last item, "…", is no mark.
inline constexpr std::array<std::string_view, 9> kUserMarkListMarks = {"◎", "○", "▲", "△", "×",
                                                                        "注", "？", "無", "…"};
inline constexpr int kNoMarkListIndex = 8;
// The longest comment in bytes.
inline constexpr std::size_t kUserCommentBytes = 200;

// The list index of a mark (CP932): 0..7, or kNoMarkListIndex for no mark or anything else.
int UserMarkListIndex(std::string_view mark);
// The mark (CP932) of a list index; empty for kNoMarkListIndex or an index out of range.
std::string UserMarkOfListIndex(int index);

// The user mark and comment of the runner with this horse number (1..RunnerCount); empty for
// a horse number out of range.
const std::string& UserMarkOf(int horse);
const std::string& UserCommentOf(int horse);
// Sets them; a comment is cut to its first 200 bytes without splitting a character. A horse
// number out of range changes nothing.
void SetUserMark(int horse, std::string_view mark);
void SetUserComment(int horse, std::string_view comment);

// Empties the user marks of every entry of the card (every nominee of a projected card).
void ClearAllUserMarks();
// "◎ヒモ翠駆": the runner becomes the user's ◎ and every other runner takes the program's mark
// as its partner mark, the program's ◎ becoming ○.
void MarkWithProgramPartners(int horse);

}  // namespace zk
