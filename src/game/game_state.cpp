#include "game/game_state.h"

#include "game/member_services.h"

#include "platform/system/state_resets.h"

namespace zk {

GameState Game;
ZK_REGISTER_STATE(Game, [] { Game.Reset(); });
GameMemberServiceTable GameMemberServices;
ZK_REGISTER_STATE(GameMemberServices, [] { GameMemberServices.Reset(); });

}  // namespace zk
