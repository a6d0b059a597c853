/*
 * Holds the one WindowFlags instance, cleared through the state registry.
 */
#include "core/window_flags.h"

#include "platform/system/state_resets.h"

namespace zk {

WindowFlagState WindowFlags;
ZK_REGISTER_STATE(WindowFlags, [] { WindowFlags.Reset(); });

}  // namespace zk
