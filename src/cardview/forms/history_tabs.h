#pragma once
// The card's history tabs on the main window: 過去１０年 (the painted page), コース (heading,
// statistics panel, the painted race list with its paging buttons) and 対戦成績 (the matrix and
// the details grids). Their logic is racehistory's; this connects it to the components.

namespace zk {

struct CardPages;

// The card tab hooks of the three tabs (after InstallCardHooks).
void InstallHistoryTabHooks();
// The tabs' pointer, click, box and button handlers.
void ConnectHistoryTabs(CardPages& f);

}  // namespace zk
