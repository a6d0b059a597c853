#include "card/card_hooks.h"

namespace zk {

CardHookTable CardHooks;

}  // namespace zk
