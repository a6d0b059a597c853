/*
 * Each of the four voting-site menu entries shows the lines that VotingSiteNotConnectedLines
 * builds for the service name that entry passes.
 */
#include "app/forms/voting_site_entries.h"

#include "betting/voting_state.h"
#include "core/dialogs.h"
#include "platform/text/cp932.h"

namespace zk {

void OpenBettingInquiry() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ照会"))); }
void OpenInstantPayTransfer() { ShowLines(VotingSiteNotConnectedLines(J("「即ＰＡＴ」入出金"))); }
void OpenBettingInformation() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ情報"))); }
void OpenBettingPractice() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ馬券道場"))); }

}  // namespace zk
