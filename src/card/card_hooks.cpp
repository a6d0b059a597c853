/*
 * Defines the program-wide card hook table and registers it so a state reset empties it.
 */
#include "card/card_hooks.h"

#include "platform/system/state_resets.h"

namespace zk {

CardHookTable CardHooks;
ZK_REGISTER_STATE(CardHooks, [] { CardHooks.Reset(); });

}  // namespace zk
