#pragma once
// The leading-jockey ("騎手") and leading-trainer ("調教師") pages: one set of handlers over the
// twin components of each page, driven by the record kind.

#include "analysis/forms/database_pages.h"

namespace zk {

void ConnectLeadingPages(DatabasePages& pages);
// The page becomes active: search box reset; the first time the year box is filled and ranked.
void InitJockeyTab(DatabasePages& pages);
void InitTrainerTab(DatabasePages& pages);

}  // namespace zk
