#include "betting/voting_state.h"

namespace zk {

VotingState Voting;

}  // namespace zk
