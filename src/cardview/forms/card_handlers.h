#pragma once
// The race card page's handlers and what the card model calls in the windows: the pointer over
// the past-five-runs image, the result button, the sub-tab dispatch, the race-day changes'
// header and going box, and the detail windows the card opens.

#include "card/card_tabs.h"
#include "platform/vcl/vcl.h"

namespace zk {

struct CardPages;

// Connects the card page's own events (the main window's constructor).
void ConnectCardHandlers(CardPages& f);
// The card's sub-tab shown, and the sheet of a sub-tab.
CardTab ActiveCardTab();
TTabSheet* SheetOf(CardTab tab);

}  // namespace zk
