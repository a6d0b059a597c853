#include "import/setup_services.h"

namespace zk {

// Stands in until the set-up provides the label.
void UpdateSetupStatusLabel() {}

}  // namespace zk
