#pragma once
// The prediction page's clicks on the user-mark and comment columns: they open the card's
// windows (card/forms/user_mark_forms.h) for the runner of the selected row, then bring the
// bet panel, the order and the summary up to date (and, after a whole-day run, the user column
// of the race's row on the one-day page).

#include "platform/vcl/vcl.h"

namespace zk {

void OpenUserMarkDialog();
void OpenCommentDialog();

}  // namespace zk
