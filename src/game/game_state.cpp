#include "game/game_state.h"

namespace zk {

GameState Game;

}  // namespace zk
