#include "betting/voting_state.h"

#include "platform/text/cp932.h"

namespace zk {

VotingState Voting;

std::vector<std::string> VotingSiteNotConnectedLines(const std::string& what) {
  return {what, J("このプログラムは投票サイトに接続しません。"), J("馬券の購入は、投票サイトで直接行ってください。")};
}

}  // namespace zk
