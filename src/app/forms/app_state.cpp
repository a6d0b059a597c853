/*
 * Defines the single App state object and hands its Reset to ZK_REGISTER_STATE.
 */
#include "app/forms/app_state.h"

#include "platform/system/state_resets.h"

namespace zk {

AppState App;
ZK_REGISTER_STATE(App, [] { App.Reset(); });

}  // namespace zk
