#pragma once
// The "競走馬" page: the speed-index ranking of a cohort or group in URankGrid with its choices,
// and the search of horses by the beginning of their name. Its logic is analysis'
// (ranking_view.h, ranking_update.h, name_search.h); here the page's controls and handlers.

#include "analysis/forms/database_pages.h"

namespace zk {

// Connects the page's handlers; mainPage is focused by the choice handlers.
void ConnectHorseTab(DatabasePages& pages, TWinControl* mainPage);
// The page becomes active: the search list is emptied, the incremental update is offered, and
// a ranking is loaded when none is (its file existing).
void InitHorseTab(DatabasePages& pages);
// Draws the heading and the grid from the ranking table and the page's choices.
void FillRankingGrid(DatabasePages& pages);
// Runs the name search of the edit over the chosen range into the list.
void SearchHorsesByName(DatabasePages& pages);

}  // namespace zk
