/*
 * Holds the one Export instance, cleared through the state registry.
 */
#include "export/export_state.h"

#include "platform/system/state_resets.h"

namespace zk {

ExportState Export;
ZK_REGISTER_STATE(Export, [] { Export.Reset(); });

}  // namespace zk
