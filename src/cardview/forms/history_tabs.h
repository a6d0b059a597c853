#pragma once
// The card's history tabs on the main window: 過去１０年 (the painted page), コース (heading,
// statistics panel, the painted race list with its paging buttons) and 対戦成績 (the matrix and
// the details grids). Their logic is racehistory's; this connects it to the components.

#include "racehistory/past_ten_years.h"

namespace zk {

struct CardPages;

// What the three tabs answer for the card (CardTabHooks, installed by card_wiring).
void ShowPastTenYearsTab();
void PaintTenYearRow(const PastTenYears& rows, int row);
void ShowCourseTab();
void PaintCourseListFrames();
void ShowHeadToHeadTab();
// The tabs' pointer, click, box and button handlers.
void ConnectHistoryTabs(CardPages& f);

}  // namespace zk
