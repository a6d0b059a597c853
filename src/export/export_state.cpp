#include "export/export_state.h"

namespace zk {

ExportState Export;

}  // namespace zk
