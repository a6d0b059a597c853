#pragma once
// The results page ("成績"): the year box, the year's race days, the chosen day's races in one
// column per racecourse and the chosen race's result panel; a second click, a double click or
// Enter on a race opens the race result window.

#include "analysis/forms/database_pages.h"

namespace zk {

// Connects the page's handlers (once, after the components are built).
void ConnectResultsPage(DatabasePages& pages);
// The page becomes active: refills the year box and shows the remembered year, day and race.
void InitResultsTab(DatabasePages& pages);

}  // namespace zk
