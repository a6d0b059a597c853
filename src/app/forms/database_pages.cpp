#include "app/forms/database_pages.h"

#include "app/forms/main_form.h"

namespace zk {

void BuildDatabasePages(TMainForm&) {}

void InitDatabasePages(TMainForm&) {}

}  // namespace zk
