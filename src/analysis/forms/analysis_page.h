#pragma once
// The data-analysis page, one of the database pages (database_pages.h).

#include "analysis/forms/database_pages.h"

namespace zk {

void BuildAnalysisPage(DatabasePages& pages, TTabSheet* sheet);
void InitAnalysisPage(DatabasePages& pages);

}  // namespace zk
