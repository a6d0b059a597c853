/*
 * Builds the text lines of the training pane and the previous-race comment panes of the odds tab
 * for one selected runner, reading only the card state. TrainingPaneLines either prefixes the
 * runner's stored training lines (source 1) or cuts the runner's fixed-length record out of
 * CardTrainingRecords and formats up to three workouts through WorkoutLine, which uses ShapedTime,
 * WayOfGoing and Remark. LastRaceCommentPanes finds the runner's comment record by a 1-based
 * offset into DayCommentText and wraps both comments with WrapComment. Text is walked character by
 * character with IsLeadByte, so cuts land between whole characters.
 */
#include "card/odds_tab_panes.h"

#include <array>

#include "core/record_layouts.h"
#include "core/text_helpers.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

// The text before its first full-width blank.
std::string BeforeFullWidthBlank(std::string_view text) {
  const std::string& blank = J("　");
  // Steps one whole character at a time (two bytes after a lead byte), so the blank's byte pair is
  // matched only at a character start; a lone trailing lead byte yields a one-byte substr that
  // never matches.
  for (std::size_t i = 0; i < text.size(); i += IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1) {
    if (text.substr(i, 2) == blank) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

// Returns an empty string when from is past the end instead of letting substr throw; a count
// running over the end just gives the shorter tail.
std::string Bytes(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? std::string(text.substr(from, count)) : std::string();
}

// A time whose bytes 4..5 are blank is shifted right by one byte (e.g. "12.3  " becomes " 12.3 ");
// one whose first four bytes are blank gets bytes 4..5 moved to the middle, so the values line up
// in columns.
std::string ShapedTime(std::string t) {
  if (Bytes(t, 4, 2) == "  ") t = " " + Bytes(t, 0, 5);
  if (Bytes(t, 0, 4) == "    ") t = "   " + Bytes(t, 4, 2) + " ";
  return t;
}

// Only the first occurrence is replaced.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  if (const std::size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Normalizes the phrase: rewrites one spelling, drops a blank in bytes 4..5 (keeping four bytes),
// removes a full-width blank at byte 2, rewrites a second spelling alone or after two bytes, and
// pads a four-byte result to five so the column keeps its width.
std::string WayOfGoing(std::string w) {
  w = Replace(w, J("馬ナリ"), J("馬なり"));
  if (Bytes(w, 4, 2) == J("　") || Bytes(w, 4, 2) == "  ") w = Bytes(w, 0, 4);
  if (Bytes(w, 2, 2) == J("　")) w = Bytes(w, 0, 2) + Bytes(w, 4, std::string::npos);
  if (w == J("強目")) w = J("強め");
  if (Bytes(w, 2, 4) == J("強目")) w = Bytes(w, 0, 2) + J("強め") + Bytes(w, 6, std::string::npos);
  if (w.size() == 4) w += " ";
  return w;
}

// Codes other than 1, 3, 4 and 5, the blank included, give no remark.
std::string Remark(char code) {
  switch (code) {
    case '1': return J("動き一変");
    case '3': return J("状態下降");
    case '4': return J("状態良化");
    case '5': return J("下降気味");
    default: return {};
  }
}

// One workout line: timing word, rider, the date's bytes 0..1 and 2..3 joined by "/", the course,
// the times, the phrase and the remark, behind a fixed indent.
std::string WorkoutLine(std::string_view w) {
  const layout::KeibadouWorkout& k = layout::KeibadouWorkoutEntry;
  const std::string_view kind = Read(w, k.when);
  std::string line = kind == "0" ? J("前回") : kind == "1" ? J("今回") : J("　　");
  line += " " + std::string(Read(w, k.rider));
  const std::string_view date = Read(w, k.date);
  line += " " + Bytes(date, 0, 2) + "/" + Bytes(date, 2, 2);
  std::string course(Read(w, k.course));
  bool hill = false;
  // When the course's bytes 4..5 are blank the course kind fills them in; a hill kind also changes
  // the suffix and selects the hill layout of the times below.
  if (Bytes(course, 4, 2) == "  ") {
    const std::string suffix(Read(w, k.courseKind));
    course = Bytes(course, 0, 4) + suffix;
    hill = suffix == J("坂");
  }
  line += " " + course + (hill ? J("路") : std::string(Read(w, k.courseSuffix)));
  // Slot 0 stays unused so that t[i] holds the i-th time field.
  std::array<std::string, 8> t;  // T1..T7 at [1..7]
  for (std::size_t i = 1; i <= 7; ++i) t[i] = ShapedTime(std::string(Read(w, k.times.At(i - 1))));
  // Hill workouts show the run count and only T2 and T4..T7, with 12 blanks in place of T1 and T3;
  // others show T1..T6, a dash block when T6 holds a value, then T7.
  if (hill) {
    const std::string runs(Read(w, k.hillRuns));
    const int n = ParseInt(runs).value_or(0);
    // A single-digit count uses the second character of the two-character field in full width
    // ("05" gives the full-width 5); zero or unreadable counts show full-width blanks.
    const std::string count = n <= 0 ? J("　　") : n < 10 ? ToFullWidth(runs.substr(1, 1)) + J("本") : runs + J("本");
    line += "  " + count + t[2] + std::string(12, ' ') + t[4] + t[5] + t[6] + t[7];
  } else {
    line += t[1] + t[2] + t[3] + t[4] + t[5] + t[6];
    line += t[6] != std::string(6, ' ') ? "  ----" : std::string(6, ' ');
    line += t[7];
  }
  line += J("　") + WayOfGoing(std::string(Read(w, k.phrase)));
  const std::string_view remark = Read(w, k.evaluation);
  // An empty evaluation field is mapped through ' ' to no remark.
  line += " " + Remark(remark.empty() ? ' ' : remark[0]);
  return J("　 ") + line;
}

void NoRecord(std::vector<std::string>& lines) {
  lines.emplace_back();
  lines.push_back(J("(データ未登録)"));
}

// Empty comments or ones starting with a blank count as missing; otherwise the wrapped lines
// replace the vector's content rather than being appended.
void CommentLines(std::string_view comment, std::vector<std::string>& lines) {
  if (comment.empty() || comment[0] == ' ') {
    lines.emplace_back();
    lines.push_back(J("(コメントなし)"));
  } else {
    lines = WrapComment(comment);
  }
}

}  // namespace

std::vector<std::string> TrainingPaneLines(const CardState& c, int s, int source) {
  std::vector<std::string> lines;
  // Out-of-range selections and unknown sources give no lines at all, not even the heading.
  if (s < 1 || s > c.RunnerCount || (source != 1 && source != 2)) return lines;
  const std::string name = BeforeFullWidthBlank(c.RunnerNames[s]);
  const std::string blanks = J("　　　　　　　");
  lines.emplace_back();
  if (source == 1) {
    // The trailing blanks pad short names so that LeftBytes cuts at 26 bytes and the column
    // captions always start at the same place.
    lines.push_back(J("　") + std::string(LeftBytes(name + " " + J("調教") + " " + blanks, 26)) +
                    J("　４Ｆ　３Ｆ　２Ｆ　１Ｆ　本数"));
    lines.emplace_back();
    if (!c.TrainingLinesLast[s].empty()) lines.push_back(J("　 前回 ") + c.TrainingLinesLast[s]);
    if (!c.TrainingLinesThisWeek[s].empty()) lines.push_back(J("　 今週 ") + c.TrainingLinesThisWeek[s]);
    return lines;
  }
  lines.push_back(J("　") + std::string(LeftBytes(name + " " + J("調教") + J("　") + " " + blanks, 26)) +
                  J("　 ８Ｆ　７Ｆ　６Ｆ　５Ｆ　４Ｆ　３Ｆ　２Ｆ　１Ｆ　短評"));
  lines.emplace_back();
  // Records sit back to back in horse-number order, kLength bytes each; a buffer too short to hold
  // this runner's record counts as no data.
  const std::size_t at = static_cast<std::size_t>(s - 1) * layout::KeibadouCard.kLength;
  if (!c.CardTrainingLoaded || at + layout::KeibadouCard.kLength > c.CardTrainingRecords.size()) {
    lines.push_back(J("　(データ未登録)"));
    return lines;
  }
  const std::string_view rec = std::string_view(c.CardTrainingRecords).substr(at, layout::KeibadouCard.kLength);
  const std::string_view reviewed = Read(rec, layout::KeibadouCard.commentWorkout);
  for (int i = 1; i <= 3; ++i) {
    const std::string_view w = Read(rec, layout::KeibadouCard.workouts.At(static_cast<std::size_t>(i - 1)));
    // A rider field of six blanks marks an empty workout slot.
    if (Read(w, layout::KeibadouWorkoutEntry.rider) == "      ") continue;
    lines.push_back(WorkoutLine(w));
    // commentWorkout tells whether the record's comment reviews workout 2 or 3; the comment is
    // placed right below that workout's line behind an arrow.
    if ((i == 2 && reviewed == "2") || (i == 3 && reviewed == "3")) {
      lines.push_back(J("　　　　　　　　　　 ↑") + std::string(Read(rec, layout::KeibadouCard.comment)));
    }
  }
  return lines;
}

CommentPanes LastRaceCommentPanes(const CardState& c, int s) {
  CommentPanes p;
  p.jockeyHeading = J("前走終了後の騎手･厩舎コメント");
  p.paperHeading = J("前走終了後の競馬ブック紙コメント");
  if (s < 1 || s > c.RunnerCount) return p;
  const int offset = c.RunnerCommentOffsets[s];
  const std::size_t length = layout::KeibadouComment.kLength;
  // Offsets are 1-based, so 0 or less means the runner has no record; the whole record must also
  // fit inside DayCommentText.
  if (!c.CommentsLoaded || offset < 1 || static_cast<std::size_t>(offset) - 1 + length > c.DayCommentText.size()) {
    NoRecord(p.jockey);
    NoRecord(p.paper);
    return p;
  }
  const std::string_view rec = std::string_view(c.DayCommentText).substr(static_cast<std::size_t>(offset) - 1, length);
  std::string name(Read(rec, layout::KeibadouComment.raceName));
  // A present race name is cut at its first double blank; the paper heading gets the name alone,
  // the jockey heading also the popularity, e.g. "03" gives a full-width 3 and "12" stays "12",
  // while 0 adds nothing.
  if (!name.empty() && name[0] != ' ') {
    if (const std::size_t cut = name.find("  "); cut != std::string::npos) name.resize(cut);
    p.paperHeading = J("前走（") + name + J("）終了後の競馬ブック紙コメント");
    const std::string popularity(Read(rec, layout::KeibadouComment.popularity));
    const int n = ParseInt(popularity).value_or(0);
    if (n > 0) name += J("・") + (n > 9 ? std::to_string(n) : ToFullWidth(popularity.substr(1, 1))) + J("人気");
    p.jockeyHeading = J("前走（") + name + J("）終了後の騎手･厩舎コメント");
  }
  CommentLines(Read(rec, layout::KeibadouComment.jockeyComment), p.jockey);
  CommentLines(Read(rec, layout::KeibadouComment.paperComment), p.paper);
  return p;
}

std::vector<std::string> WrapComment(std::string_view text, std::size_t width) {
  // Only the text before the first two blanks in a row is wrapped, so a comment starting with two
  // blanks gives no lines.
  if (const std::size_t cut = text.find("  "); cut != std::string_view::npos) text = text.substr(0, cut);
  std::vector<std::string> lines;
  const std::string* const marks[] = {&J("、"), &J("。"), &J("？"), &J("…")};
  while (!text.empty()) {
    std::string_view piece = LeftBytes(text, width);
    // LeftBytes can return nothing when the first character does not fit or is broken; taking one
    // byte keeps the loop moving.
    if (piece.empty()) piece = text.substr(0, 1);  // never stall on a stray byte
    const std::string_view next = text.substr(piece.size(), 2);
    bool markNext = false;
    for (const std::string* m : marks) markNext = markNext || next == *m;
    // When the next character is one of the marks and text remains, the piece's last character is
    // moved down with it; a one-character piece (last 0) is kept whole so progress is still made.
    if (markNext && piece.size() < text.size()) {
      // The last character of the piece goes down with the mark.
      std::size_t last = 0;
      // Leaves last at the start offset of the piece's final character.
      for (std::size_t i = 0; i < piece.size(); i += IsLeadByte(static_cast<unsigned char>(piece[i])) ? 2 : 1) last = i;
      if (last > 0) piece = piece.substr(0, last);
    }
    lines.emplace_back(piece);
    text.remove_prefix(piece.size());
  }
  return lines;
}

}  // namespace zk
