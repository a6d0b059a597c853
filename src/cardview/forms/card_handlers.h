#pragma once
// The race card page's handlers and what the card model calls in the windows: the pointer over
// the past-five-runs image, the result button, the sub-tab dispatch, the race-day changes'
// header and going box, and the detail windows the card opens.

namespace zk {

struct CardPages;

// Connects the card page's own events (the main window's constructor).
void ConnectCardHandlers(CardPages& f);
// Installs the card model's hooks over the main window and the detail windows (start-up).
void InstallCardHooks();
// Empties them again (tests that make the program's windows more than once).
void ResetCardHooks();

}  // namespace zk
