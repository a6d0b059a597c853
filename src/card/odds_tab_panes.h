#pragma once
// The lower panes of the odds and training tab for the selected runner: its training workouts
// (the data service's hill-training lines, or the second service's race-card workouts) and
// the comments made after its previous race (jockey and stable; the racing newspaper).

#include <string>
#include <string_view>
#include <vector>

#include "card/card_state.h"

namespace zk {

// The training pane's lines; source 1 the hill-training lines, 2 the race-card workouts;
// none for a selection beyond the field or another source.
std::vector<std::string> TrainingPaneLines(const CardState& card, int selection, int source);

struct CommentPanes {
  std::string jockeyHeading, paperHeading;
  std::vector<std::string> jockey, paper;
};
CommentPanes LastRaceCommentPanes(const CardState& card, int selection);

// A comment in lines of at most width bytes, up to its first two blanks in a row; no line starts
// with "、", "。", "？" or "…" (the character before moves down with it), and no cut falls
// inside a double-byte character.
std::vector<std::string> WrapComment(std::string_view text, std::size_t width = 76);

}  // namespace zk
