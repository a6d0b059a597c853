#include "betting/forms/bet_entry.h"

#include "core/dialogs.h"
#include "platform/text/cp932.h"

namespace zk {

// Not built yet: the window comes with the bet builder.
void ShowBetEntryWindow() { ShowNotAvailableYet(J("任意の買い目を入力")); }

}  // namespace zk
