#include "card/card_state.h"

#include "platform/text/cp932.h"

namespace zk {

CardState Card;

CardState::CardState() : RaceGoing(J("良")), RaceSurface(J("芝")) {}

void CardState::Reset() { *this = CardState{}; }

}  // namespace zk
