/*
 * Both card-page functions accept the main window and leave it unchanged.
 */
#include "app/forms/card_pages.h"

#include "app/forms/main_form.h"

namespace zk {

void BuildCardPages(TMainForm&) {}

void InitCardPages(TMainForm&) {}

}  // namespace zk
