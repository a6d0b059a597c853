#pragma once
// Paging buttons that repeat while held: a step at once, the next 400 ms later, then one every
// 100 ms while the left mouse button stays down. Used by the history tabs' race lists and the
// deep-statistics windows' run lists.

#include <functional>

namespace zk {

// Takes step until it returns false or the left button is released; waits between the steps
// processing window messages (a tick count that goes backwards ends the wait).
void RepeatWhileHeld(const std::function<bool()>& step);

}  // namespace zk
