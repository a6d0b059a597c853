/*
 * Stands in for services that are not built yet. The four voting-site entries each show the lines
 * from VotingSiteNotConnectedLines with their own title. The three tab initialisers do nothing,
 * and the conversion says it is not available yet.
 */
#include "app/forms/pending_services.h"

#include "betting/voting_state.h"
#include "core/dialogs.h"
#include "platform/text/cp932.h"

namespace zk {

namespace {

void NotAvailableYet(const char* what) { ShowNotAvailableYet(J(what)); }

}  // namespace

void OpenBettingInquiry() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ照会"))); }
void OpenInstantPayTransfer() { ShowLines(VotingSiteNotConnectedLines(J("「即ＰＡＴ」入出金"))); }
void OpenBettingInformation() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ情報"))); }
void OpenBettingPractice() { ShowLines(VotingSiteNotConnectedLines(J("ＩＰＡＴ馬券道場"))); }

// These bodies are empty, so a call returns at once and changes no state.
void InitResultsTab() {}
void InitJockeyTab() {}
void InitTrainerTab() {}

void ConvertPreviousEdition() { NotAvailableYet("「翠駆２」のデータのコンバート"); }

}  // namespace zk
