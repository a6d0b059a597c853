/*
 * Function-local static: one SystemState, built on first call and shared by every caller.
 */
#include "platform/system/system_state.h"

namespace zk {

SystemState& SystemGlobals() {
  static SystemState state;
  return state;
}

}  // namespace zk
