/*
 * Defines the one GameState instance, Game, and registers Game.Reset() for it through
 * ZK_REGISTER_STATE.
 */
#include "game/game_state.h"

#include "platform/system/state_resets.h"

namespace zk {

GameState Game;
ZK_REGISTER_STATE(Game, [] { Game.Reset(); });

}  // namespace zk
