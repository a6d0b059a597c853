#include "betting/voting_state.h"

#include "platform/system/state_resets.h"

namespace zk {

VotingState Voting;
ZK_REGISTER_STATE(Voting, [] { Voting.Reset(); });

}  // namespace zk
