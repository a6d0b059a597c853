/*
 * Defines the one Voting instance, registered so state resets call its Reset, and the
 * not-connected message lines.
 */
#include "betting/voting_state.h"

#include "platform/system/state_resets.h"
#include "platform/text/cp932.h"

namespace zk {

VotingState Voting;
ZK_REGISTER_STATE(Voting, [] { Voting.Reset(); });

std::vector<std::string> VotingSiteNotConnectedLines(const std::string& what) {
  return {what, J("このプログラムは投票サイトに接続しません。"), J("馬券の購入は、投票サイトで直接行ってください。")};
}

}  // namespace zk
